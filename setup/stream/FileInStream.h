// CFileInStream: the reading stream over a file, with a 2048-byte read-ahead for small reads (a read
// of a block or more with nothing buffered goes straight to the file). A file error while reading or
// moving is not caught here: the CFileException reaches the caller.
#pragma once

#include "stream/InStream.h"

class CFile;

class CFileInStream : public CInStream {
public:
    CFileInStream() = default;
    CFileInStream(const CFileInStream&) = delete;
    CFileInStream& operator=(const CFileInStream&) = delete;
    ~CFileInStream() override;

    BOOL IsOpen() const override;
    BOOL IsFile() const override;
    void Close() override;
    int GetPosition() const override;
    int Read(void* dst, int count) override;
    int ReadByte() override;
    WORD ReadRawWord() override;
    int Skip(int delta) override;
    int GetRemaining() const override;

    virtual CFile* GetFile() const;
    // Uses the file without owning it.
    virtual void Attach(CFile* file);
    // Wraps an open handle in a file that the stream owns (and closes); an invalid handle leaves the
    // stream closed.
    virtual void Open(HANDLE handle);

    static const int BUFFER_SIZE = 2048;

private:
    // TRUE when unread bytes are buffered, reading the next block when none are.
    BOOL Refill();
    // Copies up to `count` buffered bytes, refilling first when none are; returns how many.
    int CopyBuffered(BYTE* dst, int count);
    // Reads a block or more straight into the caller's memory (the read-ahead would only split it
    // into more system calls), leaving the read-ahead empty.
    int ReadDirect(BYTE* dst, int count);
    // Bytes the reader may still take: the limit's rest, or `count` when no limit is set.
    int WithinLimit(int count) const;
    void LetGo();

    BYTE m_buffer[BUFFER_SIZE];
    int m_nBufPos = 0;
    int m_nBufFill = 0;
    CFile* m_pFile = nullptr;
    BOOL m_bOwnsFile = FALSE;
};
