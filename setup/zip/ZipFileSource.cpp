/*
 * Reads an archive from a file handle through a CFileInStream, counting positions from where the
 * archive starts in the file. FromPath opens the file itself and starts at offset zero, while
 * FromHandle duplicates the caller's handle and starts at its current position. Tell, MoveTo and
 * Length all shift by that start (m_nStart). Seeking is allowed only when the start position could
 * be read, and every move goes through the stream's Skip.
 */
#include "zip/ZipFileSource.h"

#include <climits>

#include "afx/AfxFile.h"
#include "stream/FileInStream.h"
#include "zip/ZipResult.h"

namespace {

// The handle's position, or −1 when it has none (a pipe) or lies beyond what a stream addresses.
int PositionOf(HANDLE handle)
{
    LONG high = 0;
    // INVALID_SET_FILE_POINTER is also a valid low word, so only an error set by this call tells a
    // real failure apart.
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(handle, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    // Stream positions are int, so a position of 2 GiB or more (high word set, or low above
    // INT_MAX) is refused.
    if (high != 0 || low > INT_MAX)
        return -1;
    return static_cast<int>(low);
}

CZipSource* WrapHandle(HANDLE handle, int start, BOOL canSeek)
{
    CFileInStream* stream = new CFileInStream();
    stream->Open(handle);
    return new CZipFileSource(stream, start, canSeek);
}

} // namespace

CZipFileSource::CZipFileSource(CFileInStream* stream, int start, BOOL canSeek)
    : m_pStream(stream), m_nStart(start), m_bCanSeek(canSeek)
{
}

CZipFileSource::~CZipFileSource()
{
    delete m_pStream;
}

DWORD CZipFileSource::FromPath(const wchar_t* path, CZipSource** source)
{
    *source = nullptr;
    if (!path)
        return ZR_NOFILE;
    HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ZR_NOFILE;
    *source = WrapHandle(handle, 0, PositionOf(handle) >= 0);
    return ZR_OK;
}

DWORD CZipFileSource::FromHandle(HANDLE handle, CZipSource** source)
{
    *source = nullptr;
    // The caller's position becomes the archive's start: a handle standing at 4096 gives m_nStart
    // 4096, so archive offset 0 is file byte 4096.
    int start = PositionOf(handle);
    if (start < 0)
        return ZR_SEEK;
    HANDLE copy = nullptr;
    HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, handle, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return ZR_NODUPH;
    *source = WrapHandle(copy, start, TRUE);
    return ZR_OK;
}

int CZipFileSource::Read(void* dst, int count)
{
    if (count <= 0)
        return 0;
    int n = m_pStream->Read(dst, count);
    // A failed stream read is reported as no bytes.
    return n < 0 ? 0 : n;
}

long long CZipFileSource::Length()
{
    // Bytes before the archive's start are not counted as part of it.
    return static_cast<long long>(m_pStream->GetFile()->GetLength()) - m_nStart;
}

BOOL CZipFileSource::MoveTo(int position)
{
    // Adding in long long keeps start plus position from overflowing before it is compared with
    // INT_MAX.
    long long target = static_cast<long long>(m_nStart) + position;
    if (!m_bCanSeek || target > INT_MAX)
        return FALSE;
    // Moving empties the read-ahead: minizip asks for the current position before most reads.
    int current = m_pStream->GetPosition();
    // Skip moves relative to the current place: target 5000 from 3000 skips 2000. Skipping only on
    // a real change keeps the buffered bytes for the frequent request to stay put.
    if (target != current)
        m_pStream->Skip(static_cast<int>(target - current));
    return TRUE;
}

int CZipFileSource::Tell()
{
    // Tell reports positions relative to the archive's start.
    return m_pStream->GetPosition() - m_nStart;
}

void CZipFileSource::Close()
{
    m_pStream->Close();
}
