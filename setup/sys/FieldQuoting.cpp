/*
 * Wraps a text field in double quotes when it starts with a double quote or contains a tab, CR or
 * LF, doubling any quotes inside it. A length of -1 means the text is measured up to its
 * terminating zero.
 */
#include "sys/StringUtil.h"

#include <cwchar>

namespace {

BOOL IsBreakOrTab(wchar_t ch)
{
    return ch == L'\t' || ch == L'\n' || ch == L'\r';
}

} // namespace

BOOL NeedsQuoting(LPCTSTR text, int length)
{
    if (!text)
        return FALSE;
    if (length == -1)
        length = static_cast<int>(wcslen(text));
    if (length <= 0)
        return FALSE;
    if (text[0] == L'"')
        return TRUE;
    for (int i = 0; i < length; ++i) {
        if (IsBreakOrTab(text[i]))
            return TRUE;
    }
    return FALSE;
}

BOOL QuoteField(CString& s)
{
    if (!NeedsQuoting(s, s.GetLength()))
        return FALSE;
    // Example: the field "x (starting with a quote) becomes """x", and a\tb becomes "a\tb".
    s.Replace(L"\"", L"\"\"");
    s = L"\"" + s + L"\"";
    return TRUE;
}
