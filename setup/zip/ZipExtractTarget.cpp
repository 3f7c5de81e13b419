#include "zip/ZipExtractTarget.h"

#include "sys/PathUtil.h"
#include "zip/ZipItemName.h"
#include "zip/ZipResult.h"

namespace {

const DWORD kBlockingAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring WithBackslashes(std::wstring path)
{
    for (wchar_t& ch : path) {
        if (ch == L'/')
            ch = L'\\';
    }
    return path;
}

DWORD CreateFolders(std::wstring folder)
{
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    if (folder.empty() || CreateFolderTree(CString(folder.c_str())))
        return ZR_OK;
    return ZR_NOFILE;
}

DWORD FileAttributesOf(DWORD attributes)
{
    attributes &= ~FILE_ATTRIBUTE_DIRECTORY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

} // namespace

DWORD PrepareZipTarget(const std::wstring& extractDir, const wchar_t* name, BOOL folder,
                       std::wstring* path)
{
    path->clear();
    if (!IsSafeZipItemName(name))
        return ZR_NOFILE;
    std::wstring full = WithBackslashes(extractDir + name);
    if (folder)
        return CreateFolders(full);
    size_t split = full.rfind(L'\\');
    if (split == std::wstring::npos || split + 1 == full.size())
        return ZR_NOFILE;
    DWORD result = CreateFolders(full.substr(0, split));
    if (result == ZR_OK)
        *path = full;
    return result;
}

HANDLE CreateZipTargetFile(const std::wstring& path, DWORD attributes)
{
    // CREATE_ALWAYS refuses a read-only file, and a hidden or system one unless the new
    // attributes repeat those bits.
    DWORD existing = GetFileAttributesW(path.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY) &&
        (existing & kBlockingAttributes))
        SetFileAttributesW(path.c_str(), FileAttributesOf(existing & ~kBlockingAttributes));
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FileAttributesOf(attributes), nullptr);
}

void SetZipTargetAttributes(const std::wstring& path, DWORD attributes)
{
    SetFileAttributesW(path.c_str(), FileAttributesOf(attributes));
}
