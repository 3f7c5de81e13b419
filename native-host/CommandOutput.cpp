/*
 * Prints a line to a standard handle, writing wide text when the handle is a console and UTF-8
 * bytes otherwise, and turns a system error code into one line of text.
 */
#include "CommandOutput.h"

#include "WideUtf8.h"

void PrintLine(DWORD stream, const std::wstring& line)
{
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    const std::wstring text = line + L"\r\n";
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only for a console handle; a redirected pipe or file fails it and
    // gets UTF-8 bytes instead.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string utf8 = Utf8ForDisplay(text);
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

std::wstring SystemErrorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When no system message exists, length is 0 and the result is just "error N".
    std::wstring text = length ? std::wstring(buffer, length) : L"";
    LocalFree(buffer);
    // The message ends in a full stop and a line break; the line it goes into continues.
    text.erase(text.find_last_not_of(L"\r\n. ") + 1);
    return L"error " + std::to_wstring(error) + (text.empty() ? L"" : L": " + text);
}
