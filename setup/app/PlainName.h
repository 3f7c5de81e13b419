// Names that the package gives (its version, its entries' file names) become folder and file names
// inside the installer's folders; only a plain name may, one that stays where it is put.
#pragma once

#include "afx/AfxString.h"

// TRUE for a name of one folder or file: not empty, not made of dots only, without a folder
// separator, drive, wildcard, control or other character that Windows refuses in a name, and not
// a device (CON, NUL, COM1, ...), which would send the bytes elsewhere.
BOOL IsPlainFileName(const CString& name);
