// The six conversions of a byte buffer's contents between UTF-16LE, UTF-8 and code page 936.
#include "stream/ByteBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes copies exactly GetLength bytes, so the terminating zeros past the length are not part of
// the comparison.
std::string Bytes(const CByteBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

std::string Utf16Bytes(const std::wstring& text)
{
    // This reinterprets the wide string's storage, which is UTF-16LE because wchar_t is two
    // little-endian bytes on Windows.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The contents are followed by at least `zeros` zero bytes.
void ExpectTerminated(const CByteBuffer& b, int zeros)
{
    // The capacity is asserted first so the loop below never reads past the buffer. Each
    // conversion here must leave at least four zero bytes after the contents.
    ASSERT_GE(b.GetCapacity(), b.GetLength() + zeros);
    for (int i = 0; i < zeros; ++i)
        EXPECT_EQ(0, b.GetData()[b.GetLength() + i]) << i;
}

// A buffer that already holds other bytes: every conversion replaces them.
void Prefill(CByteBuffer& b)
{
    // 25 is the literal's length without its terminator. Every conversion must therefore shrink or
    // replace these 25 bytes rather than append to them.
    b.Append("old contents that must go", 25);
}

} // namespace

// A null pointer is treated as empty text and still succeeds. Each UTF-16 unit is encoded on its
// own, so a surrogate pair yields two three-byte sequences, six bytes in all.
TEST(TextConversion, Utf8FromUtf16)
{
    struct Case { const wchar_t* text; std::string utf8; };
    const Case cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"reg.ini", "reg.ini"},
        {L"caf\u00e9 \u4e2d\u6587", "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87"},
        // A character outside the basic plane: each surrogate becomes a three-byte sequence.
        {L"\U0001F600", "\xed\xa0\xbd\xed\xb8\x80"},
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        Prefill(b);
        EXPECT_TRUE(b.SetUtf8FromUtf16(c.text));
        EXPECT_EQ(c.utf8, Bytes(b));
        ExpectTerminated(b, 4);
    }
}

// "Ansi" here is code page 936 regardless of the system's code page. A character absent from that
// code page becomes its default character.
TEST(TextConversion, AnsiFromUtf16IsCodePage936)
{
    struct Case { const wchar_t* text; std::string narrow; };
    const Case cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"Marn1,Tiravo", "Marn1,Tiravo"},
        {L"\u7248\u672c 2.1", "\xb0\xe6\xb1\xbe 2.1"},
        {L"\u0e01", "?"}, // the code page's default character
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        Prefill(b);
        EXPECT_TRUE(b.SetAnsiFromUtf16(c.text));
        EXPECT_EQ(c.narrow, Bytes(b));
        ExpectTerminated(b, 4);
    }
}

// The UTF-8 input is read up to its first zero byte, so "ab\0cd" gives only "ab".
TEST(TextConversion, Utf16FromUtf8)
{
    struct Case { const char* text; std::wstring wide; };
    const Case cases[] = {
        {nullptr, L""},
        {"", L""},
        {"abc", L"abc"},
        {"\xe4\xb8\xad\xe6\x96\x87", L"\u4e2d\u6587"},
        {"\xf0\x9f\x98\x80", L"\U0001F600"}, // the system's conversion joins four-byte sequences
        {"ab\0cd", L"ab"},
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        Prefill(b);
        EXPECT_TRUE(b.SetUtf16FromUtf8(c.text));
        EXPECT_EQ(Utf16Bytes(c.wide), Bytes(b));
        ExpectTerminated(b, 4);
    }
}

// A length of -1 reads up to the first zero byte, and 0 gives empty text. A positive length counts
// bytes and may include zeros: 2 of the 4 bytes give one character, and "a\0b" with length 3 keeps
// the zero as a character.
TEST(TextConversion, Utf16FromAnsiWithAndWithoutLength)
{
    struct Case { const char* text; int length; std::wstring wide; };
    const Case cases[] = {
        {nullptr, -1, L""},
        {"", -1, L""},
        {"abc", 0, L""},
        {"\xd6\xd0\xce\xc4", -1, L"\u4e2d\u6587"},
        {"\xd6\xd0\xce\xc4", 2, L"\u4e2d"},
        {"\xd6\xd0\xce\xc4", 4, L"\u4e2d\u6587"},
        {"a\0b", 3, std::wstring(L"a\0b", 3)},
        {"a\0b", -1, L"a"},
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        Prefill(b);
        EXPECT_TRUE(b.SetUtf16FromAnsi(c.text, c.length));
        EXPECT_EQ(Utf16Bytes(c.wide), Bytes(b)) << c.length;
        ExpectTerminated(b, 4);
    }
}

TEST(TextConversion, ThroughUtf16)
{
    CByteBuffer b;
    Prefill(b);
    // Mixed conversions go through UTF-16, and the buffer's earlier contents are still replaced.
    EXPECT_TRUE(b.SetAnsiFromUtf8("\xe7\x89\x88\xe6\x9c\xac v"));
    EXPECT_EQ("\xb0\xe6\xb1\xbe v", Bytes(b));
    ExpectTerminated(b, 4);

    EXPECT_TRUE(b.SetUtf8FromAnsi("\xb0\xe6\xb1\xbe v", -1));
    EXPECT_EQ("\xe7\x89\x88\xe6\x9c\xac v", Bytes(b));
    // The byte count limits the source, so 2 bytes give only the first character's three UTF-8
    // bytes.
    EXPECT_TRUE(b.SetUtf8FromAnsi("\xb0\xe6\xb1\xbe v", 2));
    EXPECT_EQ("\xe7\x89\x88", Bytes(b));
    ExpectTerminated(b, 4);

    // Empty input still succeeds and leaves the buffer empty.
    EXPECT_TRUE(b.SetAnsiFromUtf8(""));
    EXPECT_EQ("", Bytes(b));
}
