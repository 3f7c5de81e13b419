#include "sys/PathUtil.h"

#include "afx/AfxArray.h"
#include "sys/LastError.h"

#include <cwchar>

const wchar_t BAD_PATH_CHARS[] = L"\r\n\t/*?<>|\"";

BOOL CreateFolderTree(LPCTSTR path)
{
    if (!path)
        path = L"";
    if (wcspbrk(path, BAD_PATH_CHARS)) {
        SetLastErrorFormat(L"Directory name can't include: %s", BAD_PATH_CHARS);
        return FALSE;
    }
    CStringArray components;
    SplitString(components, path, L'\\', FALSE);
    CString prefix;
    for (INT_PTR i = 0; i < components.GetSize(); ++i) {
        if (!prefix.IsEmpty())
            prefix += L'\\';
        prefix += components[i];
        // A drive is never tested or created.
        if (prefix.GetLength() > 0 && prefix[prefix.GetLength() - 1] == L':')
            continue;
        if (IsExistingFolder(prefix))
            continue;
        if (!CreateDirectoryW(prefix, nullptr)) {
            SetLastErrorFormat(L"Directory can't be created:\r\n%s", prefix.GetString());
            return FALSE;
        }
    }
    return TRUE;
}
