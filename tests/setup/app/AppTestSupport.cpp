/*
 * Small file-system helpers for the installer tests. Two of them query attributes to tell a file
 * from a folder, one lists a single folder level in sorted order, and one finds the folder of the
 * running executable.
 */
#include "AppTestSupport.h"

#include <algorithm>

BOOL FileExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES stands for a path that is missing or cannot be queried, and both
    // count as absent.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL FolderExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> ListFolder(const CString& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder + L"\\*", &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW already returns the first match, so the do-while handles it before asking
    // FindNextFileW for more.
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    // The names are sorted so that callers can compare listings with fixed, ordered vectors.
    std::sort(names.begin(), names.end());
    return names;
}

CString ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString folder(path);
    // The path is cut at the last backslash, so C:\t\a.exe gives C:\t.
    return folder.Left(folder.ReverseFind(L'\\'));
}
