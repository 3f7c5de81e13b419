// setup.exe itself, started as a program: its resources, its start and cancel, and its refusal of
// Windows versions before XP (Wine plays Windows 2000 for a copy of it).
#include "AppTestSupport.h"
#include "ScratchFolder.h"
#include "app/Resource.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const wchar_t kSetupExe[] = KIT_SETUP_EXE;

struct FoundWindow {
    DWORD processId;
    HWND hWnd;
};

BOOL CALLBACK FindProcessDialog(HWND hWnd, LPARAM found)
{
    auto* f = reinterpret_cast<FoundWindow*>(found);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    wchar_t className[16] = {};
    GetClassNameW(hWnd, className, 16);
    if (processId != f->processId || !IsWindowVisible(hWnd) || std::wstring(className) != L"#32770")
        return TRUE;
    f->hWnd = hWnd;
    return FALSE;
}

std::wstring Text(HWND hWnd)
{
    wchar_t text[256] = {};
    GetWindowTextW(hWnd, text, 256);
    return text;
}

// A started program and its first visible dialog window.
class Program {
public:
    explicit Program(const CString& path)
    {
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        CString commandLine = L"\"" + path + L"\"";
        EXPECT_TRUE(CreateProcessW(path, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &m_process));
        CloseHandle(m_process.hThread);
    }
    ~Program()
    {
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hProcess);
    }

    // The program's dialog once it shows; null when the program ends first (or does not show one
    // within a minute, which only a hung program does).
    HWND WaitForDialog()
    {
        FoundWindow found = {m_process.dwProcessId, nullptr};
        for (int tries = 0; tries < 1200 && !found.hWnd; ++tries) {
            if (WaitForSingleObject(m_process.hProcess, 50) == WAIT_OBJECT_0)
                return nullptr;
            EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&found));
        }
        return found.hWnd;
    }

    DWORD WaitForExit()
    {
        WaitForSingleObject(m_process.hProcess, 60000);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process = {};
};

// Wine reports Windows 2000 to the program of this file name while the object lives.
class Windows2000For {
public:
    explicit Windows2000For(const wchar_t* exeName)
        : m_key(CString(L"Software\\Wine\\AppDefaults\\") + exeName)
    {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, m_key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"win2k"), sizeof L"win2k");
        RegCloseKey(key);
    }
    ~Windows2000For() { RegDeleteKeyW(HKEY_CURRENT_USER, m_key); }

private:
    CString m_key;
};

} // namespace

TEST(SetupProgram, ShowsThePackageVersionAndEndsOnCancel)
{
    Program setup(kSetupExe);
    HWND dialog = setup.WaitForDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"setup", Text(dialog));
    const std::wstring product = Text(GetDlgItem(dialog, IDC_PRODUCT));
    EXPECT_EQ(L" 1.0.72.1\u7248", product.substr(product.size() - 10)) << product;
    EXPECT_FALSE(Text(GetDlgItem(dialog, IDC_TITLE)).empty());
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(0u, setup.WaitForExit());
}

TEST(SetupProgram, BeforeWindowsXpOnlyItsMessageShows)
{
    ScratchFolder scratch;
    const CString copy = scratch.At(L"setup-w2k-probe.exe");
    ASSERT_TRUE(CopyFileW(kSetupExe, copy, FALSE));
    Windows2000For oldWindows(L"setup-w2k-probe.exe");
    Program setup(copy);
    HWND box = setup.WaitForDialog();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"\u4e0d\u652f\u6301WinXP\u4ee5\u524d\u7684\u64cd\u4f5c\u7cfb\u7edf!\t", Text(GetDlgItem(box, 0xFFFF)));
    // Titled with the application's name, which is its module's.
    EXPECT_EQ(L"setup-w2k-probe", Text(box));
    EXPECT_EQ(nullptr, GetDlgItem(box, IDC_PRODUCT));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, setup.WaitForExit());
}
