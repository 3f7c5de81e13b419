// consent-clicker (not shipped): plays the user at the host's consent box from outside the host.
//   consent-clicker IMAGE ACTION [SECONDS]
// waits (default 20 s) for a message box of a running process whose image is IMAGE (such as
// keybridge-host.exe) and prints what it shows, one "KEY VALUE" line each, texts as JSON strings:
//   box.caption, box.text, box.style (the flags it was asked for: hex, then names),
//   box.default (the id of the button drawn as the default), box.focus (the focused control's id),
//   box.owner (0 for a top-level box)
// then ACTION: ok or cancel presses that button, enter sends the Enter key to the focused control,
// and each waits until the box is gone; read leaves it open. ACTION gone prints nothing and waits
// until no such box is left. Exit code 0, or 1 (after a "fail REASON" line) on a timeout.
#include "MessageBoxStyle.h"
#include "ProcessWindows.h"
#include "Report.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const DWORD kPollMs = 10;

std::vector<DWORD> ProcessesNamed(const std::wstring& image)
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, image.c_str()) == 0)
            found.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

HWND FindBox(const std::wstring& image, DWORD& processId)
{
    for (DWORD id : ProcessesNamed(image)) {
        HWND box = FindDialog(id, DialogKind::MessageBox);
        if (box) {
            processId = id;
            return box;
        }
    }
    return nullptr;
}

bool Fail(const std::string& reason)
{
    report::Line("fail", reason);
    return false;
}

template <class Done>
bool WaitFor(DWORD timeoutMs, Done done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(kPollMs);
    }
    return true;
}

HWND FocusOf(HWND box)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Enter as the keyboard gives it to the focused control. The focus may be between windows for a
// moment while the box settles (the system's desktop starting, say), so it is waited for.
bool PressEnter(HWND box, DWORD timeoutMs)
{
    HWND focus = nullptr;
    return WaitFor(timeoutMs, [&] { return (focus = FocusOf(box)) != nullptr; }) && PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001) &&
           PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

void Describe(HWND box, DWORD processId)
{
    std::wstring text = ReadText(GetDlgItem(box, 0xFFFF));
    report::Text("box.caption", ReadText(box));
    report::Text("box.text", text);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    UINT style = 0;
    if (process && ReadMessageBoxStyle(process, box, text, style))
        report::Line("box.style", report::Hex(style) + " " + DescribeMessageBoxStyle(style));
    else
        report::Line("box.style", "unknown");
    if (process)
        CloseHandle(process);
    // The default button is the one drawn as such and that Enter presses: the focused push button.
    for (HWND control : Controls(box)) {
        if (ClassName(control) == L"Button" && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            report::Line("box.default", std::to_string(GetDlgCtrlID(control)));
    }
    report::Line("box.focus", std::to_string(GetDlgCtrlID(FocusOf(box))));
    ULONG_PTR owner = reinterpret_cast<ULONG_PTR>(GetWindow(box, GW_OWNER));
    report::Line("box.owner", report::Hex(static_cast<unsigned long>(owner)));
}

bool Run(const std::wstring& image, const std::wstring& action, DWORD timeoutMs)
{
    DWORD processId = 0;
    HWND box = nullptr;
    if (action == L"gone")
        return WaitFor(timeoutMs, [&] { return !FindBox(image, processId); }) || Fail("a box is still open");
    if (!WaitFor(timeoutMs, [&] { return (box = FindBox(image, processId)) != nullptr; }))
        return Fail("no message box appeared");
    Describe(box, processId);
    if (action == L"read")
        return true;
    if (action == L"enter") {
        if (!PressEnter(box, timeoutMs))
            return Fail("nothing in the box has the focus");
    } else if (!PressButton(box, action == L"ok" ? IDOK : IDCANCEL)) {
        return Fail("the box has no such button");
    }
    report::Line("pressed", report::Utf8(action));
    return WaitFor(timeoutMs, [&] { return !IsDialogAlive(box); }) || Fail("the box stayed open");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return Fail("usage: consent-clicker IMAGE ok|cancel|enter|read|gone [SECONDS]") ? 0 : 2;
    std::wstring action = argv[2];
    if (action != L"ok" && action != L"cancel" && action != L"enter" && action != L"read" && action != L"gone")
        return Fail("unknown action") ? 0 : 2;
    DWORD timeoutMs = argc > 3 ? static_cast<DWORD>(wcstod(argv[3], nullptr) * 1000) : 20000;
    return Run(argv[1], action, timeoutMs) ? 0 : 1;
}
