/*
 * Checks RunProcess by starting sys_child_probe. The probe writes a three-line UTF-16 report to
 * the path it is given and exits with the given code, and when it is given a gate name it first
 * waits for that event. ChildProcess makes a work folder and restores the test program's current
 * folder afterwards. PlantedProgram adds copies of the probe under a shared name, to see which
 * copy runs for a bare command with and without RunProcess's program-path argument. A success and
 * every failure shown here leave g_strLastError as "earlier".
 */
#include "sys/Process.h"

#include "SysTestSupport.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// What sys_child_probe wrote: current folder, own path, show settings.
std::vector<CString> ReportLines(const CString& path)
{
    std::string bytes = ReadBytes(path);
    // The byte count is halved because each wchar_t is two bytes; an odd trailing byte is dropped.
    CString text(reinterpret_cast<const wchar_t*>(bytes.data()), static_cast<int>(bytes.size() / 2));
    std::vector<CString> lines;
    // Only newline-terminated lines count, so text after the last newline is ignored.
    for (int start = 0, end; (end = text.Find(L'\n', start)) >= 0; start = end + 1)
        lines.push_back(text.Mid(start, end - start));
    return lines;
}

CString Quoted(const CString& text)
{
    return L"\"" + text + L"\"";
}

// A named event that a probe started with this name waits for.
CString GateName()
{
    CString name;
    // The process id gives each test process its own event name.
    name.Format(L"SysProbeGate-%lu", GetCurrentProcessId());
    return name;
}

class ChildProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved because some tests change the current folder.
        GetCurrentDirectoryW(MAX_PATH, m_savedFolder);
        m_work = m_scratch.At(L"work");
        ASSERT_TRUE(CreateDirectoryW(m_work, nullptr));
        m_report = m_scratch.At(L"report.txt");
        m_probe = ProgramPath(L"sys_child_probe.exe");
        SetLastErrorText(L"earlier");
    }

    void TearDown() override { SetCurrentDirectoryW(m_savedFolder); }

    CString ProbeLine(const CString& program, int exitCode, const CString& gate = CString()) const
    {
        CString line;
        // Builds a command such as "\"...\\sys_child_probe.exe\" \"...\\report.txt\" 7 " from the
        // program, the report path, the exit code and an optional gate name.
        line.Format(L"%s %s %d %s", Quoted(program), Quoted(m_report), exitCode, gate);
        return line;
    }

    wchar_t m_savedFolder[MAX_PATH] = {};
    ScratchFolder m_scratch;
    CString m_work, m_report, m_probe;
};

TEST_F(ChildProcess, RunsHiddenInTheGivenFolder)
{
    EXPECT_TRUE(RunProcess(ProbeLine(m_probe, 0), m_work, TRUE));
    std::vector<CString> report = ReportLines(m_report);
    ASSERT_EQ(3u, report.size());
    EXPECT_EQ(m_work, report[0]);
    EXPECT_EQ(m_probe, report[1]);
    EXPECT_EQ(CString(L"1,0"), report[2]); // STARTF_USESHOWWINDOW, SW_HIDE
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(ChildProcess, NonzeroExitCodeIsStillSuccess)
{
    EXPECT_TRUE(RunProcess(ProbeLine(m_probe, 7), m_work, TRUE));
    EXPECT_EQ(3u, ReportLines(m_report).size());
}

TEST_F(ChildProcess, EmptyFolderKeepsTheParentsFolder)
{
    ASSERT_TRUE(SetCurrentDirectoryW(m_work));
    // With no folder given, the child inherits the parent's current folder.
    EXPECT_TRUE(RunProcess(ProbeLine(m_probe, 0), CString(), TRUE));
    std::vector<CString> report = ReportLines(m_report);
    ASSERT_EQ(3u, report.size());
    EXPECT_EQ(m_work, report[0]);
}

TEST_F(ChildProcess, WaitingReturnsOnlyAfterTheChildEnded)
{
    // The child writes its report only after the gate opens, which happens a while after the start.
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, GateName());
    // The gate opens 300 ms after the start, so a complete report right after RunProcess shows
    // that the call waited.
    std::thread opener([gate] {
        Sleep(300);
        SetEvent(gate);
    });
    EXPECT_TRUE(RunProcess(ProbeLine(m_probe, 0, GateName()), m_work, TRUE));
    EXPECT_EQ(3u, ReportLines(m_report).size());
    opener.join();
    CloseHandle(gate);
}

TEST_F(ChildProcess, NotWaitingReturnsFalseWhileTheChildRunsOn)
{
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, GateName());
    // FALSE although the child started; with the gate still closed, the report cannot exist yet.
    EXPECT_FALSE(RunProcess(ProbeLine(m_probe, 0, GateName()), m_work, FALSE));
    EXPECT_FALSE(IsExistingFile(m_report));
    SetEvent(gate);
    // Polls for up to 300 × 100 ms = 30 s.
    for (int i = 0; i < 300 && !IsExistingFile(m_report); ++i)
        Sleep(100);
    EXPECT_EQ(3u, ReportLines(m_report).size());
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
    CloseHandle(gate);
}

TEST_F(ChildProcess, ProgramThatDoesNotExist)
{
    CString missing = m_scratch.At(L"no-such-program.exe");
    for (BOOL wait : {TRUE, FALSE}) {
        // Each fails to start: an unknown bare name, a missing program named in the command, a
        // missing program path that overrides the command's "tool", and a missing folder.
        EXPECT_FALSE(RunProcess(L"sys_no_such_program_here 1 2", m_work, wait));
        EXPECT_FALSE(RunProcess(ProbeLine(missing, 0), m_work, wait));
        EXPECT_FALSE(RunProcess(ProbeLine(L"tool", 0), m_work, wait, missing));
        EXPECT_FALSE(RunProcess(ProbeLine(m_probe, 0), m_scratch.At(L"missing-folder"), wait));
    }
    EXPECT_FALSE(IsExistingFile(m_report));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

// A program of the same name placed where the system looks first (setup's current folder, then
// PATH) runs instead of the intended one, unless the intended one is named by its full path.
class PlantedProgram : public ChildProcess {
protected:
    void SetUp() override
    {
        ChildProcess::SetUp();
        // 32767 characters is the largest value an environment variable can hold.
        GetEnvironmentVariableW(L"PATH", m_savedPath.GetBuffer(32767), 32767);
        m_savedPath.ReleaseBuffer();
        for (const wchar_t* folder : {L"real", L"current", L"onpath", L"empty"})
            ASSERT_TRUE(CreateDirectoryW(m_scratch.At(folder), nullptr));
        // The intended copy sits in a folder that is neither the current folder nor on PATH.
        m_real = Place(L"real");
    }

    void TearDown() override
    {
        SetEnvironmentVariableW(L"PATH", m_savedPath);
        ChildProcess::TearDown();
    }

    CString Place(const wchar_t* folder) const
    {
        CString path = m_scratch.At(folder) + L"\\sys_planted_tool.exe";
        EXPECT_TRUE(CopyFileW(m_probe, path, FALSE));
        return path;
    }

    // The path of the program that ran for the bare command "sys_planted_tool".
    CString Ran(LPCTSTR programPath)
    {
        // Removes the old report so a run that writes none reads as "(no report)".
        DeleteFileW(m_report);
        EXPECT_TRUE(RunProcess(ProbeLine(L"sys_planted_tool", 0), m_work, TRUE, programPath));
        std::vector<CString> report = ReportLines(m_report);
        return report.size() == 3 ? report[1] : CString(L"(no report)");
    }

    CString m_savedPath, m_real;
};

TEST_F(PlantedProgram, FullPathWinsOverTheCurrentFolder)
{
    CString planted = Place(L"current");
    ASSERT_TRUE(SetCurrentDirectoryW(m_scratch.At(L"current")));
    // Without a program path the copy in the current folder runs; the full path picks the real
    // one.
    EXPECT_EQ(planted, Ran(nullptr));
    EXPECT_EQ(m_real, Ran(m_real));
}

TEST_F(PlantedProgram, FullPathWinsOverPath)
{
    CString planted = Place(L"onpath");
    ASSERT_TRUE(SetCurrentDirectoryW(m_scratch.At(L"empty")));
    // Puts the planted folder first on PATH.
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", m_scratch.At(L"onpath") + L";" + m_savedPath));
    EXPECT_EQ(planted, Ran(nullptr));
    EXPECT_EQ(m_real, Ran(m_real));
    // An empty program path is no program path.
    EXPECT_EQ(planted, Ran(L""));
}

} // namespace
