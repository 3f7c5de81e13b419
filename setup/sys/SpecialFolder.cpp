/*
 * Asks the shell for the folder's item list, converts it to a path and frees the list; any failure
 * leaves `out` empty.
 */
#include "sys/PathUtil.h"

#include <objbase.h>
#include <shlobj.h>

CString& GetSpecialFolderPath(CString& out, int csidl)
{
    out.Empty();
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items)
        return out;
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(items, path))
        out = path;
    CoTaskMemFree(items);
    return out;
}
