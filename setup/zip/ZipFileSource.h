// CZipFileSource: an archive read from a file through a CFileInStream (2048-byte read-ahead). The
// stream owns its handle: a file-name source opens the file itself; a caller's handle is
// duplicated first, so that closing the archive leaves the caller's handle open.
#pragma once

#include "zip/ZipSource.h"

class CFileInStream;

class CZipFileSource : public CZipSource {
public:
    // Takes the stream, open over the archive's file; the archive starts at `start`.
    CZipFileSource(CFileInStream* stream, int start, BOOL canSeek);
    ~CZipFileSource() override;
    CZipFileSource(const CZipFileSource&) = delete;
    CZipFileSource& operator=(const CZipFileSource&) = delete;

    // ZR_NOFILE when the file cannot be opened for reading.
    static DWORD FromPath(const wchar_t* path, CZipSource** source);
    // The archive starts at the handle's current position. ZR_NODUPH when the handle cannot be
    // duplicated, ZR_SEEK when it cannot report its position.
    static DWORD FromHandle(HANDLE handle, CZipSource** source);

    int Read(void* dst, int count) override;
    int Tell() override;
    void Close() override;

protected:
    long long Length() override;
    BOOL MoveTo(int position) override;

private:
    CFileInStream* m_pStream;
    int m_nStart;
    BOOL m_bCanSeek;
};
