// The process-wide description of the most recent failure of a library function: each failing
// function replaces it with a formatted English message; nothing clears it.
#pragma once

#include "afx/AfxString.h"

class CFileException;

extern CString g_strLastError;

void SetLastErrorText(const CString& text);
// Formats like CString::Format (wide %s; a CString argument is passed as its text) and makes
// the result the last-error text.
template <class... Args>
void SetLastErrorFormat(const wchar_t* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    SetLastErrorText(text);
}
// The system's message for a failed file operation, at most 511 characters of it.
void SetLastErrorFromException(const CFileException& error);
