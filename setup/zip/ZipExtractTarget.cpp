/*
 * Prepares and places the files that extraction writes. PrepareZipTarget checks the item name,
 * builds the target path under the extract folder and creates its folders. CreateZipTempFile opens
 * a new temporary file in the target's folder, and PlaceZipTarget moves that file over the target
 * and sets its attributes. The path PrepareZipTarget returns is the one the other two take.
 */
#include "zip/ZipExtractTarget.h"

#include <cwchar>

#include "sys/PathUtil.h"
#include "zip/ZipItemName.h"
#include "zip/ZipResult.h"

namespace {

const DWORD kBlockingAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
const DWORD kTempNames = 0xFFFF;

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
    // Trailing backslashes are dropped before CreateFolderTree; a folder that is empty or only
    // backslashes needs nothing and succeeds.
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    if (folder.empty() || CreateFolderTree(CString(folder.c_str())))
        return ZR_OK;
    return ZR_NOFILE;
}

DWORD FileAttributesOf(DWORD attributes)
{
    attributes &= ~FILE_ATTRIBUTE_DIRECTORY;
    // A zero attribute set is replaced by FILE_ATTRIBUTE_NORMAL, the value SetFileAttributesW
    // takes for none.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

} // namespace

DWORD PrepareZipTarget(const std::wstring& extractDir, const wchar_t* name, BOOL folder,
                       std::wstring* path)
{
    path->clear();
    // A name IsSafeZipItemName refuses gives ZR_NOFILE before any path is built or folder created.
    if (!IsSafeZipItemName(name))
        return ZR_NOFILE;
    std::wstring full = WithBackslashes(extractDir + name);
    if (folder)
        return CreateFolders(full);
    size_t split = full.rfind(L'\\');
    // A file path needs a separator with a name after it, so a name ending in a slash is refused
    // here.
    if (split == std::wstring::npos || split + 1 == full.size())
        return ZR_NOFILE;
    DWORD result = CreateFolders(full.substr(0, split));
    if (result == ZR_OK)
        *path = full;
    return result;
}

// A short name of its own (the target's path may already be near MAX_PATH), made unique by trying.
HANDLE CreateZipTempFile(const std::wstring& path, std::wstring* temp)
{
    temp->clear();
    // Adding 1 to the rfind result keeps the folder's trailing backslash.
    std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 8);
    // Names are ~z plus four hex digits, seven characters with the terminator, which fit the
    // buffer of eight. All 65536 values are tried before giving up, and any error other than an
    // existing name stops the loop at once.
    for (DWORD attempt = 0; attempt <= kTempNames; ++attempt) {
        wchar_t name[8];
        swprintf(name, 8, L"~z%04x", static_cast<unsigned>((seed + attempt) & kTempNames));
        std::wstring candidate = folder + name;
        // CREATE_NEW fails on an existing name instead of opening it, so no existing file is
        // reused.
        HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            *temp = candidate;
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return INVALID_HANDLE_VALUE;
}

BOOL PlaceZipTarget(const std::wstring& temp, const std::wstring& path, DWORD attributes)
{
    // Windows refuses to replace a read-only file.
    DWORD existing = GetFileAttributesW(path.c_str());
    BOOL cleared = existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY) &&
                   (existing & kBlockingAttributes);
    // Blocking bits are cleared only on an existing file and restored when the move fails, so a
    // failed placement leaves that file as it was.
    if (cleared)
        SetFileAttributesW(path.c_str(), FileAttributesOf(existing & ~kBlockingAttributes));
    if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        if (cleared)
            SetFileAttributesW(path.c_str(), existing);
        return FALSE;
    }
    // The item's own attributes, without any directory bit, are applied only after the move.
    SetFileAttributesW(path.c_str(), FileAttributesOf(attributes));
    return TRUE;
}
