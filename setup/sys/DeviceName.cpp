/*
 * Decides whether a single name component is a Windows device name. It compares the component's
 * base (the part before the first dot, with trailing blanks dropped, in capitals) with the fixed
 * device names and with COM or LPT followed by one digit.
 */
#include "sys/DeviceName.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The part before the first dot, without the blanks that end it, in capitals.
std::wstring DeviceBase(const wchar_t* name)
{
    std::wstring base(name, wcscspn(name, L"."));
    // Example: "con .log" becomes "con ", then "con", then "CON". An all-blank base finds no
    // non-blank character, so npos + 1 erases from 0 and leaves it empty.
    base.erase(base.find_last_not_of(L' ') + 1);
    for (wchar_t& ch : base)
        ch = towupper(ch);
    return base;
}

BOOL IsDeviceDigit(wchar_t ch)
{
    return (ch >= L'1' && ch <= L'9') || ch == L'\u00B9' || ch == L'\u00B2' || ch == L'\u00B3';
}

} // namespace

BOOL IsDeviceName(const wchar_t* name)
{
    const std::wstring base = DeviceBase(name);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (base == device)
            return TRUE;
    }
    return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
           IsDeviceDigit(base[3]);
}
