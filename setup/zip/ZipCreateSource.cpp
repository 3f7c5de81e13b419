/*
 * Gathers what one added item is made of. OpenFile takes size, times and attributes from an opened
 * disk file, SetMemory keeps only a pointer to the caller's block, and SetFolder sets attributes
 * alone. Read then streams bytes from the file if one was opened, else from the block. Times start
 * as the current time, so memory items and folders are stamped when the source is constructed.
 */
#include "zip/ZipCreateSource.h"

#include <cstring>

#include "zip/ZipCreateTime.h"
#include "zip/ZipResult.h"

namespace {

// External attributes: the DOS attributes in the low byte, a Unix mode in the high word.
const DWORD kDosAttributeMask = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                FILE_ATTRIBUTE_ARCHIVE;
const DWORD kUnixRegular = 0x80000000;
const DWORD kUnixOwnerRead = 0x01000000;
const DWORD kUnixOwnerWrite = 0x00800000;
const DWORD kFolderAttributes = 0x41C00010;

// A file gets its DOS bits plus a Unix regular-file mode readable by the owner, and owner write
// unless it is read-only. For example, a file with only the archive bit gives
// FILE_ATTRIBUTE_ARCHIVE | kUnixRegular | kUnixOwnerRead | kUnixOwnerWrite.
DWORD FileExternalAttributes(DWORD attributes)
{
    DWORD external = (attributes & kDosAttributeMask) | kUnixRegular | kUnixOwnerRead;
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        external |= kUnixOwnerWrite;
    return external;
}

} // namespace

CZipCreateSource::CZipCreateSource()
{
    m_modify = m_access = m_create = CurrentFileTime();
}

CZipCreateSource::~CZipCreateSource()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
}

DWORD CZipCreateSource::OpenFile(const wchar_t* path)
{
    if (!path || !*path)
        return ZR_NOFILE;
    // Others may only read while the file is open, so a file that another process holds open for
    // writing cannot be opened and gives ZR_NOFILE.
    m_hFile = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (m_hFile == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(m_hFile, &info))
        return ZR_NOFILE;
    // Sizes of 0xFFFFFFFF and more need the 64-bit extensions, which these archives do not use.
    if (info.nFileSizeHigh != 0 || info.nFileSizeLow == 0xFFFFFFFF)
        return ZR_ARGS;
    m_dwSize = info.nFileSizeLow;
    m_dwExternal = FileExternalAttributes(info.dwFileAttributes);
    m_modify = info.ftLastWriteTime;
    m_access = info.ftLastAccessTime;
    m_create = info.ftCreationTime;
    return ZR_OK;
}

DWORD CZipCreateSource::SetMemory(const void* data, int size)
{
    if (size < 0 || (size > 0 && !data))
        return ZR_ARGS;
    m_pMemory = static_cast<const BYTE*>(data);
    m_dwSize = static_cast<DWORD>(size);
    // Memory items carry only the Unix regular-file bit, with no DOS attributes and no owner
    // permissions.
    m_dwExternal = kUnixRegular;
    return ZR_OK;
}

void CZipCreateSource::SetFolder()
{
    m_dwExternal = kFolderAttributes;
}

DWORD CZipCreateSource::Read(BYTE* buffer, DWORD capacity, DWORD* got)
{
    *got = 0;
    if (m_hFile != INVALID_HANDLE_VALUE)
        return ReadFile(m_hFile, buffer, capacity, got, nullptr) ? ZR_OK : ZR_READ;
    // Memory is read from m_dwMemoryRead onward; once that reaches m_dwSize, left and *got are 0.
    // A folder has size 0, so its first read already ends.
    DWORD left = m_dwSize - m_dwMemoryRead;
    *got = left < capacity ? left : capacity;
    if (*got)
        memcpy(buffer, m_pMemory + m_dwMemoryRead, *got);
    m_dwMemoryRead += *got;
    return ZR_OK;
}
