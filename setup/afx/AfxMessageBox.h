// AfxMessageBox: the installer's message box, titled with the application's name (AfxGetAppName).
// Its presenter can be replaced (tests record the messages instead of showing them).
#pragma once

#include <windows.h>

typedef int (*AfxMessageBoxPresenter)(const wchar_t* text, UINT type);

int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);

// Makes `presenter` show every later message box and returns the one it replaces; a null
// presenter brings back the system's message box.
AfxMessageBoxPresenter AfxSetMessageBoxPresenter(AfxMessageBoxPresenter presenter);
