// The dialogs a process shows, as another process sees them: which kind each visible dialog is,
// and the texts of its controls read across the process boundary.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class DialogKind {
    Main,       // the installer's dialog: it has the two caption controls 1000 and 1001
    MessageBox, // a message box: a text control 0xFFFF beside the box's icon slot
    Other,      // any other dialog, such as the About box
};

struct Dialog {
    HWND hwnd;
    DialogKind kind;
};

// Visible top-level dialogs ("#32770") of the process, in z-order.
std::vector<Dialog> FindDialogs(DWORD processId);

// The first visible dialog of the kind, other than `except`; null when there is none.
HWND FindDialog(DWORD processId, DialogKind kind, HWND except = nullptr);

// Which kind of dialog `hwnd` is, shown or not.
DialogKind ClassifyDialog(HWND hwnd);

bool IsDialogAlive(HWND hwnd);

// WM_GETTEXT sent with a time limit, since the window's thread may be busy; `ok` says whether the
// text could be read.
std::wstring ReadText(HWND hwnd, bool* ok = nullptr);

// Direct children of a window in z-order (the order of the dialog template).
std::vector<HWND> Controls(HWND hwnd);

std::wstring ClassName(HWND hwnd);

// Presses a button without waiting for what the press opens.
bool PressButton(HWND dialog, int id);

// Sends the dialog the command its button gives when pressed, leaving the button (and the dialog's
// activation) alone.
bool SendButtonCommand(HWND dialog, int id);
