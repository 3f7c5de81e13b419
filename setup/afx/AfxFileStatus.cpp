#include "afx/AfxFile.h"

#include <cwchar>

namespace {

// Attribute bits that CFileStatus carries, those of them that SetStatus writes, and the settable
// bits outside the status byte, which SetStatus keeps as they are.
const DWORD kStatusAttributes = 0x3F;
const DWORD kWrittenAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
const DWORD kKeptAttributes = FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

BOOL IsSet(const FILETIME& time)
{
    return time.dwLowDateTime != 0 || time.dwHighDateTime != 0;
}

const FILETIME* TimeOrNull(const FILETIME& time)
{
    return IsSet(time) ? &time : nullptr;
}

// From BY_HANDLE_FILE_INFORMATION or WIN32_FILE_ATTRIBUTE_DATA, which name these fields alike.
template <class Info>
void FillStatus(CFileStatus& status, const Info& info, const wchar_t* name)
{
    status.m_ctime = info.ftCreationTime;
    status.m_mtime = info.ftLastWriteTime;
    status.m_atime = info.ftLastAccessTime;
    status.m_size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.m_attribute = static_cast<BYTE>(info.dwFileAttributes & kStatusAttributes);
    wcsncpy(status.m_szFullName, name, MAX_PATH - 1);
    status.m_szFullName[MAX_PATH - 1] = L'\0';
}

void SetAttributes(LPCTSTR fileName, DWORD current, BYTE wanted)
{
    DWORD attributes = (current & kKeptAttributes) | (wanted & kWrittenAttributes);
    if (!SetFileAttributesW(fileName, attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}

void SetTimes(LPCTSTR fileName, const CFileStatus& status)
{
    // Writing attributes only is allowed on a read-only file and, with backup semantics, on a folder.
    HANDLE h = CreateFileW(fileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
    BOOL set = SetFileTime(h, TimeOrNull(status.m_ctime), TimeOrNull(status.m_atime), &status.m_mtime);
    LONG osError = static_cast<LONG>(GetLastError());
    CloseHandle(h);
    if (!set)
        CFileException::ThrowOsError(osError, fileName);
}

} // namespace

BOOL CFile::GetStatus(CFileStatus& status) const
{
    BY_HANDLE_FILE_INFORMATION info;
    if (m_hFile == hFileNull || !GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    FillStatus(status, info, m_strFileName);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    // Asked by name, not by directory search, so wildcard characters never match another file.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!fileName || !*fileName || !GetFileAttributesExW(fileName, GetFileExInfoStandard, &data))
        return FALSE;
    wchar_t full[MAX_PATH];
    DWORD chars = GetFullPathNameW(fileName, MAX_PATH, full, nullptr);
    if (chars == 0 || chars >= MAX_PATH)
        return FALSE;
    FillStatus(status, data, full);
    return TRUE;
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status)
{
    DWORD current = GetFileAttributesW(fileName);
    if (current == INVALID_FILE_ATTRIBUTES)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
    BOOL changes = (current & kWrittenAttributes) != (status.m_attribute & kWrittenAttributes);
    // A read-only bit goes before the times are written and comes only after them, so that the
    // time write never meets a read-only file.
    BOOL readOnlyNow = (current & FILE_ATTRIBUTE_READONLY) != 0;
    if (changes && readOnlyNow)
        SetAttributes(fileName, current, status.m_attribute);
    if (IsSet(status.m_mtime))
        SetTimes(fileName, status);
    if (changes && !readOnlyNow)
        SetAttributes(fileName, current, status.m_attribute);
}
