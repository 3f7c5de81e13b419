// CZipCreateSource: what one added item is made of (a file read from disk, a block of the
// caller's memory, or nothing for a folder), with the size, times and attributes its headers
// announce.
#pragma once

#include <windows.h>

class CZipCreateSource {
public:
    CZipCreateSource();
    ~CZipCreateSource();
    CZipCreateSource(const CZipCreateSource&) = delete;
    CZipCreateSource& operator=(const CZipCreateSource&) = delete;

    // ZR_NOFILE when the file cannot be opened for reading, ZR_ARGS when it is too large for an
    // archive without 64-bit extensions.
    DWORD OpenFile(const wchar_t* path);
    // ZR_ARGS for a negative size or missing bytes.
    DWORD SetMemory(const void* data, int size);
    void SetFolder();

    // Up to capacity bytes into buffer; *got is 0 at the end. ZR_READ when the file fails.
    DWORD Read(BYTE* buffer, DWORD capacity, DWORD* got);

    DWORD GetSize() const { return m_dwSize; }
    DWORD GetExternalAttributes() const { return m_dwExternal; }
    const FILETIME& GetModifyTime() const { return m_modify; }
    const FILETIME& GetAccessTime() const { return m_access; }
    const FILETIME& GetCreateTime() const { return m_create; }

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    const BYTE* m_pMemory = nullptr;
    DWORD m_dwSize = 0;
    DWORD m_dwMemoryRead = 0;
    DWORD m_dwExternal = 0;
    FILETIME m_modify;
    FILETIME m_access;
    FILETIME m_create;
};
