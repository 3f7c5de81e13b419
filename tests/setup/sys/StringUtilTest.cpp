/*
 * Table-driven checks of the string helpers: text search with and without case, finding an array
 * element ignoring case, trimming a set of characters, deciding on and applying field quoting, and
 * turning every line break into CR LF. Each table row holds an input and its expected result, and
 * one loop runs every row, tagging a failure with the row's index. Normalized copies a wide string
 * into a CByteBuffer, normalizes it in place and reads it back as characters.
 */
#include "sys/StringUtil.h"

#include "afx/AfxArray.h"
#include "stream/ByteBuffer.h"

#include "SysTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A length of -1 means the whole null-terminated string, and expected is the index of the first
// match or -1.
struct FindTextCase {
    const wchar_t* text;
    const wchar_t* pattern;
    int textLength;
    int patternLength;
    BOOL matchCase;
    int expected;
};

// For example, {L"abcd", L"cdXX", 4, 2} searches for "cd" in all of "abcd" and finds it at 2,
// while a text length of 3 cuts the text to "abc", so the same "cd" is not found.
const FindTextCase kFindTextCases[] = {
    {L"wxy", L"XY", -1, -1, FALSE, 1},
    {L"WXY", L"xy", -1, -1, FALSE, 1},
    {L"wxy", L"XY", -1, -1, TRUE, -1},
    {L"WXY", L"xy", -1, -1, TRUE, -1},
    {L"abcabc", L"bc", -1, -1, TRUE, 1},
    {L"abcabc", L"bc", 6, 2, TRUE, 1},
    {L"abcabc", L"ca", -1, -1, TRUE, 2},
    {L"abc", L"abc", -1, -1, TRUE, 0},
    {L"abc", L"abcd", -1, -1, TRUE, -1},
    {L"abc", L"", -1, -1, TRUE, -1},
    {L"", L"a", -1, -1, TRUE, -1},
    {L"abc", L"a", 0, 1, TRUE, -1},
    {L"abc", L"a", 3, 0, TRUE, -1},
    // Only the searched part of the text counts.
    {L"abcd", L"cd", 3, 2, TRUE, -1},
    {L"abcd", L"cdXX", 4, 2, TRUE, 2},
    // A negative length other than -1 finds nothing.
    {L"abc", L"a", -2, 1, TRUE, -1},
    {L"abc", L"a", 3, -5, FALSE, -1},
    // The pattern folds fully, the text only in ASCII: a capital A-grave in the text never matches.
    {L"x\u00C0y", L"\u00E0", -1, -1, FALSE, -1},
    {L"x\u00E0y", L"\u00C0", -1, -1, FALSE, 1},
    {L"x\u00C0y", L"\u00C0", -1, -1, FALSE, -1},
    {L"x\u00C0y", L"\u00C0", -1, -1, TRUE, 1},
};

TEST(FindText, FindsTheFirstMatchWithTheCaseRules)
{
    // The row index is the pointer difference from the start of the table, so the message never
    // has to print wide text.
    for (const FindTextCase& c : kFindTextCases)
        EXPECT_EQ(c.expected, FindText(c.text, c.pattern, c.textLength, c.patternLength, c.matchCase))
            << "text " << std::wstring(c.text).size() << " chars, pattern index " << (&c - kFindTextCases);
}

TEST(FindText, NullTextOrPatternFindsNothing)
{
    EXPECT_EQ(-1, FindText(nullptr, L"a", -1, -1, TRUE));
    EXPECT_EQ(-1, FindText(L"a", nullptr, -1, -1, FALSE));
}

TEST(FindStringNoCase, FindsTheFirstElementEqualIgnoringCase)
{
    // The empty strings at 1 and 4 and "Alpha" and "ALPHA" at 0 and 3 make the start index decide
    // which duplicate is found.
    CStringArray array;
    for (const wchar_t* s : {L"Alpha", L"", L"beta", L"ALPHA", L""})
        array.Add(s);
    // A null text matches an empty element (1 from start 0, 4 from start 2), a start at or past
    // the end finds nothing, and a negative start such as -3 searches from 0.
    struct Case {
        const wchar_t* text;
        int start;
        int expected;
    } cases[] = {
        {L"alpha", 0, 0}, {L"alpha", 1, 3}, {L"BETA", 0, 2}, {L"gamma", 0, -1}, {nullptr, 0, 1},
        {nullptr, 2, 4},  {L"", 0, 1},      {L"alpha", 4, -1}, {L"alpha", 5, -1}, {L"alpha", 99, -1},
        {L"alpha", -3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindStringNoCase(array, c.text, c.start)) << "start " << c.start;
}

TEST(FindStringNoCase, EmptyArrayFindsNothing)
{
    CStringArray array;
    EXPECT_EQ(-1, FindStringNoCase(array, nullptr, 0));
}

// Only the left and right trims have an expected count, because the test derives the count for
// both sides from the lengths.
struct TrimCase {
    const wchar_t* text;
    const wchar_t* chars;
    const wchar_t* left;
    int leftRemoved;
    const wchar_t* right;
    int rightRemoved;
    const wchar_t* both;
};

// In the last row the set " \t\r\n" strips tab, CR, LF and space on the left (4) and space and tab
// on the right (2), which leaves "x".
const TrimCase kTrimCases[] = {
    {L"  ab  ", L" ", L"ab  ", 2, L"  ab", 2, L"ab"},
    {L"xyabyx", L"xy", L"abyx", 2, L"xyab", 2, L"ab"},
    {L"ab", L"xy", L"ab", 0, L"ab", 0, L"ab"},
    {L"xyyx", L"xy", L"", 4, L"", 4, L""},
    {L"a b", L" ", L"a b", 0, L"a b", 0, L"a b"},
    {L"", L" ", L"", 0, L"", 0, L""},
    {L"  ab", L"", L"  ab", 0, L"  ab", 0, L"  ab"},
    {L"\t\r\n x \t", L" \t\r\n", L"x \t", 4, L"\t\r\n x", 2, L"x"},
};

TEST(TrimChars, RemovesTheLongestRunsAndCountsThem)
{
    for (const TrimCase& c : kTrimCases) {
        CString left(c.text), right(c.text), both(c.text);
        EXPECT_EQ(c.leftRemoved, TrimCharsLeft(left, c.chars));
        EXPECT_EQ(CString(c.left), left);
        EXPECT_EQ(c.rightRemoved, TrimCharsRight(right, c.chars));
        EXPECT_EQ(CString(c.right), right);
        // For example, "  ab  " trimmed to "ab" must report 6 - 2 = 4 removed.
        int all = CString(c.text).GetLength() - CString(c.both).GetLength();
        EXPECT_EQ(all, TrimChars(both, c.chars));
        EXPECT_EQ(CString(c.both), both);
    }
}

TEST(TrimChars, NullCharsChangeNothing)
{
    CString s(L"  a  ");
    EXPECT_EQ(0, TrimCharsLeft(s, nullptr));
    EXPECT_EQ(0, TrimCharsRight(s, nullptr));
    EXPECT_EQ(0, TrimChars(s, nullptr));
    EXPECT_EQ(CString(L"  a  "), s);
}

struct QuotingCase {
    const wchar_t* text;
    int length;
    BOOL needs;
};

// Tab, CR or LF anywhere within the length, or a quote as the first character, needs quoting;
// commas, semicolons and a trailing quote don't. With "ab\t", a length of 2 stops before the tab,
// and a length of -7 sees nothing.
const QuotingCase kQuotingCases[] = {
    {L"plain", -1, FALSE},       {L"a,b;c", -1, FALSE}, {L"a\tb", -1, TRUE},  {L"a\nb", -1, TRUE},
    {L"a\rb", -1, TRUE},         {L"\"q", -1, TRUE},    {L"q\"", -1, FALSE},  {L"", -1, FALSE},
    {L"\"q", 0, FALSE},          {L"ab\t", 2, FALSE},   {L"ab\t", 3, TRUE},   {L"ab\t", -7, FALSE},
};

TEST(NeedsQuoting, LeadingQuoteOrBreakWithinTheLength)
{
    for (const QuotingCase& c : kQuotingCases)
        EXPECT_EQ(c.needs, NeedsQuoting(c.text, c.length)) << "case " << (&c - kQuotingCases);
    EXPECT_FALSE(NeedsQuoting(nullptr, -1));
}

// The text is wrapped only when it needs quoting, and inner quotes are doubled. For example,
// "\"ab" becomes quote, doubled quote, ab, quote. The result tells whether the string changed.
TEST(QuoteField, QuotesOnlyWhatNeedsItAndDoublesInnerQuotes)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* quoted;
        BOOL result;
    } cases[] = {
        {L"a\tb", L"\"a\tb\"", TRUE},
        {L"\"ab", L"\"\"\"ab\"", TRUE},
        {L"x\"y\nz", L"\"x\"\"y\nz\"", TRUE},
        {L"plain \"text\", here; ok", L"plain \"text\", here; ok", FALSE},
        {L"", L"", FALSE},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(c.result, QuoteField(s));
        EXPECT_EQ(CString(c.quoted), s);
    }
}

// Two bytes per character are given, since wchar_t is two bytes on Windows, and an empty result
// returns without reading the buffer's data.
std::wstring Normalized(const std::wstring& text)
{
    CByteBuffer buffer;
    buffer.Assign(text.data(), static_cast<int>(text.size() * 2));
    NormalizeLineBreaks(&buffer);
    if (buffer.GetLength() == 0)
        return std::wstring();
    std::wstring result(reinterpret_cast<const wchar_t*>(buffer.GetData()), buffer.GetLength() / 2);
    // Terminated: the two bytes after the text are zero.
    EXPECT_EQ(0, buffer.GetData()[buffer.GetLength()]);
    EXPECT_EQ(0, buffer.GetData()[buffer.GetLength() + 1]);
    return result;
}

// A CR directly followed by LF is one break and any other CR or LF is one break of its own, so
// "\r\r\n\n" yields three CR LF pairs and "\n\r" yields two.
TEST(NormalizeLineBreaks, EveryBreakBecomesCrLf)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* normalized;
    } cases[] = {
        {L"a\rb\nc\r\nd\r", L"a\r\nb\r\nc\r\nd\r\n"},
        {L"\n", L"\r\n"},
        {L"\r", L"\r\n"},
        {L"\n\r", L"\r\n\r\n"},
        {L"\r\r\n\n", L"\r\n\r\n\r\n"},
        {L"\n\n\n", L"\r\n\r\n\r\n"},
        {L"no breaks", L"no breaks"},
        {L"\r\n\r\n", L"\r\n\r\n"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.normalized), Normalized(c.text));
}

TEST(NormalizeLineBreaks, NullBufferIsLeftAlone)
{
    // The only check is that a null buffer returns without a crash.
    NormalizeLineBreaks(nullptr);
}

} // namespace
