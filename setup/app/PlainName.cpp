/*
 * Accepts only a name that is non-empty, not all dots, free of refused characters and not a device
 * name; '.', '..' and 'a:b' all fail.
 */
#include "app/PlainName.h"

#include "sys/DeviceName.h"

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
        // Characters below 32, including zero, are caught before wcschr is called, since wcschr
        // would also match the terminator.
        if (name[i] < 32 || wcschr(kRefusedChars, name[i]))
            return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && !HasOnlyDots(name) && !HasRefusedChar(name) && !IsDeviceName(name);
}
