/*
 * Counts how many characters CString's TrimLeft and TrimRight remove by comparing the lengths
 * before and after.
 */
#include "sys/StringUtil.h"

int TrimCharsLeft(CString& s, LPCTSTR chars)
{
    if (!chars || s.IsEmpty())
        return 0;
    int before = s.GetLength();
    s.TrimLeft(chars);
    return before - s.GetLength();
}

int TrimCharsRight(CString& s, LPCTSTR chars)
{
    if (!chars || s.IsEmpty())
        return 0;
    int before = s.GetLength();
    s.TrimRight(chars);
    return before - s.GetLength();
}

int TrimChars(CString& s, LPCTSTR chars)
{
    // The left side is trimmed first. For "   " with " " it removes 3, and the right side then
    // sees an empty string and removes 0.
    int removed = TrimCharsLeft(s, chars);
    return removed + TrimCharsRight(s, chars);
}
