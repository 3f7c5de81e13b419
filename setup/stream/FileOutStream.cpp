/*
 * Writes a file through a 2048-byte buffer. Single bytes and small writes collect in the buffer,
 * which is written out when full, before a large write, before a move, on Close and on
 * destruction. m_ullFilePos tracks the file's own position, so the stream position is that value
 * plus the pending bytes and the file is never asked for it. Failures set m_bFailed and are not
 * thrown out to the caller.
 */
#include "stream/FileOutStream.h"

#include "afx/AfxFile.h"
#include "sys/FileUtil.h"
#include "sys/LastError.h"

#include <cstring>

CFileOutStream::CFileOutStream(const wchar_t* path, BOOL append)
{
    Open(path, append);
}

CFileOutStream::~CFileOutStream()
{
    Flush();
    if (m_bOwnsFile)
        delete m_pFile;
}

void CFileOutStream::Open(const wchar_t* path, BOOL append)
{
    // The stream counts as failed until the open fully succeeds, so every early return below
    // leaves it failed.
    m_bFailed = TRUE;
    if (!path)
        return;
    // Without modeCreate, an append opens only an existing file, so appending to a missing file
    // fails rather than creating it.
    UINT mode = append ? CFile::modeWrite : CFile::modeCreate | CFile::modeWrite;
    CFile* file = new CFile;
    if (!OpenFileChecked(*file, path, mode)) {
        delete file;
        return;
    }
    try {
        if (append)
            m_ullFilePos = file->SeekToEnd();
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        delete file;
        return;
    }
    m_pFile = file;
    m_bOwnsFile = TRUE;
    m_bFailed = FALSE;
}

BOOL CFileOutStream::IsOpen() const { return m_pFile != nullptr; }
BOOL CFileOutStream::IsFile() const { return TRUE; }
BOOL CFileOutStream::HasFailed() const { return m_bFailed; }

BOOL CFileOutStream::WriteToFile(const void* src, int count)
{
    if (!WriteFileChecked(*m_pFile, src, static_cast<UINT>(count))) {
        m_bFailed = TRUE;
        return FALSE;
    }
    m_ullFilePos += count;
    return TRUE;
}

BOOL CFileOutStream::Flush()
{
    if (m_nPending <= 0 || !m_pFile)
        return TRUE;
    int pending = m_nPending;
    // The pending count is zeroed before the write, so after a failed write those bytes are
    // dropped and not retried by every later flush.
    m_nPending = 0;
    return WriteToFile(m_buffer, pending);
}

void CFileOutStream::PutByte(BYTE value)
{
    if (!m_pFile)
        return;
    // A full buffer is flushed first, and even a failed flush empties it, so the byte always has
    // room.
    if (m_nPending >= BUFFER_SIZE)
        Flush();
    m_buffer[m_nPending++] = value;
}

int CFileOutStream::Write(const void* src, int count)
{
    if (!m_pFile || count <= 0 || !src)
        return GetPosition();
    // Example: with 2000 bytes pending, a write of 48 reaches 2048, which is not below the size,
    // so the 2000 are flushed and the 48 go straight to the file. If that flush fails, the new
    // bytes are not written.
    if (m_nPending + count < BUFFER_SIZE) {
        memcpy(m_buffer + m_nPending, src, count);
        m_nPending += count;
    } else if (Flush()) {
        WriteToFile(src, count);
    }
    return GetPosition();
}

int CFileOutStream::GetPosition() const
{
    if (!m_pFile)
        return 0;
    return static_cast<int>(m_ullFilePos + m_nPending);
}

int CFileOutStream::Seek(int delta)
{
    if (!m_pFile)
        return 0;
    // Pending bytes are flushed first, so that the delta counts from the logical position and not
    // from the file's own position.
    Flush();
    try {
        m_ullFilePos = m_pFile->Seek(delta, CFile::current);
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        m_bFailed = TRUE;
    }
    return GetPosition();
}

void CFileOutStream::Close()
{
    if (!m_pFile)
        return;
    Flush();
    // A failed close still releases the file and resets the state; only m_bFailed records the
    // failure.
    if (!CloseChecked(*m_pFile))
        m_bFailed = TRUE;
    if (m_bOwnsFile)
        delete m_pFile;
    m_pFile = nullptr;
    m_bOwnsFile = FALSE;
    m_nPending = 0;
    m_ullFilePos = 0;
}
