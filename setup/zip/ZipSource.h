// CZipSource: where the zip reader takes an archive's bytes from (a file or a memory block). Offsets
// are relative to the archive's start. A file source's operations may raise CFileException: only
// the minizip callbacks and the end-record search call them, and they catch it.
#pragma once

#include <windows.h>

class CZipSource {
public:
    virtual ~CZipSource() = default;
    // Bytes copied; fewer than asked at the end of the data, none beyond it.
    virtual int Read(void* dst, int count) = 0;
    virtual int Tell() = 0;
    virtual void Close() = 0;

    // Moves to offset from FILE_BEGIN, FILE_CURRENT or FILE_END; the new position, or −1 when the
    // source cannot move there. Both kinds of source follow one rule: any position from the start
    // up to INT_MAX, past the end of the data too, as a file allows (reads there give nothing).
    int Seek(long long offset, int origin);

    // A read that failed, as opposed to one that reached the end of the data.
    void MarkReadError() { m_bReadError = TRUE; }
    void ClearReadError() { m_bReadError = FALSE; }
    BOOL HasReadError() const { return m_bReadError; }

protected:
    // The size of the data.
    virtual long long Length() = 0;
    // Moves to a position that Seek has checked; FALSE when this source cannot move at all.
    virtual BOOL MoveTo(int position) = 0;

private:
    BOOL m_bReadError = FALSE;
};
