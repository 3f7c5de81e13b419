/*
 * Searches texts and string arrays. When case does not matter, FindText lowers the pattern once
 * and compares each text character first as it is, then with ASCII capitals folded. For example,
 * searching "Setup.EXE" for "exe" matches at index 6, because 'E' folds to 'e'.
 */
#include "sys/StringUtil.h"

#include "afx/AfxArray.h"

#include <cwchar>

namespace {

int TextLength(LPCTSTR text, int length)
{
    return length == -1 ? static_cast<int>(wcslen(text)) : length;
}

wchar_t FoldAsciiCapital(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

BOOL MatchesAt(LPCTSTR text, LPCTSTR pattern, int count, BOOL matchCase)
{
    for (int i = 0; i < count; ++i) {
        if (text[i] == pattern[i])
            continue;
        if (matchCase || FoldAsciiCapital(text[i]) != pattern[i])
            return FALSE;
    }
    return TRUE;
}

} // namespace

int FindText(LPCTSTR text, LPCTSTR pattern, int textLength, int patternLength, BOOL matchCase)
{
    if (!text || !pattern)
        return -1;
    textLength = TextLength(text, textLength);
    patternLength = TextLength(pattern, patternLength);
    // An empty text, an empty pattern or a pattern longer than the text finds nothing.
    if (textLength <= 0 || patternLength <= 0 || patternLength > textLength)
        return -1;
    CString lowered(pattern, patternLength);
    if (!matchCase)
        lowered.MakeLower();
    for (int at = 0; at <= textLength - patternLength; ++at) {
        if (MatchesAt(text + at, lowered, patternLength, matchCase))
            return at;
    }
    return -1;
}

int FindStringNoCase(const CStringArray& array, LPCTSTR text, int start)
{
    if (start < 0)
        start = 0;
    for (INT_PTR i = start; i < array.GetSize(); ++i) {
        const CString& element = array[i];
        // A null text matches the first empty element, compared without regard to case.
        if (text ? _wcsicmp(element, text) == 0 : element.IsEmpty())
            return static_cast<int>(i);
    }
    return -1;
}
