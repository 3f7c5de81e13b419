/*
 * Turns the caller's wide item names into the UTF-8 bytes stored in created headers. It also
 * classifies names by their archive suffix and by whether their bytes are all ASCII.
 */
#include "zip/ZipCreateName.h"

#include <cwchar>

#include "zip/ZipResult.h"

namespace {

// A header stores the name length in 16 bits.
const size_t kMaxNameBytes = 0xFFFF;

const wchar_t* const kStoredSuffixes[] = {L".Z",   L".zip", L".zoo", L".arc",
                                          L".lzh", L".arj", L".gz",  L".tgz"};

wchar_t LowerAscii(wchar_t c)
{
    // Only A to Z are folded, so suffix matching ignores ASCII case alone.
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EndsWithNoCase(const wchar_t* text, size_t length, const wchar_t* suffix)
{
    size_t suffixLength = wcslen(suffix);
    if (suffixLength > length)
        return false;
    const wchar_t* tail = text + length - suffixLength;
    for (size_t i = 0; i < suffixLength; ++i) {
        if (LowerAscii(tail[i]) != LowerAscii(suffix[i]))
            return false;
    }
    return true;
}

} // namespace

DWORD MakeItemName(const wchar_t* name, bool folder, std::string* out)
{
    // The first call measures the UTF-8 length and the second fills a string of that size. An
    // empty name converts to 0 bytes and returns ZR_ARGS, so out->back() below never runs on an
    // empty string.
    int length = static_cast<int>(wcslen(name));
    int bytes = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return ZR_ARGS;
    out->assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, &(*out)[0], bytes, nullptr, nullptr);
    for (char& c : *out) {
        if (c == '\\')
            c = '/';
    }
    if (folder && out->back() != '/')
        *out += '/';
    // The limit is checked after the slash is appended: a folder name of exactly 65535 bytes
    // without a slash becomes 65536 and gets ZR_ARGS.
    return out->size() <= kMaxNameBytes ? ZR_OK : ZR_ARGS;
}

bool IsStoredName(const wchar_t* name)
{
    size_t length = wcslen(name);
    for (const wchar_t* suffix : kStoredSuffixes) {
        if (EndsWithNoCase(name, length, suffix))
            return true;
    }
    return false;
}

bool IsAsciiName(const std::string& name)
{
    for (char c : name) {
        // A byte of 0x80 or above belongs to a multi-byte UTF-8 sequence; WriteItem then sets
        // ZIP_FLAG_UTF8.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}
