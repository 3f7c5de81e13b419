// CByteBufferEx: the byte buffer with string appends, comparison, deletion, whole-file load and
// save, and in-place conversion of its contents between UTF-16LE, UTF-8 and narrow text.
#pragma once

#include "afx/AfxString.h"
#include "stream/ByteBuffer.h"

class CFile;

class CByteBufferEx : public CByteBuffer {
public:
    explicit CByteBufferEx(int initialSize = 0) : CByteBuffer(initialSize) {}

    virtual void AssignWide(const wchar_t* text);
    virtual void AssignString(const CString& text);
    // chars -1 means up to the terminating zero.
    virtual void AppendWide(const wchar_t* text, int chars = -1);
    virtual void AppendString(const CString& text);
    virtual void AppendBuffer(const CByteBuffer& other);
    virtual BOOL Equals(const CByteBuffer& other) const;
    // Frees the storage when more than `threshold` bytes are in use, else only empties the buffer.
    virtual void Reset(int threshold);
    virtual void AssignBuffer(const CByteBuffer& other);
    virtual void Delete(int pos, int count);
    // Appends the text as a tab-separated field, quoted when it has to be.
    virtual void AppendField(const wchar_t* text, int chars);
    // The contents as a zero-terminated UTF-16LE text; null while there is no storage.
    virtual const wchar_t* GetText();

    // The file operations give FALSE and the last-error text on failure, also when the memory for
    // the data cannot be had.
    virtual BOOL ReadFromFile(CFile& file, int count);
    virtual BOOL LoadFromFile(const wchar_t* path, int offset = 0, int count = -1);
    virtual BOOL LoadText(const wchar_t* path);
    virtual BOOL SaveToFile(const wchar_t* path, BOOL append);
    virtual BOOL WriteToFile(CFile& file);
    virtual BOOL SaveText(const wchar_t* path, int encoding, BOOL append);
    virtual BOOL WriteTextTo(CFile& file, int encoding, BOOL append);

    // In-place conversions of the contents; a source mark is dropped, the result has none. When the
    // memory for the result cannot be had, the contents stay as they were.
    virtual void Utf16ToAnsi();
    virtual void Utf16ToUtf8();
    virtual void Utf8ToUtf16();
    virtual void Utf8ToAnsi();
    virtual void AnsiToUtf16();
    virtual void AnsiToUtf8();
    // Detect the contents' encoding and convert to narrow (UTF-16LE) text.
    virtual void ToAnsi();
    virtual void ToUtf16();

private:
    // Makes sure four zero bytes follow the data; FALSE when the room for them cannot be had.
    BOOL EnsureTerminated();
    // Runs `convert` from the contents after a mark of `markLength` bytes into a temporary buffer and
    // takes the result over.
    template <typename Convert> void ConvertContents(int markLength, Convert convert);
};
