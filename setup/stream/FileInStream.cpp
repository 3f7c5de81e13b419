/*
 * Reads a file through a fixed read-ahead buffer, optionally bounded by the base stream's limit
 * (HasLimit, m_nLimit, m_nConsumed). Small reads are copied from the buffer, which is refilled
 * from the file one block at a time. A large read that finds the buffer empty goes straight to the
 * file. The logical position is the file's position minus the unread buffered bytes, and every
 * move outside the buffer empties it. A stream given a file by Attach never deletes it; one given
 * a handle by Open owns the CFile it creates.
 */
#include "stream/FileInStream.h"

#include "afx/AfxFile.h"

#include <climits>
#include <cstring>

CFileInStream::~CFileInStream()
{
    LetGo();
}

BOOL CFileInStream::IsOpen() const { return m_pFile != nullptr; }
BOOL CFileInStream::IsFile() const { return TRUE; }
CFile* CFileInStream::GetFile() const { return m_pFile; }

// Resets all read state along with the file, so a stream that is reused never hands out bytes
// buffered from its previous file.
void CFileInStream::LetGo()
{
    if (m_bOwnsFile)
        delete m_pFile;
    m_pFile = nullptr;
    m_bOwnsFile = FALSE;
    m_nConsumed = 0;
    m_nBufPos = 0;
    m_nBufFill = 0;
}

void CFileInStream::Attach(CFile* file)
{
    LetGo();
    m_pFile = file;
}

void CFileInStream::Open(HANDLE handle)
{
    LetGo();
    if (handle == INVALID_HANDLE_VALUE || !handle)
        return;
    m_pFile = new CFile(handle);
    m_bOwnsFile = TRUE;
}

void CFileInStream::Close()
{
    if (!m_pFile)
        return;
    m_pFile->Close();
    LetGo();
    ClearLimit();
}

// Example: with a limit of 100 and 90 bytes consumed, a request of 2048 gets 10. A stream consumed
// past its limit gets 0, never a negative count.
int CFileInStream::WithinLimit(int count) const
{
    if (!HasLimit())
        return count;
    int rest = m_nLimit - m_nConsumed;
    if (rest < 0)
        rest = 0;
    return count < rest ? count : rest;
}

// Reads from the file only once the buffer is used up, and never asks for more than the limit
// allows. It returns FALSE at end of file or at the limit.
BOOL CFileInStream::Refill()
{
    if (m_nBufPos < m_nBufFill)
        return TRUE;
    m_nBufPos = 0;
    m_nBufFill = 0;
    int want = WithinLimit(BUFFER_SIZE);
    if (want > 0)
        m_nBufFill = static_cast<int>(m_pFile->Read(m_buffer, want));
    return m_nBufFill != 0;
}

int CFileInStream::CopyBuffered(BYTE* dst, int count)
{
    if (!Refill())
        return 0;
    int chunk = m_nBufFill - m_nBufPos;
    if (chunk > count)
        chunk = count;
    memcpy(dst, m_buffer + m_nBufPos, chunk);
    m_nBufPos += chunk;
    return chunk;
}

int CFileInStream::ReadDirect(BYTE* dst, int count)
{
    // The read-ahead now lies behind the file position: emptied, so that no move back within it
    // can hand out its old bytes as the bytes before the position.
    m_nBufPos = 0;
    m_nBufFill = 0;
    return static_cast<int>(m_pFile->Read(dst, count));
}

int CFileInStream::Read(void* dst, int count)
{
    // Every failure, including a request for nothing, is -1. A caller never sees 0.
    if (!m_pFile || count <= 0)
        return -1;
    // Bytes buffered before a limit was set must not carry the reader past it either.
    count = WithinLimit(count);
    BYTE* out = static_cast<BYTE*>(dst);
    int total = 0;
    while (count > 0) {
        // Goes direct only when nothing is buffered. Example: a request of 5000 bytes with 100
        // buffered copies those 100 first, then reads the other 4900 straight from the file.
        int got = m_nBufPos == m_nBufFill && count >= BUFFER_SIZE ? ReadDirect(out + total, count)
                                                                   : CopyBuffered(out + total, count);
        if (got == 0)
            break;
        m_nConsumed += got;
        total += got;
        count -= got;
    }
    // End of file or the limit reached before any byte arrived also gives -1, not 0.
    return total > 0 ? total : -1;
}

int CFileInStream::ReadByte()
{
    if (!m_pFile || WithinLimit(1) == 0 || !Refill())
        return -1;
    ++m_nConsumed;
    return m_buffer[m_nBufPos++];
}

WORD CFileInStream::ReadRawWord()
{
    BYTE bytes[2] = {0, 0};
    if (Read(bytes, 2) <= 0)
        return 0;
    // The bytes are combined low byte first, and a failed read gives 0. Example: bytes 0x34 0x12
    // give 0x1234.
    return static_cast<WORD>(bytes[0] | bytes[1] << 8);
}

int CFileInStream::GetPosition() const
{
    if (!m_pFile)
        return 0;
    // Example: after a 2048-byte fill from position 0 with 48 bytes taken, this gives 2048 - (2048
    // - 48) = 48.
    return static_cast<int>(m_pFile->GetPosition()) - (m_nBufFill - m_nBufPos);
}

int CFileInStream::Skip(int delta)
{
    if (!m_pFile)
        return 0;
    // Under a limit, the move is clamped so that m_nConsumed stays between 0 and the limit.
    if (HasLimit()) {
        if (delta < -m_nConsumed)
            delta = -m_nConsumed;
        if (delta > m_nLimit - m_nConsumed)
            delta = m_nLimit - m_nConsumed;
    }
    if (delta >= -m_nBufPos && delta <= m_nBufFill - m_nBufPos) {
        // Within the read-ahead: no need to read those bytes again.
        m_nBufPos += delta;
        if (HasLimit())
            m_nConsumed += delta;
        return GetPosition();
    }
    // The clamped target is used to recompute delta, so m_nConsumed follows the distance actually
    // moved.
    int position = GetPosition();
    // The start of the file bounds a backward move; the end bounds nothing but the int result.
    long long target = static_cast<long long>(position) + delta;
    if (target < 0)
        target = 0;
    if (target > INT_MAX)
        target = INT_MAX;
    delta = static_cast<int>(target - position);
    m_pFile->Seek(target, CFile::begin);
    m_nBufPos = 0;
    m_nBufFill = 0;
    if (HasLimit())
        m_nConsumed += delta;
    return static_cast<int>(target);
}

int CFileInStream::GetRemaining() const
{
    if (!m_pFile)
        return 0;
    if (HasLimit())
        return m_nLimit - m_nConsumed;
    return static_cast<int>(m_pFile->GetLength()) - GetPosition();
}
