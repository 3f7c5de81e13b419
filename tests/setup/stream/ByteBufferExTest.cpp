// The extended byte buffer's string, comparison, deletion and in-place text conversion operations.
#include "stream/ByteBufferEx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Compares contents byte for byte, zeros included.
std::string Bytes(const CByteBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Replaces the contents with the string's bytes, so cases can be written as narrow strings.
void Fill(CByteBufferEx& b, const std::string& bytes)
{
    b.Assign(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

TEST(CByteBufferEx, StringAssignsAndAppends)
{
    CByteBufferEx b(1024);
    // A size of 1024 gives the same initial capacity as the base buffer.
    EXPECT_EQ(2056, b.GetCapacity());
    b.AssignWide(L"ab");
    // The count limits how many characters are taken: "cde" with 2 adds "cd". A null text or a
    // zero count adds nothing, so the result is "abcdfi".
    b.AppendWide(L"cde", 2);
    b.AppendWide(L"f");
    b.AppendWide(nullptr);
    b.AppendWide(L"gh", 0);
    b.AppendString(CString(L"i"));
    EXPECT_EQ(Utf16Bytes(L"abcdfi"), Bytes(b));
    b.AssignWide(nullptr); // a null text leaves the contents
    EXPECT_EQ(Utf16Bytes(L"abcdfi"), Bytes(b));
    b.AssignString(CString(L"xy"));
    EXPECT_EQ(Utf16Bytes(L"xy"), Bytes(b));
}

TEST(CByteBufferEx, BuffersAppendAndAssignTheirOwnBytes)
{
    CByteBufferEx b;
    Fill(b, std::string(3000, 'q'));
    // The 3000 bytes appended to themselves need storage for 6000, so the source lies in storage
    // that must grow. The doubled result shows that the copy still reads the right bytes.
    b.AppendBuffer(b);
    EXPECT_EQ(std::string(6000, 'q'), Bytes(b));
    // Assigning a buffer to itself keeps its contents.
    b.AssignBuffer(b);
    EXPECT_EQ(std::string(6000, 'q'), Bytes(b));
    CByteBufferEx other;
    other.AssignBuffer(b);
    EXPECT_TRUE(other.Equals(b));
    other.AppendBuffer(b);
    EXPECT_EQ(12000, other.GetLength());
}

TEST(CByteBufferEx, Equals)
{
    struct Case { std::string a; std::string b; BOOL equal; };
    const Case cases[] = {
        {"", "", TRUE}, {"abc", "abc", TRUE}, {"abc", "abd", FALSE}, {"abc", "ab", FALSE}, {"", "a", FALSE},
    };
    for (const Case& c : cases) {
        CByteBufferEx a, b;
        Fill(a, c.a);
        Fill(b, c.b);
        EXPECT_EQ(c.equal, a.Equals(b)) << c.a << "/" << c.b;
    }
    // A buffer with no storage equals one with storage but no bytes, because only the length and
    // the bytes are compared.
    CByteBufferEx none, empty(16);
    EXPECT_TRUE(none.Equals(empty));
}

TEST(CByteBufferEx, Delete)
{
    struct Case { int pos; int count; std::string after; };
    // A start out of range (-1, or 3 at the end) or a count of zero or less changes nothing. A
    // count that runs past the end stops there, so deleting 10 from position 1 leaves "A".
    const Case cases[] = {
        {1, 10, "A"}, {3, 1, "ABC"}, {0, 1, "BC"}, {1, 1, "AC"}, {-1, 1, "ABC"}, {0, 0, "ABC"}, {0, -2, "ABC"},
        {0, 3, ""},
    };
    for (const Case& c : cases) {
        CByteBufferEx b;
        Fill(b, "ABC");
        b.Delete(c.pos, c.count);
        EXPECT_EQ(c.after, Bytes(b)) << c.pos << "," << c.count;
        EXPECT_EQ(0, b.GetData()[b.GetLength()]); // terminated afterwards
    }
}

TEST(CByteBufferEx, ResetFreesOnlyLargeContents)
{
    CByteBufferEx big;
    Fill(big, std::string(20000, 'x'));
    // Storage holding 20000 bytes, past the 16384 given, is freed entirely. With 100 bytes the
    // storage stays and only the length drops to zero.
    big.Reset(16384);
    EXPECT_EQ(nullptr, big.GetData());
    EXPECT_EQ(0, big.GetCapacity());
    CByteBufferEx small;
    Fill(small, std::string(100, 'x'));
    int capacity = small.GetCapacity();
    small.Reset(16384);
    EXPECT_EQ(0, small.GetLength());
    EXPECT_EQ(capacity, small.GetCapacity());
}

TEST(CByteBufferEx, GetText)
{
    CByteBufferEx none;
    // With no storage GetText returns null. With storage but no bytes it returns an empty string.
    EXPECT_EQ(nullptr, none.GetText());
    CByteBufferEx empty(16);
    ASSERT_NE(nullptr, empty.GetText());
    EXPECT_STREQ(L"", empty.GetText());
    CByteBufferEx text;
    text.AssignWide(L"abc");
    EXPECT_STREQ(L"abc", text.GetText());

    // An adopted block with no spare bytes grows so that the text still ends.
    CByteBufferEx adopted;
    // The block holds "xy" as two UTF-16 units and has no room for a terminator. Once attached
    // with its full size as the length, GetText must grow the storage while the length stays 4.
    void* block = malloc(4);
    memcpy(block, L"xy", 4);
    adopted.Attach(block, static_cast<int>(_msize(block)));
    EXPECT_STREQ(L"xy", adopted.GetText());
    EXPECT_EQ(4, adopted.GetLength());
}

TEST(CByteBufferEx, AppendField)
{
    struct Case { const wchar_t* text; int chars; std::wstring appended; };
    // A field is quoted only when it holds a tab, a quote or a line break, and each quote inside
    // is doubled. Commas and semicolons pass unquoted. Only the first chars characters are looked
    // at, so "ab\tcd" with 2 stays plain.
    const Case cases[] = {
        {L"a\"b\t", 4, L"\"a\"\"b\t\""},
        {L"abc", 3, L"abc"},
        {L"abc", -1, L"abc"},
        {L"", 0, L""},
        {nullptr, 0, L""},
        {L"\"quoted", -1, L"\"\"\"quoted\""},
        {L"line\r\nbreak", -1, L"\"line\r\nbreak\""},
        {L"a,b;c", -1, L"a,b;c"},
        {L"ab\tcd", 2, L"ab"},   // only the first chars count
        {L"a\"\tcd", 3, L"\"a\"\"\t\""},
    };
    for (const Case& c : cases) {
        CByteBufferEx b;
        // The leading "<" shows that the field is appended after existing text rather than
        // replacing it.
        b.AssignWide(L"<");
        b.AppendField(c.text, c.chars);
        EXPECT_EQ(Utf16Bytes(L"<" + c.appended), Bytes(b)) << (c.text ? c.text : L"(null)");
    }
}

TEST(CByteBufferEx, ContentConversions)
{
    struct Case { const char* name; std::string before; void (CByteBufferEx::*convert)(); std::string after; };
    const std::string wide = Utf16Bytes(L"\u7248\u672c v");
    const std::string utf8 = "\xe7\x89\x88\xe6\x9c\xac v";
    const std::string narrow = "\xb0\xe6\xb1\xbe v";
    // Every conversion drops a byte-order mark on its input. The To functions detect the input's
    // form. A UTF-16 mark decides the form even when the bytes after it look like a UTF-8 mark, so
    // those five bytes pass unchanged. Unmarked text that reads as UTF-16 is left as it is by
    // ToUtf16.
    const Case cases[] = {
        {"UTF-16 to ANSI", wide, &CByteBufferEx::Utf16ToAnsi, narrow},
        {"UTF-16 with mark to ANSI", "\xff\xfe" + wide, &CByteBufferEx::Utf16ToAnsi, narrow},
        {"UTF-16 to UTF-8", "\xff\xfe" + wide, &CByteBufferEx::Utf16ToUtf8, utf8},
        {"UTF-8 to UTF-16", "\xef\xbb\xbf" + utf8, &CByteBufferEx::Utf8ToUtf16, wide},
        {"UTF-8 to ANSI", utf8, &CByteBufferEx::Utf8ToAnsi, narrow},
        {"ANSI to UTF-16", narrow, &CByteBufferEx::AnsiToUtf16, wide},
        {"ANSI to UTF-8", narrow, &CByteBufferEx::AnsiToUtf8, utf8},
        {"mark only", "\xef\xbb\xbf", &CByteBufferEx::Utf8ToUtf16, ""},
        {"empty", "", &CByteBufferEx::AnsiToUtf8, ""},
        {"ToAnsi of UTF-16 with mark", "\xff\xfe" + wide, &CByteBufferEx::ToAnsi, narrow},
        {"ToAnsi of UTF-8", utf8, &CByteBufferEx::ToAnsi, narrow},
        {"ToAnsi of narrow text", narrow, &CByteBufferEx::ToAnsi, narrow},
        {"ToUtf16 of UTF-16 with mark", "\xff\xfe" "\xd6\xd0\xef\xbb\xbf", &CByteBufferEx::ToUtf16, "\xd6\xd0\xef\xbb\xbf"},
        {"ToUtf16 of UTF-8 with mark", "\xef\xbb\xbf" + utf8, &CByteBufferEx::ToUtf16, wide},
        {"ToUtf16 of UTF-8", utf8, &CByteBufferEx::ToUtf16, wide},
        {"ToUtf16 of narrow text", narrow, &CByteBufferEx::ToUtf16, wide},
        {"ToUtf16 of UTF-16 without mark", Utf16Bytes(L"Marn1=Tiravo\r\n"), &CByteBufferEx::ToUtf16, Utf16Bytes(L"Marn1=Tiravo\r\n")},
    };
    for (const Case& c : cases) {
        CByteBufferEx b;
        Fill(b, c.before);
        (b.*c.convert)();
        EXPECT_EQ(c.after, Bytes(b)) << c.name;
        // A conversion of empty input may leave no storage, so the terminator is checked only when
        // there is data.
        if (b.GetData()) {
            EXPECT_EQ(0, b.GetData()[b.GetLength()]) << c.name;
        }
    }
}
