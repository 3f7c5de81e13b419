// Names that Windows opens as a device instead of a file, in any folder.
#pragma once

#include <windows.h>

// TRUE when this one folder or file name is CON, PRN, AUX, NUL, CONIN$, CONOUT$, or COM or LPT
// followed by one digit 1 to 9 (superscripts ¹ ² ³ included), in any case: Windows keeps the device
// whatever extension and trailing blanks follow (nul.txt, "CON .log").
BOOL IsDeviceName(const wchar_t* name);
