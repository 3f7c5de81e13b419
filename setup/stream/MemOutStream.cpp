/*
 * Writes into its own growing byte buffer (the CByteBuffer base) at a position m_nPos, which can
 * sit anywhere from 0 to the length. Writes and moves that cannot get room leave the position
 * where it was and report nothing.
 */
#include "stream/MemOutStream.h"

#include <cstring>

BOOL CMemOutStream::IsOpen() const { return TRUE; }
BOOL CMemOutStream::IsFile() const { return FALSE; }
void CMemOutStream::Close() {}
int CMemOutStream::GetPosition() const { return m_nPos; }
BOOL CMemOutStream::Flush() { return TRUE; }

int CMemOutStream::Write(const void* src, int count)
{
    if (count <= 0 || !src)
        return m_nPos;
    // At the end, the position moves by however much Append actually added, so a short or failed
    // append does not move it past the data.
    if (m_nPos == m_nLength) {
        int before = m_nLength;
        Append(src, count);
        m_nPos += m_nLength - before;
        return m_nPos;
    }
    // Overwriting from inside the data may run past the end. Example: with length 10, position 4
    // and count 8, end is 12, so the length becomes 12. Computing in long long lets
    // IsLengthAllowed reject an end beyond int range.
    long long end = static_cast<long long>(m_nPos) + count;
    if (!IsLengthAllowed(end))
        return m_nPos;
    Reserve(static_cast<int>(end));
    if (!HasRoomFor(static_cast<int>(end)))
        return m_nPos;
    memcpy(m_pData + m_nPos, src, count);
    if (m_nLength < end)
        m_nLength = static_cast<int>(end);
    m_nPos = static_cast<int>(end);
    return m_nPos;
}

void CMemOutStream::PutByte(BYTE value)
{
    Write(&value, 1);
}

int CMemOutStream::Seek(int delta)
{
    long long target = static_cast<long long>(m_nPos) + delta;
    // A move before the start stops at 0. A move past the end grows the buffer to the target; a
    // target the buffer does not allow is passed on as -1, and when SetLength returns FALSE the
    // position stays.
    if (target < 0)
        target = 0;
    if (target > m_nLength && !SetLength(IsLengthAllowed(target) ? static_cast<int>(target) : -1))
        return m_nPos;
    m_nPos = static_cast<int>(target);
    return m_nPos;
}

void CMemOutStream::Free()
{
    CByteBuffer::Free();
    m_nPos = 0;
}

void CMemOutStream::Clear()
{
    CByteBuffer::Clear();
    m_nPos = 0;
}
