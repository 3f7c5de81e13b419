// AfxMessageBox: the installer's message box, titled with the application's name (AfxGetAppName).
// The box belongs to the application's main window (to the popup that window last activated), and
// the top-level window above it takes no input while the box is up. Its presenter can be replaced
// (tests record the messages instead of showing them).
#pragma once

#include <windows.h>

typedef int (*AfxMessageBoxPresenter)(const wchar_t* text, UINT type);

int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);

// Makes `presenter` show every later message box and returns the one it replaces; a null
// presenter brings back the system's message box.
AfxMessageBoxPresenter AfxSetMessageBoxPresenter(AfxMessageBoxPresenter presenter);
