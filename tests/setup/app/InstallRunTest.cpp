// The whole install through OK in the running dialog (with the real package that this program
// carries), and tools of the same names planted beside this program and on PATH, which must never
// run or load: this program's folder holds a planted CabArc.exe, lzma.exe and qorvan2.ocx.
#include "InstallFixture.h"
#include "sys/PathUtil.h"

#include <functional>
#include <stdexcept>

#include "AppModalCloser.h"

namespace {

// The application object that the dialog's wait cursor belongs to.
CWinApp testApp(L"install test");

// The main dialog of the scratch folders, pressed at once with `command`.
class PressedDlg : public TestSetupDlg {
public:
    PressedDlg(const CString& base, const CString& systemDir, std::vector<WORD> commands)
        : TestSetupDlg(base, systemDir), m_commands(commands)
    {
    }

    BOOL OnInitDialog() override
    {
        BOOL result = TestSetupDlg::OnInitDialog();
        for (WORD command : m_commands)
            PostMessageW(m_hWnd, WM_COMMAND, command, 0);
        return result;
    }

private:
    std::vector<WORD> m_commands;
};

// Fails while looking for the base folder, as an allocation might.
class ThrowingDlg : public PressedDlg {
public:
    using PressedDlg::PressedDlg;

protected:
    CString GetBaseFolder() override { throw std::bad_alloc(); }
};

class PlantedTools {
public:
    explicit PlantedTools(const ScratchFolder& scratch) : m_marker(scratch.At(L"planted.log"))
    {
        SetEnvironmentVariableW(L"KIT_PLANTED_MARKER", m_marker);
    }
    ~PlantedTools() { SetEnvironmentVariableW(L"KIT_PLANTED_MARKER", nullptr); }

    // The paths the planted programs wrote: empty while none of them ran or was loaded.
    std::wstring Trace() const
    {
        if (!FileExists(m_marker))
            return std::wstring();
        const std::string bytes = ReadBytes(m_marker);
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }

private:
    CString m_marker;
};

// Puts a folder with planted tools first on PATH for as long as it lives.
class PlantedPath {
public:
    explicit PlantedPath(const CString& folder)
    {
        CreateDirectoryW(folder, nullptr);
        for (const wchar_t* name : {L"CabArc.exe", L"lzma.exe", L"qorvan2.ocx"})
            CopyFileW(ProgramFolder() + L"\\" + name, folder + L"\\" + name, FALSE);
        wchar_t path[8192] = {};
        GetEnvironmentVariableW(L"PATH", path, 8192);
        m_old = path;
        SetEnvironmentVariableW(L"PATH", folder + L";" + m_old);
    }
    ~PlantedPath() { SetEnvironmentVariableW(L"PATH", m_old); }

private:
    CString m_old;
};

} // namespace

class InstallRun : public InstallTest {
protected:
    INT_PTR Press(std::vector<WORD> commands)
    {
        PressedDlg pressed(base, scratch.At(L"WINDOWS\\system32"), commands);
        return pressed.DoModal();
    }
};

TEST_F(InstallRun, OkInstallsEverythingAndSaysSo)
{
    PlantedTools planted(scratch);
    EXPECT_EQ(IDOK, Press({IDOK}));
    ASSERT_EQ(1u, recorder.Shown().size());
    EXPECT_EQ(kSuccess, recorder.Shown()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), recorder.Shown()[0].type);
    EXPECT_EQ(0, testApp.m_nWaitCursorCount);
    EXPECT_EQ(ComponentFiles(), ListFolder(workDir));
    EXPECT_EQ(std::vector<std::wstring>({L"1.0.72.1", L"Temp", L"reg.ini"}), ListFolder(base));
    EXPECT_TRUE(ListFolder(base + L"\\Temp").empty());
    EXPECT_EQ(std::vector<std::wstring>({L"Dovek14.dll", L"qorvan2.cab", L"qorvan2.inf", L"qorvan2.ocx"}),
              ListFolder(controlDir));
    EXPECT_EQ(L"", planted.Trace());

    // A second run over the installation rewrites it and keeps reg.ini as it was.
    const std::string regIni = ReadBytes(base + L"\\reg.ini");
    EXPECT_EQ(IDOK, Press({IDOK}));
    ASSERT_EQ(2u, recorder.Shown().size());
    EXPECT_EQ(kSuccess, recorder.Shown()[1].text);
    EXPECT_EQ(regIni, ReadBytes(base + L"\\reg.ini"));
    EXPECT_EQ(ComponentFiles(), ListFolder(workDir));
}

TEST_F(InstallRun, AFailedStepClosesTheDialogWithoutTheSuccessMessage)
{
    CreateFolderTree(controlDir);
    HANDLE browser = CreateFileW(controlDir + L"\\qorvan2.ocx", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_EQ(IDOK, Press({IDOK}));
    CloseHandle(browser);
    EXPECT_EQ(std::vector<std::wstring>{FileWriteFailure(controlDir + L"\\qorvan2.ocx")}, Messages());
    EXPECT_EQ(0, testApp.m_nWaitCursorCount);
    EXPECT_FALSE(FileExists(base + L"\\reg.ini"));
}

TEST_F(InstallRun, AnExceptionInOkStillEndsTheWaitCursor)
{
    ThrowingDlg dlg(base, scratch.At(L"WINDOWS\\system32"), {IDOK, IDCANCEL});
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, testApp.m_nWaitCursorCount);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InstallRun, CancelInstallsNothing)
{
    EXPECT_EQ(IDCANCEL, Press({IDCANCEL}));
    EXPECT_TRUE(Tree().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InstallRun, ToolsOnPathNeverRunInsteadOfThePackagesOwn)
{
    PlantedTools planted(scratch);
    PlantedPath path(scratch.At(L"path"));
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    DeleteFileW(workDir + L"\\CabArc.Exe");
    DeleteFileW(workDir + L"\\lzma.exe");
    EXPECT_FALSE(dlg.InstallControl());
    // Nothing unpacks the archives without the package's tool: the first one gives no zip.
    EXPECT_FALSE(dlg.UnpackArchives());
    EXPECT_EQ(std::wstring(workDir) + L"\\Marn1.bin" + kUnpackFailed, Messages().back());
    EXPECT_EQ(L"", planted.Trace());
    EXPECT_FALSE(FileExists(workDir + L"\\tiravo.ini"));
}

TEST_F(InstallRun, TheToolsBesideThisProgramAreTheRightNamesToPlant)
{
    // The planted programs do leave their trace when started by name from here.
    PlantedTools planted(scratch);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    wchar_t commandLine[] = L"CabArc -o X qorvan2.cab";
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, scratch.Folder(), &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    HMODULE control = LoadLibraryW(L"qorvan2.ocx");
    ASSERT_NE(nullptr, control);
    FreeLibrary(control);
    const std::wstring trace = planted.Trace();
    EXPECT_NE(std::wstring::npos, trace.find(L"\\CabArc.exe\n")) << trace;
    EXPECT_NE(std::wstring::npos, trace.find(L"\\qorvan2.ocx\n")) << trace;
}
