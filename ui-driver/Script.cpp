/*
 * Interprets a test script one command at a time. Run splits a line at its first blank into a name
 * and an argument and dispatches through a table of handlers; each handler reports a "fail" line
 * and returns false when it cannot act. Commands work on one child program (m_child), on the main
 * dialog m_main, which is noted once seen, and on a message box remembered between "msgbox open"
 * and "answer". Waiting commands use WaitFor, which polls the watch list, pumps the driver's own
 * messages and samples the child's memory every few milliseconds. WaitFor fails on timeout, on
 * program exit, or on an unexpected message box.
 */
#include "Script.h"

#include "Folders.h"
#include "MemoryScan.h"
#include "MessageBoxStyle.h"
#include "ProcessWindows.h"
#include "Report.h"
#include "UserInput.h"

#include <cwchar>
#include <map>

namespace {

// The sleep between polls in WaitFor and Pause, kept short so windows appearing or closing are
// seen soon.
const DWORD kPollMs = 2;

template <class Integer>
std::string Number(Integer value)
{
    return std::to_string(value);
}

// The button a message box is answered with: OK when it has one, else its first button.
HWND AnswerButton(HWND box)
{
    HWND ok = GetDlgItem(box, IDOK);
    if (ok)
        return ok;
    for (HWND control : Controls(box)) {
        if (ClassName(control) == L"Button")
            return control;
    }
    return nullptr;
}

// An icon control's text is the icon's resource ordinal, so it is reported as whether it shows one.
void ReportControl(const std::string& prefix, HWND control)
{
    // The ID is taken as 16 bits, so a control with ID 0xFFFF reports as 65535 rather than as a
    // negative number.
    std::string key = prefix + Number(static_cast<unsigned short>(GetDlgCtrlID(control)));
    bool isIcon = ClassName(control) == L"Static" && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (!isIcon) {
        report::Text(key, ReadText(control));
        return;
    }
    DWORD_PTR icon = 0;
    // A failed or timed-out query leaves icon at 0, which reports no-icon.
    SendMessageTimeoutW(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
    report::Line(key, icon ? "icon" : "no-icon");
}

} // namespace

Script::~Script()
{
    // Releases the files opened by hold, which stay locked until the Script is destroyed.
    for (HANDLE held : m_held)
        CloseHandle(held);
}

bool Script::Run(const std::wstring& command, bool& usage)
{
    // Splits at the first blank only: "list C:\A B" gives the name list and the argument "C:\A B".
    // With no blank, the argument is empty.
    size_t blank = command.find(L' ');
    std::wstring name = command.substr(0, blank);
    std::wstring arg = blank == std::wstring::npos ? std::wstring() : command.substr(blank + 1);
    typedef std::function<bool()> Handler;
    // The handlers capture arg and this by reference and run before the map goes out of scope; the
    // table is rebuilt on each call.
    const std::map<std::wstring, Handler> handlers = {
        {L"start", [&] { return Start(arg); }},
        {L"timeout", [&] { return SetTimeout(arg); }},
        {L"dialog", [&] { return WaitForMainDialog(); }},
        {L"about", [&] { return OpenAbout(arg); }},
        {L"ok", [&] { return Press(IDOK, "ok", arg); }},
        {L"cancel", [&] { return Press(IDCANCEL, "cancel", arg); }},
        {L"click", [&] { return Click(arg); }},
        {L"deactivate", [&] { return Deactivate(); }},
        {L"msgbox", [&] { return ReadMessageBox(arg); }},
        {L"answer", [&] { return AnswerMessageBox(); }},
        {L"exit", [&] { return WaitForExit(); }},
        {L"hold", [&] { return Hold(arg); }},
        {L"path", [&] { return PrependPath(arg); }},
        {L"watch", [&] { m_watch.AddPath(arg); return true; }},
        {L"watchkey", [&] { return WatchKey(arg); }},
        {L"folders", [&] { ReportSpecialFolders(); return true; }},
        {L"list", [&] { ReportFolder(arg); return true; }},
        {L"clock", [&] { report::StartClock(); return true; }},
        {L"sleep", [&] { return Pause(arg); }},
        {L"memory", [&] { return ReportMemory(); }},
        {L"copies", [&] { return ReportCopies(arg); }},
    };
    auto handler = handlers.find(name);
    // usage tells the caller the command name was unknown, as opposed to a known command that
    // failed.
    usage = handler == handlers.end();
    if (usage)
        return Fail("unknown command: " + report::Utf8(command));
    return handler->second();
}

bool Script::Finish()
{
    // A script that never started a program, or whose program already ended, finishes
    // successfully.
    if (!m_child.IsStarted() || m_child.HasEnded())
        return true;
    m_child.Kill();
    return Fail("the program still ran at the end of the script and was killed");
}

bool Script::Start(const std::wstring& program)
{
    if (m_child.IsStarted())
        return Fail("a program was already started");
    if (!m_child.Start(program))
        return Fail("cannot start " + report::Utf8(program) + " (error " + Number(GetLastError()) + ")");
    report::Text("start", program);
    return true;
}

bool Script::SetTimeout(const std::wstring& seconds)
{
    // Fractional seconds are allowed, so "2.5" gives 2500 ms. Text that is not a number parses as
    // 0 and is refused.
    double value = wcstod(seconds.c_str(), nullptr);
    if (value <= 0)
        return Fail("timeout needs a number of seconds");
    m_timeoutMs = static_cast<DWORD>(value * 1000);
    return true;
}

bool Script::WaitForMainDialog()
{
    if (!RequireStarted("dialog"))
        return false;
    // m_main is filled in by NoteMainDialog inside WaitFor. A message box during this wait fails
    // the command.
    if (!WaitFor("the main dialog", [&] { return m_main != nullptr; }, false))
        return false;
    report::Text("dialog.caption", ReadText(m_main));
    RECT frame = {};
    GetWindowRect(m_main, &frame);
    report::Line("dialog.rect", Number(frame.left) + " " + Number(frame.top) + " " + Number(frame.right) + " " +
                                    Number(frame.bottom));
    for (int id : {1001, 1000, IDOK, IDCANCEL})
        report::Text("dialog." + Number(id), ReadText(GetDlgItem(m_main, id)));
    return true;
}

bool Script::OpenAbout(const std::wstring& command)
{
    if (!RequireMainDialog("about"))
        return false;
    // Without an argument the command id is 0x0010. An argument is read with base 0, so "0x10" and
    // "16" give the same id.
    WPARAM id = command.empty() ? 0x0010 : wcstoul(command.c_str(), nullptr, 0);
    PostMessageW(m_main, WM_SYSCOMMAND, id, 0);
    report::Line("syscommand", report::Hex(static_cast<unsigned long>(id)));
    HWND about = nullptr;
    // Takes the first Other-kind dialog of the child, skipping the main dialog's handle.
    auto found = [&] { return (about = FindDialog(m_child.Id(), DialogKind::Other, m_main)) != nullptr; };
    if (!WaitFor("the About box", found, false))
        return false;
    report::Text("about.caption", ReadText(about));
    for (HWND control : Controls(about))
        ReportControl("about.", control);
    // After reporting its contents, the About box is closed with OK and the command waits for it
    // to go away.
    if (!PressButton(about, IDOK))
        return Fail("the About box has no OK button");
    return WaitUntilClosed(about, "the About box");
}

bool Script::Press(int id, const char* name, const std::wstring& mode)
{
    if (!RequireMainDialog(name))
        return false;
    if (!mode.empty() && mode != L"command")
        return Fail(std::string(name) + " takes no argument or command");
    // A click on the button focuses it, and so activates the dialog; the command alone does not.
    bool sent = mode.empty() ? PressButton(m_main, id) : SendButtonCommand(m_main, id);
    if (!sent)
        return Fail(std::string("cannot press ") + name);
    report::Line("press", name);
    return true;
}

bool Script::Click(const std::wstring& button)
{
    if (!RequireMainDialog("click"))
        return false;
    // Only ok and cancel are accepted; any other word leaves id at 0 and fails.
    const int id = button == L"ok" ? IDOK : button == L"cancel" ? IDCANCEL : 0;
    if (!id)
        return Fail("click takes ok or cancel");
    std::string reason;
    if (!ClickWithMouse(GetDlgItem(m_main, id), reason))
        return Fail("cannot click " + report::Utf8(button) + ": " + reason);
    report::Line("click", report::Utf8(button));
    return true;
}

bool Script::Deactivate()
{
    if (!RequireMainDialog("deactivate"))
        return false;
    // The driver's own window takes the foreground first. The wait then checks that the dialog's
    // thread has no active window left.
    if (!m_foreground.Activate())
        return Fail("the driver's window cannot take the foreground");
    const DWORD thread = GetWindowThreadProcessId(m_main, nullptr);
    auto inactive = [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && info.hwndActive == nullptr;
    };
    if (!WaitFor("the dialog's thread to lose its active window", inactive, false))
        return false;
    report::Line("deactivated", "");
    return true;
}

bool Script::ReadMessageBox(const std::wstring& mode)
{
    if (!RequireStarted("msgbox"))
        return false;
    if (!mode.empty() && mode != L"open")
        return Fail("msgbox takes no argument or open");
    HWND box = nullptr;
    auto found = [&] { return (box = FindDialog(m_child.Id(), DialogKind::MessageBox)) != nullptr; };
    // Message boxes are allowed in this wait, since one is what it looks for.
    if (!WaitFor("a message box", found, true))
        return false;
    // This text is also what ReadMessageBoxStyle matches the parameter block against, so it must
    // be the box's exact text.
    std::wstring text = ReadText(GetDlgItem(box, 0xFFFF));
    report::Text("msgbox", text);
    report::Text("msgbox.caption", ReadText(box));
    ReportOwnership(box);
    UINT style = 0;
    if (ReadMessageBoxStyle(m_child.Handle(), box, text, style))
        report::Line("msgbox.style", report::Hex(style) + " " + DescribeMessageBoxStyle(style));
    else
        report::Line("msgbox.style", "unknown");
    // The box is kept for answer. With "open" it stays up; otherwise it is answered at once.
    m_openBox = box;
    return mode == L"open" || AnswerMessageBox();
}

// Whose the box is: "dialog" (the main dialog, also while it is not shown yet), "popup" (a window
// the main dialog owns), "other" or "none"; and whether the main dialog takes input meanwhile.
void Script::ReportOwnership(HWND box)
{
    HWND owner = GetWindow(box, GW_OWNER);
    HWND root = owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr;
    // Before the dialog command has run, a root owner that classifies as Main stands in for
    // m_main.
    HWND main = m_main ? m_main : (root && ClassifyDialog(root) == DialogKind::Main ? root : nullptr);
    // If there is no owner, the result is none. An owner equal to the main dialog gives dialog,
    // and an owner whose root owner is the main dialog gives popup.
    const char* kind = !owner ? "none" : owner == main ? "dialog" : (main && root == main) ? "popup" : "other";
    report::Line("msgbox.owner", kind);
    report::Line("msgbox.dialog", !main ? "none" : IsWindowEnabled(main) ? "enabled" : "disabled");
}

bool Script::AnswerMessageBox()
{
    HWND box = m_openBox;
    // m_openBox is cleared first, so each box can be answered only once, even when the answer
    // fails.
    m_openBox = nullptr;
    if (!box || !IsDialogAlive(box))
        return Fail("answer needs an open message box (msgbox open)");
    // Prefers IDOK; otherwise it takes the first Button child in z-order.
    HWND button = AnswerButton(box);
    if (!button || !PostMessageW(button, BM_CLICK, 0, 0))
        return Fail("the message box has no button to press");
    return WaitUntilClosed(box, "the message box");
}

bool Script::WaitForExit()
{
    if (!RequireStarted("exit"))
        return false;
    if (!WaitFor("the end of the program", [&] { return m_child.HasEnded(); }, false))
        return false;
    report::Line("exit", Number(m_child.ExitCode()));
    return true;
}

bool Script::Hold(const std::wstring& path)
{
    // Share mode 0 keeps others from opening the file while the handle is held, and OPEN_ALWAYS
    // creates the file if it is missing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail("cannot hold " + report::Utf8(path) + " (error " + Number(GetLastError()) + ")");
    m_held.push_back(file);
    report::Text("hold", path);
    return true;
}

bool Script::PrependPath(const std::wstring& folder)
{
    // 32767 characters is the largest size an environment variable can have. The new PATH is set
    // in the driver's own environment.
    wchar_t current[32767] = {};
    GetEnvironmentVariableW(L"PATH", current, 32767);
    std::wstring path = folder + L";" + current;
    if (!SetEnvironmentVariableW(L"PATH", path.c_str()))
        return Fail("cannot set PATH");
    report::Text("path", path);
    return true;
}

bool Script::WatchKey(const std::wstring& key)
{
    // Fail returns false, so for an unknown root the expression reports the reason and yields
    // false.
    return m_watch.AddKey(key) || Fail("unknown registry root: " + report::Utf8(key));
}

bool Script::Pause(const std::wstring& milliseconds)
{
    // Keeps polling the watch list and pumping messages instead of sleeping straight through.
    // Unsigned subtraction of tick counts stays correct across GetTickCount's wrap. An argument
    // that is not a number parses as 0 and returns at once.
    const DWORD length = wcstoul(milliseconds.c_str(), nullptr, 10);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < length) {
        m_watch.Poll();
        PumpOwnMessages();
        Sleep(kPollMs);
    }
    return true;
}

bool Script::ReportMemory()
{
    if (!RequireStarted("memory"))
        return false;
    m_child.SampleMemory();
    report::Line("memory.peak_working_set", Number(m_child.PeakWorkingSet()));
    report::Line("memory.peak_private", Number(m_child.PeakPrivateBytes()));
    return true;
}

bool Script::ReportCopies(const std::wstring& hex)
{
    if (!RequireStarted("copies"))
        return false;
    std::string bytes = ParseHex(hex);
    // An empty argument, an odd digit count or a non-digit all yield no bytes and fail here.
    if (bytes.empty())
        return Fail("copies needs an even number of hexadecimal digits");
    CopyCount counts = CountCopies(m_child.Handle(), bytes);
    report::Line("copies", "{\"private\": " + Number(counts.privateCopies) + ", \"image\": " +
                               Number(counts.imageCopies) + ", \"mapped\": " + Number(counts.mappedCopies) + "}");
    return true;
}

bool Script::WaitFor(const std::string& what, const std::function<bool()>& done, bool messageBoxAllowed)
{
    DWORD start = GetTickCount();
    for (;;) {
        m_watch.Poll();
        PumpOwnMessages();
        m_child.SampleMemory();
        // What the wait is for is looked at before the main dialog, so a dialog that shows only
        // once it happened (a cancelled dialog flashing after its message is answered) is reported
        // after it, not in the same breath before it.
        if (done())
            return true;
        NoteMainDialog();
        // Unless the wait allows one, any message box fails it, after the box's text has been
        // reported.
        HWND box = messageBoxAllowed ? nullptr : FindDialog(m_child.Id(), DialogKind::MessageBox);
        if (box) {
            report::Text("unexpected.msgbox", ReadText(GetDlgItem(box, 0xFFFF)));
            return Fail("a message box appeared while waiting for " + what);
        }
        // done is asked again after the exit, so a condition that became true as the program ended
        // still succeeds.
        if (m_child.HasEnded() && !done()) {
            report::Line("exit", Number(m_child.ExitCode()));
            return Fail("the program ended while waiting for " + what);
        }
        // The timeout counts from the start of this wait, so each wait of a command gets the full
        // time.
        if (GetTickCount() - start > m_timeoutMs)
            return Fail("timed out waiting for " + what);
        Sleep(kPollMs);
    }
}

void Script::NoteMainDialog()
{
    if (m_main)
        return;
    // seen.dialog is reported once, the first time a main dialog is found; later waits keep the
    // same handle.
    m_main = FindDialog(m_child.Id(), DialogKind::Main);
    if (m_main)
        report::Line("seen.dialog", "");
}

bool Script::WaitUntilClosed(HWND dialog, const std::string& what)
{
    auto closed = [&] { return !IsDialogAlive(dialog); };
    // Message boxes are allowed while a dialog closes, since closing one may show another.
    if (!WaitFor(what + " to close", closed, true))
        return false;
    report::Line("closed", "");
    return true;
}

bool Script::RequireStarted(const char* command)
{
    return m_child.IsStarted() || Fail(std::string(command) + " needs a started program");
}

bool Script::RequireMainDialog(const char* command)
{
    if (!m_main)
        return Fail(std::string(command) + " needs the main dialog (run dialog first)");
    // Besides having been seen, the main dialog must still exist and be visible.
    return IsDialogAlive(m_main) || Fail(std::string(command) + ": the main dialog is gone");
}

bool Script::Fail(const std::string& reason)
{
    // Reasons are built as UTF-8 and turned back into wide text, so Text can quote them like any
    // other text.
    report::Text("fail", report::FromUtf8(reason));
    return false;
}
