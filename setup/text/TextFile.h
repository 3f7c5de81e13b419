// Reading a whole text file into UTF-16 whatever its encoding, and writing a text to a file in a
// chosen encoding with the byte-order mark that a new file needs.
#pragma once

#include "afx/AfxString.h"

class CFile;

// FALSE, with `out` unchanged and the reason in the last-error text, when the file cannot be
// read or its text does not fit in memory.
BOOL ReadTextFile(CString& out, LPCTSTR path);
// Writes nothing for an empty text. With `append` the text goes to the end of the file, and a
// non-empty file gets no mark.
BOOL WriteTextToOpenFile(const CString& text, CFile& file, int code, BOOL append);
// Creates (or truncates) the file, or appends to an existing one with `append`.
BOOL WriteTextFile(const CString& text, LPCTSTR path, int code, BOOL append);
