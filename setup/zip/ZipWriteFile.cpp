#include "zip/ZipWriteFile.h"

#include "zip/ZipResult.h"

CZipWriteFile::~CZipWriteFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
}

DWORD CZipWriteFile::Create(const wchar_t* path)
{
    if (!path || !*path)
        return ZR_NOFILE;
    m_hFile = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return ZR_NOFILE;
    // Pipes and character devices may claim a position, but only a disk file can go back to it.
    m_bCanSeek = GetFileType(m_hFile) == FILE_TYPE_DISK &&
                 SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT) != INVALID_SET_FILE_POINTER;
    return ZR_OK;
}

DWORD CZipWriteFile::Write(const void* data, DWORD count)
{
    // Offsets past 4 GiB - 1 cannot be recorded in the archive (0xFFFFFFFF means "see zip64").
    if (count >= 0xFFFFFFFFu - m_dwPosition)
        return ZR_WRITE;
    DWORD written = 0;
    if (!WriteFile(m_hFile, data, count, &written, nullptr) || written != count)
        return ZR_WRITE;
    m_dwPosition += count;
    return ZR_OK;
}

DWORD CZipWriteFile::SeekTo(DWORD position)
{
    LONG high = 0;
    if (!m_bCanSeek)
        return ZR_SEEK;
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(position), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return ZR_SEEK;
    m_dwPosition = position;
    return ZR_OK;
}

DWORD CZipWriteFile::Finish()
{
    // An item undone after a failure may have left bytes beyond the directory's end.
    if (m_bCanSeek && !SetEndOfFile(m_hFile))
        return ZR_WRITE;
    return ZR_OK;
}
