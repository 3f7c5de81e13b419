/*
 * Works on path text alone, without touching the disk: joining two parts with one backslash,
 * keeping the last component, and splitting a text at a separator.
 */
#include "sys/PathUtil.h"

#include "afx/AfxArray.h"

#include <cwchar>

CString JoinPath(LPCTSTR first, LPCTSTR second)
{
    if (!first)
        first = L"";
    if (!second)
        second = L"";
    int n = static_cast<int>(wcslen(first));
    // Backslashes are trimmed from the end of `first` and the start of `second`, so "C:\a\\" and
    // "\b" give "C:\a\b".
    while (n > 0 && first[n - 1] == L'\\')
        --n;
    while (*second == L'\\')
        ++second;
    if (n == 0)
        return CString(second);
    // An empty `second` returns `first` untouched, trailing backslashes included: "C:\" stays
    // "C:\".
    if (*second == L'\0')
        return CString(first);
    return CString(first, n) + L"\\" + second;
}

void StripFolder(CString& path)
{
    int slash = path.ReverseFind(L'\\');
    // A slash counts only when the path has no backslash at all, so "a\b/c" keeps "b/c".
    if (slash < 0)
        slash = path.ReverseFind(L'/');
    if (slash >= 0)
        path = path.Mid(slash + 1);
}

void SplitString(CStringArray& out, LPCTSTR text, TCHAR separator, BOOL trimPieces)
{
    out.RemoveAll();
    if (!text)
        text = L"";
    for (const wchar_t* start = text;; ++start) {
        // A NUL separator finds the terminator: the whole text is one piece.
        const wchar_t* end = wcschr(start, separator);
        if (!end)
            end = start + wcslen(start);
        CString piece(start, static_cast<int>(end - start));
        if (trimPieces)
            piece.Trim();
        out.Add(piece);
        if (*end == L'\0')
            return;
        // The loop's ++start then steps past the separator.
        start = end;
    }
}
