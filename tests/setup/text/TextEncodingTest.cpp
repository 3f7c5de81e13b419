// Encoding codes, byte-order marks, UTF-8 encoding of single units and the detection of a block's
// encoding (the statistical Unicode test included: it is the system's own).
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes and Length hand a std::string's data and size to the C-style encoding functions, so
// strings with embedded zeros keep their full length.
const BYTE* Bytes(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}

int Length(const std::string& s)
{
    return static_cast<int>(s.size());
}

std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// n two-byte sequences (U+00E9) between ASCII letters.
std::string Sequences(int n)
{
    // Each repetition adds three bytes. For example, Sequences(129) is 387 bytes holding 129
    // two-byte sequences.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "a\xc3\xa9";
    return s;
}

} // namespace

// GetBomLength and GetBomBytes agree for every code. Only the UTF-8 and UTF-16LE codes have marks;
// ANSI and unknown codes such as 0, 3, 5 and -1 give length 0 and a null pointer.
TEST(TextEncoding, MarksOfEachCode)
{
    struct Case { int code; std::string mark; };
    const Case cases[] = {
        {TEXT_ENC_ANSI, ""}, {TEXT_ENC_UTF8, "\xef\xbb\xbf"}, {TEXT_ENC_UTF16LE, "\xff\xfe"},
        {0, ""}, {3, ""}, {5, ""}, {-1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Length(c.mark), GetBomLength(c.code)) << c.code;
        const BYTE* mark = GetBomBytes(c.code);
        if (c.mark.empty())
            EXPECT_EQ(nullptr, mark) << c.code;
        else
            EXPECT_EQ(c.mark, std::string(reinterpret_cast<const char*>(mark), c.mark.size())) << c.code;
    }
    EXPECT_EQ(936u, ANSI_CODE_PAGE);
}

// The mark tests need the whole mark at the start: one byte of the UTF-16 mark or two of the UTF-8
// mark is not enough. The reversed order FE FF is not taken as a mark. A null pointer gives FALSE
// whatever length is passed.
TEST(TextEncoding, MarkTests)
{
    struct Case { std::string bytes; BOOL utf16; BOOL utf8; };
    const Case cases[] = {
        {"", FALSE, FALSE},
        {"\xff", FALSE, FALSE},
        {"\xff\xfe", TRUE, FALSE},
        {"\xfe\xff", FALSE, FALSE},
        {"\xef\xbb", FALSE, FALSE},
        {"\xef\xbb\xbf", FALSE, TRUE},
        {"\xef\xbb\xbf" "abc", FALSE, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.utf16, HasUtf16Bom(Bytes(c.bytes), Length(c.bytes))) << c.bytes;
        EXPECT_EQ(c.utf8, HasUtf8Bom(Bytes(c.bytes), Length(c.bytes))) << c.bytes;
    }
    EXPECT_FALSE(HasUtf16Bom(nullptr, 2));
    EXPECT_FALSE(HasUtf8Bom(nullptr, 3));
}

// AreContinuationBytes is TRUE only when every byte lies in 80..BF, so an empty range is TRUE. One
// byte outside the range, as in "\x80\x41", makes it FALSE.
TEST(TextEncoding, ContinuationBytes)
{
    struct Case { std::string bytes; BOOL expected; };
    const Case cases[] = {
        {"", TRUE}, {"\x80", TRUE}, {"\xbf\x80", TRUE}, {"\x7f", FALSE}, {"\xc0", FALSE}, {"\x80\x41", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, AreContinuationBytes(Bytes(c.bytes), Length(c.bytes))) << c.bytes;
}

// EncodeUtf8Char returns how many bytes it wrote, 1 to 3 for one 16-bit unit. The length changes
// at the 7F/80 and 7FF/800 boundaries; out has room for four bytes.
TEST(TextEncoding, EncodeUtf8CharCodesEachUnitAlone)
{
    struct Case { WCHAR unit; std::string bytes; };
    const Case cases[] = {
        {0x0041, "A"},
        {0x007F, "\x7f"},
        {0x0080, "\xc2\x80"},
        {0x07FF, "\xdf\xbf"},
        {0x0800, "\xe0\xa0\x80"},
        {0x4E2D, "\xe4\xb8\xad"},
        {0xD83D, "\xed\xa0\xbd"}, // a high surrogate is encoded like any other unit
        {0xFFFF, "\xef\xbf\xbf"},
    };
    for (const Case& c : cases) {
        BYTE out[4] = {};
        int n = EncodeUtf8Char(c.unit, out);
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<const char*>(out), n)) << c.unit;
    }
}

// A mark decides TRUE without looking at the rest. Otherwise, per these cases, enough valid
// multibyte sequences before any fault make the block UTF-8. Sequences(129) plus an invalid byte
// (388 bytes) passes, while 128 sequences plus the same byte fails. A fault before any sequence, a
// cut sequence, a four-byte sequence or an F8 lead byte fails. Pure 7-bit text is not UTF-8.
TEST(TextEncoding, Utf8Test)
{
    struct Case { const char* name; std::string bytes; BOOL expected; };
    const Case cases[] = {
        {"empty", "", FALSE},
        {"pure 7-bit", "plain text\r\n", FALSE},
        {"two-byte sequence", "caf\xc3\xa9", TRUE},
        {"three-byte sequence", "\xe4\xb8\xad", TRUE},
        {"zero byte", std::string("\xc3\xa9\0x", 4), FALSE},
        {"sequence cut by the end", "ab\xe4\xb8", FALSE},
        {"bad continuation", "\xc3\x41", FALSE},
        {"stray continuation", "a\x80", FALSE},
        {"four-byte sequence", "\xf0\x9f\x98\x80", FALSE},
        {"lead byte F8", "\xf8", FALSE},
        {"129 sequences, then an invalid byte", Sequences(129) + "\xff", TRUE},
        {"128 sequences, then an invalid byte", Sequences(128) + "\xff", FALSE},
        {"invalid byte first, then 200 sequences", "\xff" + Sequences(200), FALSE},
        {"a zero byte after the 129th sequence", Sequences(129) + std::string("\0", 1), TRUE},
        {"mark, then anything", "\xef\xbb\xbf\xff\0", TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsUtf8Text(Bytes(c.bytes), Length(c.bytes), nullptr)) << c.name;
}

// The mark length is written only when a UTF-8 mark is found; otherwise the variable keeps its
// earlier value. Callers must therefore initialise it themselves.
TEST(TextEncoding, Utf8TestReportsOnlyAMark)
{
    int mark = 7;
    EXPECT_TRUE(IsUtf8Text(Bytes("\xef\xbb\xbf" "a"), 4, &mark));
    EXPECT_EQ(3, mark);
    mark = 7;
    EXPECT_TRUE(IsUtf8Text(Bytes("\xc3\xa9"), 2, &mark));
    EXPECT_EQ(7, mark);
}

// The mark is preset to 9 to show DetectTextEncoding always writes it, with 0 meaning no mark;
// nullptr for the mark is also accepted. Marks are checked first, so a UTF-16 mark wins even over
// UTF-8 bytes. Then comes the UTF-8 test, then the system's Unicode test, and anything else is
// ANSI.
TEST(TextEncoding, Detection)
{
    struct Case { const char* name; std::string bytes; int code; int mark; };
    const Case cases[] = {
        {"empty", "", TEXT_ENC_ANSI, 0},
        {"7-bit text", "[Release]\r\nMarn1=1.0\r\n", TEXT_ENC_ANSI, 0},
        {"UTF-16 mark, whatever follows", "\xff\xfe\xc3\xa9\xef\xbb\xbf", TEXT_ENC_UTF16LE, 2},
        {"UTF-16 mark alone", "\xff\xfe", TEXT_ENC_UTF16LE, 2},
        {"UTF-8 mark, whatever follows", "\xef\xbb\xbf\xff\xfe\0", TEXT_ENC_UTF8, 3},
        {"UTF-8 without mark", "\xe4\xb8\xad\xe6\x96\x87 text", TEXT_ENC_UTF8, 0},
        {"UTF-16 without mark", Utf16Bytes(L"[Release]\r\nMarn1=Tiravo\r\n"), TEXT_ENC_UTF16LE, 0},
        {"UTF-16 Chinese without mark", Utf16Bytes(L"Marn1=\u7248\u672c \u4e2d\u6587\r\n"), TEXT_ENC_UTF16LE, 0},
        // An odd length is never UTF-16 for the statistical test.
        {"four-byte sequence", "smile \xf0\x9f\x98\x80!", TEXT_ENC_ANSI, 0},
        {"code page 936 text", "\xd6\xd0\xce\xc4 ok", TEXT_ENC_ANSI, 0},
        {"invalid byte before the 129th sequence", Sequences(10) + "\xff" + Sequences(200) + "x", TEXT_ENC_ANSI, 0},
    };
    for (const Case& c : cases) {
        int mark = 9;
        EXPECT_EQ(c.code, DetectTextEncoding(Bytes(c.bytes), Length(c.bytes), &mark)) << c.name;
        EXPECT_EQ(c.mark, mark) << c.name;
        EXPECT_EQ(c.code, DetectTextEncoding(Bytes(c.bytes), Length(c.bytes), nullptr)) << c.name;
    }
}

// The expected code follows IsTextUnicode's own verdict on each block, not a fixed answer. The
// assert first confirms each block fails the UTF-8 test, so detection really reaches the system's
// test.
TEST(TextEncoding, DetectionAsksTheSystemsUnicodeTestWithAllItsTests)
{
    // Blocks that are not UTF-8 go to the system's test; its verdict is taken as it is.
    const std::string blocks[] = {
        Utf16Bytes(L"abc"), Utf16Bytes(L"\u4e2d"), std::string("\x41\x00\x0d\x0a", 4), "\xd6\xd0\xce\xc4",
        Utf16Bytes(L"x\u0000y"), std::string("\xff\xff\x41\x00", 4),
    };
    for (const std::string& block : blocks) {
        // IsTextUnicode reads and rewrites this mask, so it is rebuilt for every block.
        int tests = IS_TEXT_UNICODE_UNICODE_MASK | IS_TEXT_UNICODE_REVERSE_MASK | IS_TEXT_UNICODE_NOT_UNICODE_MASK |
                    IS_TEXT_UNICODE_NOT_ASCII_MASK;
        BOOL unicode = IsTextUnicode(block.data(), Length(block), &tests);
        ASSERT_FALSE(IsUtf8Text(Bytes(block), Length(block), nullptr));
        EXPECT_EQ(unicode ? TEXT_ENC_UTF16LE : TEXT_ENC_ANSI, DetectTextEncoding(Bytes(block), Length(block), nullptr));
    }
}
