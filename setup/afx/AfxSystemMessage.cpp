/*
 * Asks FormatMessageW for the system's text of an error code, copies it into a CString, then frees
 * the system-allocated buffer with LocalFree.
 */
#include "afx/AfxSystemMessage.h"

CString AfxGetSystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD chars = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    CString message(text, static_cast<int>(chars));
    if (text)
        LocalFree(text);
    return message;
}
