// CZipWriteFile: a created archive's output into a file that this object creates and owns. A
// disk file can be rewound; a pipe or device is written front to back only.
#pragma once

#include "zip/ZipWriteOutput.h"

class CZipWriteFile : public CZipWriteOutput {
public:
    CZipWriteFile() = default;
    ~CZipWriteFile() override;
    CZipWriteFile(const CZipWriteFile&) = delete;
    CZipWriteFile& operator=(const CZipWriteFile&) = delete;

    // Creates (or empties) the file; ZR_NOFILE when that fails.
    DWORD Create(const wchar_t* path);

    DWORD Write(const void* data, DWORD count) override;
    DWORD GetPosition() const override { return m_dwPosition; }
    bool CanSeek() const override { return m_bCanSeek; }
    DWORD SeekTo(DWORD position) override;
    DWORD Finish() override;

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bCanSeek = false;
    DWORD m_dwPosition = 0;
};
