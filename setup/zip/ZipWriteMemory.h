// CZipWriteMemory: a created archive's output into a fixed-size block of page-file-backed memory.
// Nothing is ever written at or past the block's end.
#pragma once

#include "zip/ZipWriteOutput.h"

class CZipWriteMemory : public CZipWriteOutput {
public:
    CZipWriteMemory() = default;
    ~CZipWriteMemory() override;
    CZipWriteMemory(const CZipWriteMemory&) = delete;
    CZipWriteMemory& operator=(const CZipWriteMemory&) = delete;

    // ZR_MEMSIZE for a size that is not positive, ZR_NOALLOC when the block cannot be had.
    DWORD Create(int maxSize);
    const BYTE* GetData() const { return m_pData; }

    DWORD Write(const void* data, DWORD count) override;
    DWORD GetPosition() const override { return m_dwPosition; }
    bool CanSeek() const override { return true; }
    DWORD SeekTo(DWORD position) override;
    DWORD Finish() override;

private:
    HANDLE m_hMapping = nullptr;
    BYTE* m_pData = nullptr;
    DWORD m_dwSize = 0;
    DWORD m_dwPosition = 0;
};
