/*
 * Finds and inspects the dialogs of another process. FindDialogs runs EnumWindows with a Search
 * record and keeps the process's visible "#32770" windows, classifying each by the control IDs it
 * has. The other helpers read window text with a time limit, list a dialog's direct children, and
 * press buttons by posting messages, so none of them waits for the target thread to act on a
 * press.
 */
#include "ProcessWindows.h"

namespace {

const int kMessageBoxTextId = 0xFFFF;
const int kMessageBoxIconIds[] = {0x0440, 0x0014}; // Wine's icon slot, then Windows' own
const int kMainCaptionIds[] = {1000, 1001};
const UINT kTextTimeoutMs = 5000;

// Passed through EnumWindows' LPARAM, carrying the wanted process and the vector that AddDialog
// appends to.
struct Search {
    DWORD processId;
    std::vector<Dialog>* found;
};

template <size_t N>
bool HasAll(HWND hwnd, const int (&ids)[N])
{
    for (int id : ids) {
        if (!GetDlgItem(hwnd, id))
            return false;
    }
    return true;
}

template <size_t N>
bool HasAny(HWND hwnd, const int (&ids)[N])
{
    for (int id : ids) {
        if (GetDlgItem(hwnd, id))
            return true;
    }
    return false;
}

} // namespace

DialogKind ClassifyDialog(HWND hwnd)
{
    // The main-dialog test comes first, so a dialog with both captions is Main even if it also has
    // message-box controls.
    if (HasAll(hwnd, kMainCaptionIds))
        return DialogKind::Main;
    // A message box needs the 0xFFFF text control plus at least one of the icon IDs.
    if (GetDlgItem(hwnd, kMessageBoxTextId) && HasAny(hwnd, kMessageBoxIconIds))
        return DialogKind::MessageBox;
    return DialogKind::Other;
}

namespace {

BOOL CALLBACK AddDialog(HWND hwnd, LPARAM param)
{
    Search* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // Keeps only visible windows of the wanted process that have the standard dialog class.
    // Returning TRUE continues over all top-level windows.
    if (owner == search->processId && IsWindowVisible(hwnd) && ClassName(hwnd) == L"#32770")
        search->found->push_back({hwnd, ClassifyDialog(hwnd)});
    return TRUE;
}

BOOL CALLBACK AddChild(HWND hwnd, LPARAM param)
{
    std::vector<HWND>* children = reinterpret_cast<std::vector<HWND>*>(param);
    // EnumChildWindows also visits grandchildren. Only windows whose parent is the dialog, held in
    // the vector's first slot, are kept.
    if (GetParent(hwnd) == children->front())
        children->push_back(hwnd);
    return TRUE;
}

} // namespace

std::vector<Dialog> FindDialogs(DWORD processId)
{
    std::vector<Dialog> found;
    Search search = {processId, &found};
    EnumWindows(AddDialog, reinterpret_cast<LPARAM>(&search));
    return found;
}

HWND FindDialog(DWORD processId, DialogKind kind, HWND except)
{
    for (const Dialog& dialog : FindDialogs(processId)) {
        if (dialog.kind == kind && dialog.hwnd != except)
            return dialog.hwnd;
    }
    return nullptr;
}

bool IsDialogAlive(HWND hwnd)
{
    return IsWindow(hwnd) && IsWindowVisible(hwnd);
}

std::wstring ReadText(HWND hwnd, bool* ok)
{
    DWORD_PTR length = 0;
    bool read = SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &length) != 0;
    // The buffer leaves room for the terminator. If the length query failed, length stays 0 and
    // the second send is skipped.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    read = read && SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                                       SMTO_ABORTIFHUNG, kTextTimeoutMs, &copied) != 0;
    if (ok)
        *ok = read;
    // copied counts characters without the terminator, so the string is trimmed to them. A failed
    // read returns an empty string.
    text.resize(read ? copied : 0);
    return text;
}

std::vector<HWND> Controls(HWND hwnd)
{
    // The vector starts with the dialog itself so AddChild can compare parents against it; that
    // slot is removed afterwards.
    std::vector<HWND> children(1, hwnd);
    EnumChildWindows(hwnd, AddChild, reinterpret_cast<LPARAM>(&children));
    children.erase(children.begin());
    return children;
}

std::wstring ClassName(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

bool PressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    // BM_CLICK is posted rather than sent, so the call returns before any dialog the click opens
    // enters its modal loop.
    return button && PostMessageW(button, BM_CLICK, 0, 0);
}

bool SendButtonCommand(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    // WM_COMMAND with BN_CLICKED in the high word and the button's handle is the message the
    // dialog procedure gets from a real click.
    return button && PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
