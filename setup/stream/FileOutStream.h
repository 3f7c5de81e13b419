// CFileOutStream: the writing stream over a file that it opens and owns, buffered in 2048-byte
// blocks. A write that does not fit the buffer goes straight to the file after the buffer.
// File errors never escape: each becomes the last-error text, and the stream remembers that it
// failed (HasFailed), so a caller can tell a complete file from a damaged one.
#pragma once

#include "stream/OutStream.h"

class CFile;

class CFileOutStream : public COutStream {
public:
    // Opens `path` for writing, exclusively: at its end with `append`, else created or truncated.
    // A null path or a failed open leaves a stream that is not open and has failed.
    CFileOutStream(const wchar_t* path, BOOL append);
    CFileOutStream(const CFileOutStream&) = delete;
    CFileOutStream& operator=(const CFileOutStream&) = delete;
    ~CFileOutStream() override;

    BOOL IsOpen() const override;
    BOOL IsFile() const override;
    void Close() override;
    int GetPosition() const override;
    int Seek(int delta) override;
    void PutByte(BYTE value) override;
    // Returns the new position.
    int Write(const void* src, int count) override;
    BOOL Flush() override;

    // TRUE once the file could not be opened or a write, flush, move or close of it failed.
    BOOL HasFailed() const;

    static const int BUFFER_SIZE = 2048;

private:
    // Writes to the file; a file error becomes the last-error text and the failed state.
    BOOL WriteToFile(const void* src, int count);
    void Open(const wchar_t* path, BOOL append);

    BYTE m_buffer[BUFFER_SIZE];
    int m_nPending = 0;
    CFile* m_pFile = nullptr;
    // Where the file's own position is; only this stream moves its file.
    ULONGLONG m_ullFilePos = 0;
    BOOL m_bOwnsFile = FALSE;
    BOOL m_bFailed = FALSE;
};
