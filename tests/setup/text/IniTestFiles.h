// Bytes for the INI document's tests: text as the bytes a file holds, in UTF-16LE or a code page.
#pragma once

#include <windows.h>

#include <string>

// The UTF-16LE bytes of a text, with the mark FF FE in front when asked.
inline std::string Utf16Bytes(const std::wstring& text, bool mark = true)
{
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    for (wchar_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    return bytes;
}

// The bytes of a text in a code page (65001 for UTF-8, 936 for Simplified Chinese).
inline std::string CodePageBytes(const std::wstring& text, UINT codePage)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0, NULL, NULL);
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, NULL, NULL);
    return bytes;
}
