// The three text encodings in which the installer reads and writes text files: their codes, their
// byte-order marks, and the detection of the encoding of a block of bytes.
#pragma once

#include <windows.h>

class CFile;

enum {
    TEXT_ENC_ANSI = 1,
    TEXT_ENC_UTF8 = 2,
    TEXT_ENC_UTF16LE = 4,
};

// Every explicit conversion to or from narrow text uses this code page, whatever the system's is.
const UINT ANSI_CODE_PAGE = 936;

// The mark's bytes for an encoding code, or null when it has none.
const BYTE* GetBomBytes(int code);
// 2 for UTF-16LE, 3 for UTF-8, 0 for any other code.
int GetBomLength(int code);
// Writes the mark of `code` at the file's position; raises CFileException as CFile::Write does.
// (Defined with the text-file functions, so that the encodings need no file code.)
void WriteBom(CFile& file, int code);

BOOL HasUtf16Bom(const BYTE* data, int length);
BOOL HasUtf8Bom(const BYTE* data, int length);
// TRUE when every one of the `count` bytes lies in 0x80-0xBF (so also for a count of 0).
BOOL AreContinuationBytes(const BYTE* data, int count);
// Encodes one UTF-16 unit on its own (a surrogate gives three bytes); returns the bytes written.
int EncodeUtf8Char(WCHAR unit, BYTE* out);
// TRUE for a UTF-8 mark, or for text of one- to three-byte sequences holding at least one multi-byte
// sequence; the verdict is final after 129 multi-byte sequences. `bomLength` (may be null) is set
// only when the mark is found.
BOOL IsUtf8Text(const BYTE* data, int length, int* bomLength);
// The encoding code of a block: marks first, then the UTF-8 test, then the system's statistical
// Unicode test, else ANSI. `bomLength` (may be null) receives the mark's length or 0.
int DetectTextEncoding(const BYTE* data, int length, int* bomLength);
