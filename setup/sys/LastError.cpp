#include "sys/LastError.h"

#include "afx/AfxFileException.h"

namespace {

// Room for the longest system message that reaches the last-error text, and its terminator.
const UINT kMessageChars = 512;

} // namespace

CString g_strLastError;

void SetLastErrorText(const CString& text)
{
    g_strLastError = text;
}

void SetLastErrorFromException(const CFileException& error)
{
    wchar_t message[kMessageChars] = {};
    error.GetErrorMessage(message, kMessageChars);
    SetLastErrorText(message);
}
