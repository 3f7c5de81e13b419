// CZipSource: where the zip reader takes an archive's bytes from (a file or a memory block). Offsets
// are relative to the archive's start. A file source's operations may raise CFileException: only
// the minizip callbacks call them, and they catch it.
#pragma once

#include <windows.h>

class CZipSource {
public:
    virtual ~CZipSource() = default;
    // Bytes copied; fewer than asked at the end of the data.
    virtual int Read(void* dst, int count) = 0;
    // Moves to offset from FILE_BEGIN, FILE_CURRENT or FILE_END; the new position, or −1 when the
    // source cannot move there.
    virtual int Seek(long long offset, int origin) = 0;
    virtual int Tell() = 0;
    virtual void Close() = 0;

    // A read that failed, as opposed to one that reached the end of the data.
    void MarkReadError() { m_bReadError = TRUE; }
    void ClearReadError() { m_bReadError = FALSE; }
    BOOL HasReadError() const { return m_bReadError; }

private:
    BOOL m_bReadError = FALSE;
};
