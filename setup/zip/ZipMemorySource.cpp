#include "zip/ZipMemorySource.h"

#include <cstring>

CZipMemorySource::CZipMemorySource(const void* data, int size)
    : m_pData(static_cast<const BYTE*>(data)), m_nSize(size > 0 && data ? size : 0)
{
}

int CZipMemorySource::Read(void* dst, int count)
{
    int left = m_nSize - m_nPos;
    int n = count < left ? count : left;
    if (n <= 0)
        return 0;
    memcpy(dst, m_pData + m_nPos, n);
    m_nPos += n;
    return n;
}

int CZipMemorySource::Seek(long long offset, int origin)
{
    long long base = origin == FILE_END ? m_nSize : origin == FILE_CURRENT ? m_nPos : 0;
    long long target = base + offset;
    if (target < 0 || target > m_nSize)
        return -1;
    m_nPos = static_cast<int>(target);
    return m_nPos;
}
