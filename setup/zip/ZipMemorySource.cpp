/*
 * Reads from the caller's block by copying from the current offset. A null block or a size that is
 * not positive is treated as empty.
 */
#include "zip/ZipMemorySource.h"

#include <cstring>

CZipMemorySource::CZipMemorySource(const void* data, int size)
    : m_pData(static_cast<const BYTE*>(data)), m_nSize(size > 0 && data ? size : 0)
{
}

int CZipMemorySource::Read(void* dst, int count)
{
    // At or past the end nothing is left, so Read returns 0.
    int left = m_nPos < m_nSize ? m_nSize - m_nPos : 0;
    int n = count < left ? count : left;
    if (n <= 0)
        return 0;
    memcpy(dst, m_pData + m_nPos, n);
    m_nPos += n;
    return n;
}

BOOL CZipMemorySource::MoveTo(int position)
{
    m_nPos = position;
    return TRUE;
}
