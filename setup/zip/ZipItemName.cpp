#include "zip/ZipItemName.h"

#include <cwchar>
#include <cwctype>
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
            name.erase(0, at + wcslen(step));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL ApplyOneRule(std::wstring& name)
{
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

BOOL IsDeviceName(std::wstring base)
{
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (wchar_t& ch : base)
        ch = towupper(ch);
    for (const wchar_t* device : kDevices) {
        if (base == device)
            return TRUE;
    }
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0))
        return FALSE;
    wchar_t digit = base[3];
    return iswdigit(digit) || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

// Windows drops trailing dots and spaces from a component, and a device name keeps its meaning
// whatever extension follows it.
BOOL IsSafeComponent(const std::wstring& component)
{
    if (component.empty() || component == L".")
        return TRUE;
    size_t end = component.find_last_not_of(L". ");
    if (end == std::wstring::npos)
        return FALSE;
    std::wstring base = component.substr(0, component.find(L'.'));
    size_t baseEnd = base.find_last_not_of(L' ');
    base.erase(baseEnd == std::wstring::npos ? 0 : baseEnd + 1);
    return !IsDeviceName(base);
}

BOOL HasForbiddenChar(const wchar_t* name)
{
    for (const wchar_t* p = name; *p; ++p) {
        if (*p < 0x20 || wcschr(L":*?\"<>|", *p))
            return TRUE;
    }
    return FALSE;
}

} // namespace

void DecodeZipItemName(const char* utf8, int bytes, wchar_t* name)
{
    int length = 0;
    while (length < bytes && utf8[length])
        ++length;
    wchar_t wide[MAX_PATH + 1];
    int chars = length ? MultiByteToWideChar(CP_UTF8, 0, utf8, length, wide, MAX_PATH + 1) : 0;
    if (chars > MAX_PATH - 1)
        chars = MAX_PATH - 1;
    wmemcpy(name, wide, chars);
    name[chars] = L'\0';
}

void CleanZipItemName(wchar_t* name)
{
    std::wstring text(name);
    while (ApplyOneRule(text)) {
    }
    wcscpy(name, text.c_str());
}

BOOL IsSafeZipItemName(const wchar_t* name)
{
    if (IsSeparator(name[0]) || HasForbiddenChar(name))
        return FALSE;
    std::wstring component;
    for (const wchar_t* p = name;; ++p) {
        if (*p && !IsSeparator(*p)) {
            component += *p;
            continue;
        }
        if (!IsSafeComponent(component))
            return FALSE;
        if (!*p)
            return TRUE;
        component.clear();
    }
}
