/*
 * Turns an entry's stored name bytes into a wide name, encodes a wide name back into stored bytes
 * for lookup, and cleans and checks names before extraction. Decoding tries strict UTF-8 and falls
 * back to the OEM code page unless the item's UTF-8 flag is set. Cleaning strips drive prefixes,
 * leading separators and everything through a parent-folder step, again and again until nothing
 * changes. The safety check then walks each component of the cleaned name, so it expects cleaning
 * to have run first.
 */
#include "zip/ZipItemName.h"

#include "sys/DeviceName.h"

#include <cwchar>
#include <string>

namespace {

BOOL IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

// Removes everything up to and including the first parent-folder step found; FALSE when none.
BOOL DropThroughParentStep(std::wstring& name)
{
    static const wchar_t* const kSteps[] = {L"\\..\\", L"\\../", L"/../", L"/..\\"};
    for (const wchar_t* step : kSteps) {
        size_t at = name.find(step);
        if (at != std::wstring::npos) {
            // The step is dropped with everything before it: "a\..\b" becomes "b".
            name.erase(0, at + wcslen(step));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL ApplyOneRule(std::wstring& name)
{
    // Any character before a colon counts as a drive: "C:\x" loses "C:", and the next pass drops
    // the backslash.
    if (name.size() >= 2 && name[1] == L':') {
        name.erase(0, 2);
        return TRUE;
    }
    if (!name.empty() && IsSeparator(name[0])) {
        name.erase(0, 1);
        return TRUE;
    }
    return DropThroughParentStep(name);
}

// Windows drops trailing dots and spaces from a component, so one made only of them climbs or
// vanishes; a device name would send the bytes elsewhere.
BOOL IsSafeComponent(const std::wstring& component)
{
    if (component.empty() || component == L".")
        return TRUE;
    // A component made only of dots and spaces is refused, so "../y", which cleaning leaves alone,
    // still fails here. An empty component from "a//b" or a trailing separator passes.
    if (component.find_last_not_of(L". ") == std::wstring::npos)
        return FALSE;
    return !IsDeviceName(component.c_str());
}

BOOL HasForbiddenChar(const wchar_t* name)
{
    for (const wchar_t* p = name; *p; ++p) {
        // A colon left after cleaning, as in "ab:c", is refused here.
        if (*p < 0x20 || wcschr(L":*?\"<>|", *p))
            return TRUE;
    }
    return FALSE;
}

} // namespace

void DecodeZipItemName(const char* bytes, int count, BOOL flagged, wchar_t* name)
{
    int length = 0;
    // The name ends at the first zero byte inside `count`.
    while (length < count && bytes[length])
        ++length;
    wchar_t wide[MAX_PATH + 1];
    int chars = 0;
    if (length > 0) {
        // With the flag set, invalid UTF-8 bytes are replaced rather than failing. Without it,
        // strict decoding fails on them and the OEM code page is tried instead.
        chars = MultiByteToWideChar(CP_UTF8, flagged ? 0 : MB_ERR_INVALID_CHARS, bytes, length, wide, MAX_PATH + 1);
        if (chars == 0 && !flagged)
            chars = MultiByteToWideChar(CP_OEMCP, 0, bytes, length, wide, MAX_PATH + 1);
    }
    // At most MAX_PATH − 1 characters are kept, leaving room for the terminator.
    if (chars > MAX_PATH - 1)
        chars = MAX_PATH - 1;
    wmemcpy(name, wide, chars);
    name[chars] = L'\0';
}

std::string EncodeZipItemName(const wchar_t* name, UINT codePage)
{
    char bytes[MAX_PATH + 1];
    BOOL lossy = FALSE;
    // WideCharToMultiByte takes no used-default pointer and no best-fit flag for UTF-8, so both
    // are given only for other code pages.
    BOOL* lossyOut = codePage == CP_UTF8 ? nullptr : &lossy;
    DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = WideCharToMultiByte(codePage, flags, name, -1, bytes, sizeof(bytes), nullptr, lossyOut);
    if (n == 0 || lossy)
        return std::string();
    // The length counts the terminator because the input length was −1.
    return std::string(bytes, n - 1);
}

void CleanZipItemName(wchar_t* name)
{
    std::wstring text(name);
    // Each rule shortens the text, so the loop ends.
    while (ApplyOneRule(text)) {
    }
    wcscpy(name, text.c_str());
}

BOOL IsSafeZipItemName(const wchar_t* name)
{
    // An empty name reaches the loop as one empty component and counts as safe.
    if (IsSeparator(name[0]) || HasForbiddenChar(name))
        return FALSE;
    std::wstring component;
    for (const wchar_t* p = name;; ++p) {
        if (*p && !IsSeparator(*p)) {
            component += *p;
            continue;
        }
        // Each component is checked at its separator or at the end: "dir\con.txt" checks "dir" and
        // then "con.txt".
        if (!IsSafeComponent(component))
            return FALSE;
        if (!*p)
            return TRUE;
        component.clear();
    }
}
