// CFileStatus: what CFile::GetStatus reports about a file and what CFile::SetStatus restores.
// Times are UTC file times; a zero time means "not set" (SetStatus leaves that time alone).
#pragma once

#include <windows.h>

struct CFileStatus {
    FILETIME m_ctime = {0, 0};
    FILETIME m_mtime = {0, 0};
    FILETIME m_atime = {0, 0};
    ULONGLONG m_size = 0;
    // The low attribute byte: read-only 0x01, hidden 0x02, system 0x04, volume 0x08,
    // directory 0x10, archive 0x20.
    BYTE m_attribute = 0;
    wchar_t m_szFullName[MAX_PATH] = {};
};
