/*
 * Converts between UTF-16 and UTF-8 with the system's converters, first looking for unpaired
 * surrogates itself. The strict pair, Utf8FromWide and WideFromUtf8, fails rather than alter text.
 * The display pair puts U+FFFD in place of bad input: Utf8ForDisplay patches surrogates before
 * calling Utf8FromWide, and WideForDisplay decodes without MB_ERR_INVALID_CHARS.
 */
#include "WideUtf8.h"

#include <windows.h>

namespace {

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Windows XP's converter has no flag that refuses unpaired surrogates, so they are looked for
// here: the position of the first, or npos.
size_t UnpairedSurrogate(const std::wstring& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair and both are skipped; any other
        // surrogate, including a high one at the very end, is unpaired.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            return i;
    }
    return std::wstring::npos;
}

} // namespace

bool Utf8FromWide(const std::wstring& wide, std::string* utf8)
{
    utf8->clear();
    if (wide.empty())
        return true;
    if (UnpairedSurrogate(wide, 0) != std::wstring::npos)
        return false;
    // An explicit length means no terminating NUL is converted, so the string holds just the
    // text's bytes.
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    utf8->resize(size);
    return WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, &(*utf8)[0], size, nullptr, nullptr) == size;
}

namespace {

// With MB_ERR_INVALID_CHARS bytes that are not UTF-8 fail the call; without it the system
// replaces them.
bool DecodeUtf8(const std::string& utf8, DWORD flags, std::wstring* wide)
{
    wide->clear();
    if (utf8.empty())
        return true;
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, nullptr, 0);
    if (size <= 0)
        return false;
    wide->resize(size);
    return MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, &(*wide)[0], size) == size;
}

} // namespace

bool WideFromUtf8(const std::string& utf8, std::wstring* wide)
{
    return DecodeUtf8(utf8, MB_ERR_INVALID_CHARS, wide);
}

std::wstring WideForDisplay(const std::string& utf8)
{
    std::wstring wide;
    DecodeUtf8(utf8, 0, &wide);
    return wide;
}

std::string Utf8ForDisplay(const std::wstring& wide)
{
    std::wstring shown = wide;
    for (size_t i = UnpairedSurrogate(shown, 0); i != std::wstring::npos; i = UnpairedSurrogate(shown, i + 1))
        shown[i] = 0xFFFD;
    std::string utf8;
    Utf8FromWide(shown, &utf8);
    return utf8;
}
