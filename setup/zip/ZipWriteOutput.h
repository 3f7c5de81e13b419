// CZipWriteOutput: where a created archive's bytes go (a file or a memory block). Positions are
// archive offsets, which the zip format keeps in 32 bits.
#pragma once

#include <windows.h>

class CZipWriteOutput {
public:
    virtual ~CZipWriteOutput() = default;
    // Writes all count bytes at the current position or none at all; a ZR_ code.
    virtual DWORD Write(const void* data, DWORD count) = 0;
    virtual DWORD GetPosition() const = 0;
    // Whether the position can be moved back (a local header rewritten, a failed item undone).
    virtual bool CanSeek() const = 0;
    virtual DWORD SeekTo(DWORD position) = 0;
    // Makes the current position the end of the archive; a ZR_ code.
    virtual DWORD Finish() = 0;
};
