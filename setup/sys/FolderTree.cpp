/*
 * Turns a path into its chain of folders, parents first, and creates each one that is missing.
 * RootLength measures the leading server and share, or the verbatim prefix, which is never a
 * level. ListFolderTreeLevels cuts the path at each backslash after that and drops drive levels.
 * CreateFolderTree first rejects bad characters, then creates the levels in order and stops at the
 * first one that fails.
 */
#include "sys/PathUtil.h"

#include "afx/AfxArray.h"
#include "sys/LastError.h"

#include <cwchar>

const wchar_t BAD_PATH_CHARS[] = L"\r\n\t/*?<>|\"";

namespace {

const wchar_t kVerbatimPrefix[] = L"\\\\?\\";
const int kVerbatimLength = 4;

BOOL IsVerbatim(LPCTSTR path)
{
    return wcsncmp(path, kVerbatimPrefix, kVerbatimLength) == 0;
}

int ComponentEnd(LPCTSTR path, int at)
{
    while (path[at] && path[at] != L'\\')
        ++at;
    return at;
}

// The part of the path that is neither tested nor created, as a drive is not: the server and share
// of "\\server\share" and "\\?\UNC\server\share", or the bare "\\?\" before a drive. Empty for any
// other path.
int RootLength(LPCTSTR path)
{
    if (wcsncmp(path, L"\\\\", 2) != 0)
        return 0;
    int server = 2;
    if (IsVerbatim(path)) {
        if (_wcsnicmp(path + kVerbatimLength, L"UNC\\", 4) != 0)
            return kVerbatimLength;
        server = kVerbatimLength + 4;
    }
    const int serverEnd = ComponentEnd(path, server);
    // For "\\srv\share\a" the server ends at index 5 and the share at 11, giving the root
    // "\\srv\share". A bare "\\srv" gives 5.
    return path[serverEnd] ? ComponentEnd(path, serverEnd + 1) : serverEnd;
}

BOOL IsDrive(const CString& level)
{
    return level.GetLength() > 0 && level[level.GetLength() - 1] == L':';
}

} // namespace

BOOL HasBadPathChar(LPCTSTR path)
{
    return wcspbrk(IsVerbatim(path) ? path + kVerbatimLength : path, BAD_PATH_CHARS) != nullptr;
}

void ListFolderTreeLevels(LPCTSTR path, CStringArray& levels)
{
    levels.RemoveAll();
    const CString text(path ? path : L"");
    const int root = RootLength(text);
    // `end` stops at each backslash and once at the text's end, so the whole path is the last
    // level. For "C:\a\b" the cuts are "C:", "C:\a" and "C:\a\b".
    for (int end = root; end <= text.GetLength(); ++end) {
        if (end < text.GetLength() && text[end] != L'\\')
            continue;
        // The cut right at the root would be the share itself, or the bare "\\?\", so it is not
        // listed.
        if (end == root && root > 0)
            continue;
        const CString level = text.Left(end);
        // "C:" and "\\?\C:" end in a colon and are dropped, because a drive can't be created.
        if (!IsDrive(level))
            levels.Add(level);
    }
}

BOOL CreateFolderTree(LPCTSTR path)
{
    if (!path)
        path = L"";
    if (HasBadPathChar(path)) {
        SetLastErrorFormat(L"Directory name can't include: %s", BAD_PATH_CHARS);
        return FALSE;
    }
    CStringArray levels;
    ListFolderTreeLevels(path, levels);
    // Parents come first, so each CreateDirectoryW finds its parent already in place.
    for (INT_PTR i = 0; i < levels.GetSize(); ++i) {
        if (IsExistingFolder(levels[i]))
            continue;
        if (!CreateDirectoryW(levels[i], nullptr)) {
            SetLastErrorFormat(L"Directory can't be created:\r\n%s", levels[i].GetString());
            return FALSE;
        }
    }
    return TRUE;
}
