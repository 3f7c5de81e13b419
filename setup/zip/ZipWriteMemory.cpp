/*
 * Backs a created archive with a fixed block. Create maps a page-file section of maxSize bytes,
 * Write copies at the current position, and SeekTo moves anywhere up to the block's size. The
 * destructor releases the view and then the mapping.
 */
#include "zip/ZipWriteMemory.h"

#include <cstring>

#include "zip/ZipResult.h"

CZipWriteMemory::~CZipWriteMemory()
{
    if (m_pData)
        UnmapViewOfFile(m_pData);
    if (m_hMapping)
        CloseHandle(m_hMapping);
}

DWORD CZipWriteMemory::Create(int maxSize)
{
    if (maxSize <= 0)
        return ZR_MEMSIZE;
    m_hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    static_cast<DWORD>(maxSize), nullptr);
    if (!m_hMapping)
        return ZR_NOALLOC;
    m_pData = static_cast<BYTE*>(MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!m_pData)
        return ZR_NOALLOC;
    m_dwSize = static_cast<DWORD>(maxSize);
    return ZR_OK;
}

DWORD CZipWriteMemory::Write(const void* data, DWORD count)
{
    // A write may not reach the block's last byte.
    if (count >= m_dwSize - m_dwPosition)
        return ZR_MEMSIZE;
    memcpy(m_pData + m_dwPosition, data, count);
    m_dwPosition += count;
    return ZR_OK;
}

DWORD CZipWriteMemory::SeekTo(DWORD position)
{
    // The position may equal the size. Any write from there fails, because m_dwSize - m_dwPosition
    // is 0.
    if (position > m_dwSize)
        return ZR_SEEK;
    m_dwPosition = position;
    return ZR_OK;
}

DWORD CZipWriteMemory::Finish()
{
    return ZR_OK;
}
