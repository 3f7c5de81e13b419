/*
 * These functions recognise the UTF-16LE and UTF-8 byte-order marks, encode single UTF-16 units as
 * UTF-8, and judge a block's encoding. DetectTextEncoding checks in a fixed order: the UTF-16
 * mark, then the UTF-8 mark, then a structural UTF-8 scan, then the system's IsTextUnicode
 * heuristic, and otherwise falls back to ANSI. A mark found along the way has its length reported
 * through an optional out-parameter, so that callers can skip it.
 */
#include "text/TextEncoding.h"

namespace {

const BYTE UTF8_BOM[] = {0xEF, 0xBB, 0xBF};
const BYTE UTF16LE_BOM[] = {0xFF, 0xFE};

// The number of multi-byte sequences after which a block counts as UTF-8 without further looking.
const int UTF8_SEQUENCES_DECISIVE = 129;

// The length of the sequence that `lead` starts (1 to 3), or 0 for a byte that starts none.
int SequenceLength(BYTE lead)
{
    if (lead < 0x80)
        return 1;
    // For example, 0xC3 gives 2 and 0xE4 gives 3, while 0xF0 and above and bare continuation bytes
    // 0x80-0xBF give 0, so four-byte sequences make a block fail the UTF-8 test.
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    return 0;
}

void StoreBomLength(int* bomLength, int value)
{
    if (bomLength)
        *bomLength = value;
}

BOOL IsStatisticallyUnicode(const BYTE* data, int length)
{
    // These masks are passed to IsTextUnicode, which also rewrites the variable with the results
    // of its tests.
    int tests = IS_TEXT_UNICODE_UNICODE_MASK | IS_TEXT_UNICODE_REVERSE_MASK |
                IS_TEXT_UNICODE_NOT_UNICODE_MASK | IS_TEXT_UNICODE_NOT_ASCII_MASK;
    return IsTextUnicode(data, length, &tests);
}

} // namespace

const BYTE* GetBomBytes(int code)
{
    if (code == TEXT_ENC_UTF16LE)
        return UTF16LE_BOM;
    if (code == TEXT_ENC_UTF8)
        return UTF8_BOM;
    return nullptr;
}

int GetBomLength(int code)
{
    if (code == TEXT_ENC_UTF16LE)
        return sizeof UTF16LE_BOM;
    if (code == TEXT_ENC_UTF8)
        return sizeof UTF8_BOM;
    return 0;
}

BOOL HasUtf16Bom(const BYTE* data, int length)
{
    return data && length >= 2 && data[0] == 0xFF && data[1] == 0xFE;
}

BOOL HasUtf8Bom(const BYTE* data, int length)
{
    return data && length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

BOOL AreContinuationBytes(const BYTE* data, int count)
{
    for (int i = 0; i < count; ++i) {
        if (data[i] < 0x80 || data[i] > 0xBF)
            return FALSE;
    }
    return TRUE;
}

int EncodeUtf8Char(WCHAR unit, BYTE* out)
{
    if (unit < 0x80) {
        out[0] = static_cast<BYTE>(unit);
        return 1;
    }
    if (unit < 0x800) {
        // For example, U+00E9 becomes 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
        out[0] = static_cast<BYTE>(0xC0 | (unit >> 6));
        out[1] = static_cast<BYTE>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<BYTE>(0xE0 | (unit >> 12));
    out[1] = static_cast<BYTE>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<BYTE>(0x80 | (unit & 0x3F));
    return 3;
}

BOOL IsUtf8Text(const BYTE* data, int length, int* bomLength)
{
    if (HasUtf8Bom(data, length)) {
        StoreBomLength(bomLength, 3);
        return TRUE;
    }
    int sequences = 0;
    for (int pos = 0; pos < length;) {
        // A zero byte rules out UTF-8, so UTF-16 text, which holds zero high bytes, is never taken
        // for UTF-8.
        if (data[pos] == 0)
            return FALSE;
        int size = SequenceLength(data[pos]);
        if (size == 0 || pos + size > length || !AreContinuationBytes(data + pos + 1, size - 1))
            return FALSE;
        pos += size;
        if (size > 1 && ++sequences == UTF8_SEQUENCES_DECISIVE)
            return TRUE;
    }
    // Pure ASCII has no multi-byte sequence and gives FALSE, so DetectTextEncoding passes it on to
    // the Unicode test and then to ANSI.
    return sequences > 0;
}

int DetectTextEncoding(const BYTE* data, int length, int* bomLength)
{
    StoreBomLength(bomLength, 0);
    if (HasUtf16Bom(data, length)) {
        StoreBomLength(bomLength, 2);
        return TEXT_ENC_UTF16LE;
    }
    if (HasUtf8Bom(data, length)) {
        StoreBomLength(bomLength, 3);
        return TEXT_ENC_UTF8;
    }
    if (length <= 0 || !data)
        return TEXT_ENC_ANSI;
    // No out-parameter is passed because both marks have already been ruled out above.
    if (IsUtf8Text(data, length, nullptr))
        return TEXT_ENC_UTF8;
    if (IsStatisticallyUnicode(data, length))
        return TEXT_ENC_UTF16LE;
    return TEXT_ENC_ANSI;
}
