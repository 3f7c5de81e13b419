#include "app/PlainName.h"

#include <cwchar>

namespace {

const wchar_t kRefusedChars[] = L"\\/:*?\"<>|";

BOOL HasOnlyDots(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] != L'.')
            return FALSE;
    }
    return TRUE;
}

BOOL HasRefusedChar(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] < 32 || wcschr(kRefusedChars, name[i]))
            return TRUE;
    }
    return FALSE;
}

// Windows opens a device for these names, with any extension and trailing blanks.
BOOL IsDeviceName(const CString& name)
{
    CString base = name.Left(name.Find(L'.') < 0 ? name.GetLength() : name.Find(L'.'));
    base.TrimRight(L" ");
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (base.CompareNoCase(device) == 0)
            return TRUE;
    }
    const CString prefix = base.Left(3);
    return base.GetLength() == 4 && (prefix.CompareNoCase(L"COM") == 0 || prefix.CompareNoCase(L"LPT") == 0) &&
           base[3] >= L'1' && base[3] <= L'9';
}

} // namespace

BOOL IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && !HasOnlyDots(name) && !HasRefusedChar(name) && !IsDeviceName(name);
}
