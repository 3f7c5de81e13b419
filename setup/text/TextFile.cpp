/*
 * This file turns whole files into UTF-16 CStrings and writes CStrings back in a chosen encoding.
 * ReadTextFile reads the raw block through ReadWholeFile and lets DetectTextEncoding choose how
 * DecodeBlock converts it. It sets the output only after full success. WriteTextFile opens or
 * creates the file and hands it to WriteTextToOpenFile, which converts the text when needed, adds
 * a mark at position 0 and writes the bytes. Any failure is recorded in the last-error text.
 */
#include "text/TextFile.h"

#include "afx/AfxFile.h"
#include "stream/ByteBuffer.h"
#include "sys/FileMessages.h"
#include "sys/FileUtil.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"
#include "text/TextEncoding.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace {

struct FreeBlock {
    void operator()(BYTE* block) const { free(block); }
};

// The text of a block that ends in four zero bytes, in its detected encoding; FALSE when the
// memory for the text cannot be had.
BOOL DecodeBlock(CString& text, const BYTE* block, int length)
{
    int mark = 0;
    switch (DetectTextEncoding(block, length, &mark)) {
    case TEXT_ENC_UTF16LE:
        // The UTF-16 text runs after the mark up to its first zero unit, which the block's
        // trailing zero bytes supply at the latest.
        text = reinterpret_cast<const wchar_t*>(block + mark);
        return TRUE;
    case TEXT_ENC_UTF8: {
        CByteBuffer wide;
        if (!wide.SetUtf16FromUtf8(reinterpret_cast<const char*>(block + mark)))
            return FALSE;
        text = CString(reinterpret_cast<const wchar_t*>(wide.GetData()), wide.GetLength() / 2);
        return TRUE;
    }
    default:
        // The mark is always 0 here, because ANSI is chosen only when no mark was found.
        text = reinterpret_cast<const char*>(block);
        return TRUE;
    }
}

// The narrow or UTF-8 bytes of the text; FALSE when memory is short.
BOOL EncodeText(const CString& text, int code, CByteBuffer& out)
{
    if (code == TEXT_ENC_ANSI)
        return out.SetAnsiFromUtf16(text);
    return out.SetUtf8FromUtf16(text);
}

} // namespace

void WriteBom(CFile& file, int code)
{
    if (GetBomLength(code) > 0)
        file.Write(GetBomBytes(code), GetBomLength(code));
}

BOOL ReadTextFile(CString& out, LPCTSTR path)
{
    BYTE* data = nullptr;
    int length = 0;
    if (!ReadWholeFile(data, path, length))
        return FALSE;
    // The unique_ptr returns the block through free on every path out of this function.
    std::unique_ptr<BYTE, FreeBlock> block(data);
    CString text;
    BOOL decoded = FALSE;
    // A bad_alloc while the CString grows is reported the same way as a failed conversion, as out
    // of memory.
    try {
        decoded = DecodeBlock(text, block.get(), length);
    } catch (const std::bad_alloc&) {
        decoded = FALSE;
    }
    if (!decoded) {
        SetLastErrorFormat(OUT_OF_MEMORY_FORMAT, path);
        return FALSE;
    }
    out = std::move(text);
    return TRUE;
}

BOOL WriteTextToOpenFile(const CString& text, CFile& file, int code, BOOL append)
{
    if (text.IsEmpty())
        return TRUE;
    CByteBuffer encoded;
    const void* bytes = text.GetString();
    // UTF-16LE is written straight from the CString's own buffer, at two bytes per unit, with no
    // conversion.
    int count = text.GetLength() * 2;
    if (code != TEXT_ENC_UTF16LE) {
        if (!EncodeText(text, code, encoded)) {
            SetLastErrorFormat(OUT_OF_MEMORY_FORMAT, (LPCTSTR)file.GetFilePath());
            return FALSE;
        }
        bytes = encoded.GetData();
        count = encoded.GetLength();
    }
    try {
        // Without append the position is taken as 0, so the mark goes at the file's current
        // position. A file with content that is appended to gets no mark, and ANSI never gets one.
        ULONGLONG position = append ? file.SeekToEnd() : 0;
        if (code != TEXT_ENC_ANSI && position == 0)
            WriteBom(file, code);
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    return WriteFileChecked(file, bytes, static_cast<UINT>(count));
}

BOOL WriteTextFile(const CString& text, LPCTSTR path, int code, BOOL append)
{
    // Only appending to a file that already exists keeps its content; any other case creates or
    // truncates the file. An empty text then leaves an empty file without a mark.
    UINT mode = append && IsExistingFile(path) ? CFile::modeWrite : CFile::modeCreate | CFile::modeWrite;
    CFile file;
    if (!OpenFileChecked(file, path, mode))
        return FALSE;
    BOOL written = WriteTextToOpenFile(text, file, code, append);
    if (!written) {
        // Abort closes the handle without raising, and the last-error text still holds the write's
        // reason.
        file.Abort();
        return FALSE;
    }
    return CloseChecked(file);
}
