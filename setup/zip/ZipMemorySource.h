// CZipMemorySource: an archive held in a caller's memory block, read in place (the block is
// neither copied nor freed).
#pragma once

#include "zip/ZipSource.h"

class CZipMemorySource : public CZipSource {
public:
    CZipMemorySource(const void* data, int size);

    int Read(void* dst, int count) override;
    int Tell() override { return m_nPos; }
    void Close() override {}

protected:
    long long Length() override { return m_nSize; }
    BOOL MoveTo(int position) override;

private:
    const BYTE* m_pData;
    int m_nSize;
    int m_nPos = 0;
};
