/*
 * Starts and watches one child process through the handles in m_info: Start fills them, the
 * destructor closes them, and the queries and Kill use the process handle. SampleMemory keeps
 * running maxima, so repeated calls while the process lives give peaks that can still be read
 * after it ends.
 */
#include "ChildProcess.h"

#include <psapi.h>

#include <algorithm>
#include <vector>

ChildProcess::~ChildProcess()
{
    if (!IsStarted())
        return;
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

bool ChildProcess::Start(const std::wstring& program)
{
    // The folder keeps its trailing separator; when there is none, npos + 1 is 0, the folder is
    // empty and the child inherits the current folder.
    std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
    std::wstring quoted = L"\"" + program + L"\"";
    // CreateProcessW may write into its command-line buffer, so it is given this writable copy.
    std::vector<wchar_t> commandLine(quoted.begin(), quoted.end());
    commandLine.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &m_info) != FALSE;
}

bool ChildProcess::HasEnded() const
{
    return WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const
{
    // The code stays STILL_ACTIVE if the query fails.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

void ChildProcess::Kill()
{
    if (!IsStarted() || HasEnded())
        return;
    TerminateProcess(m_info.hProcess, 255);
    WaitForSingleObject(m_info.hProcess, 5000);
}

void ChildProcess::SampleMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!IsStarted() || !GetProcessMemoryInfo(m_info.hProcess, &counters, sizeof counters))
        return;
    m_peakWorkingSet = std::max(m_peakWorkingSet, counters.PeakWorkingSetSize);
    m_peakPrivate = std::max({m_peakPrivate, counters.PagefileUsage, counters.PeakPagefileUsage});
}
