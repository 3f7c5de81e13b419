/*
 * Tests CString. It covers construction from narrow text through the ANSI code page and from null
 * or counted text, and Format with wide literals and CString arguments. It covers GetBuffer and
 * ReleaseBuffer, including the length reported while the buffer is out. It also covers trimming,
 * comparison and case folding, substrings and search, joining a character, and loading from the
 * program's string table.
 */
#include "afx/AfxString.h"

#include <gtest/gtest.h>

#include <utility>

TEST(CString, NarrowTextConvertsFromTheAnsiCodePage)
{
    CString s("abc\xe9");
    ASSERT_EQ(4, s.GetLength());
    wchar_t expected = 0;
    // The expected character comes from the same code page conversion, so the check holds whatever
    // the system's ANSI code page is.
    MultiByteToWideChar(CP_ACP, 0, "\xe9", 1, &expected, 1);
    EXPECT_EQ(expected, s[3]);
    // With a count of 5 the conversion stops at the embedded zero and gives "ab"; with a count of
    // 2 only two bytes are taken.
    EXPECT_EQ(CString(L"ab"), CString::FromAnsi("ab\0cd", 5));
    EXPECT_EQ(CString(L"ab"), CString::FromAnsi("abcd", 2));
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(CString, FormatTakesWideStrings)
{
    CString s;
    s.Format(L"File %s not found!\t(%d)", L"C:\\a b\\\u6587.txt", -7);
    EXPECT_EQ(CString(L"File C:\\a b\\\u6587.txt not found!\t(-7)"), s);
    s.Format(L"%s", L"");
    EXPECT_TRUE(s.IsEmpty());
    CString big;
    // The cast passes the text pointer through the variadic list; 3000 x's plus "!" gives 3001
    // characters.
    big.Format(L"%s%s", static_cast<const wchar_t*>(CString(L'x', 3000)), L"!");
    EXPECT_EQ(3001, big.GetLength());
}

TEST(CString, BufferAccessEndsAtTheFirstZeroOrGivenLength)
{
    CString s(L"hello");
    wchar_t* p = s.GetBuffer(10);
    p[2] = 0;
    // With no length given, ReleaseBuffer ends the text at the first zero, here index 2, leaving
    // "he".
    s.ReleaseBuffer();
    EXPECT_EQ(CString(L"he"), s);
    p = s.GetBuffer(4);
    p[0] = L'x';
    p[1] = L'y';
    p[2] = L'z';
    // An explicit length of 3 is taken as given, so no terminator has to be written.
    s.ReleaseBuffer(3);
    EXPECT_EQ(CString(L"xyz"), s);
}

TEST(CString, TrimmingAndComparison)
{
    struct Case { const wchar_t* text; const wchar_t* trimmed; const wchar_t* left; const wchar_t* right; };
    const Case cases[] = {
        {L"  a b \t\r\n", L"a b", L"a b \t\r\n", L"  a b"},
        {L"", L"", L"", L""},
        {L" \t ", L"", L"", L""},
        {L"x", L"x", L"x", L"x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.trimmed), CString(c.text).Trim()) << c.text;
        EXPECT_EQ(CString(c.left), CString(c.text).TrimLeft()) << c.text;
        EXPECT_EQ(CString(c.right), CString(c.text).TrimRight()) << c.text;
    }
    // Trim with a character set strips those characters from both ends: two leading backslashes
    // and one trailing one.
    EXPECT_EQ(CString(L"abc"), CString(L"\\\\abc\\").Trim(L"\\"));
    EXPECT_EQ(0, CString(L"Release").CompareNoCase(L"rELEASE"));
    EXPECT_NE(0, CString(L"Release").Compare(L"release"));
    EXPECT_LT(CString(L"a").CompareNoCase(L"B"), 0);
}

TEST(CString, Substrings)
{
    CString path(L"C:\\WINDOWS\\system32");
    // "C:" fills indexes 0 and 1, and the first backslash is at 2; "WINDOWS" fills 3 to 9, so the
    // last backslash is at 10. Left(10) is therefore "C:\WINDOWS", and Mid(11) is "system32".
    EXPECT_EQ(10, path.ReverseFind(L'\\'));
    EXPECT_EQ(CString(L"C:\\WINDOWS"), path.Left(path.ReverseFind(L'\\')));
    EXPECT_EQ(CString(L"system32"), path.Mid(11));
    EXPECT_EQ(CString(L"32"), path.Right(2));
    // Out-of-range counts are clamped: Mid past the end gives empty, and Right beyond the length
    // gives the whole string.
    EXPECT_EQ(CString(L""), path.Mid(40));
    EXPECT_EQ(path, path.Right(99));
    EXPECT_EQ(3, path.Find(L"WIN"));
    EXPECT_EQ(-1, path.Find(L'q'));
    CString r(L"a.b.c");
    // Replace returns the number of replacements, 2, even though each one is longer than the text
    // it replaces.
    EXPECT_EQ(2, r.Replace(L".", L".."));
    EXPECT_EQ(CString(L"a..b..c"), r);
    EXPECT_EQ(CString(L"ABC"), CString(L"aBc").MakeUpper());
}

TEST(CString, FormatPassesACStringArgumentAsItsText)
{
    const CString paths[] = {CString(L"C:\\a b\\\u6587\u4ef6.txt"), CString(), CString(L'p', 600)};
    for (const CString& path : paths) {
        CString s;
        // The CString goes straight into the variadic list for %s; the rows include an empty path
        // and a 600-character one.
        s.Format(L"File %s not exists!\t", path);
        EXPECT_EQ(L"File " + path + L" not exists!\t", s);
        s.Format(L"%s|%d|%s|%s", path, -7, L"lit", CString(L"x"));
        EXPECT_EQ(path + L"|-7|lit|x", s);
    }
    CString self(L"me");
    // Formatting into the string that is also the argument still gives "<me>".
    self.Format(L"<%s>", self);
    EXPECT_EQ(CString(L"<me>"), self);
}

TEST(CString, ANullTextGivesAnEmptyStringWhateverTheCount)
{
    struct Case { const wchar_t* text; int chars; const wchar_t* expected; };
    // A null text gives empty whatever the count; a non-null text with a count of zero or less
    // also gives empty.
    const Case cases[] = {
        {nullptr, 0, L""}, {nullptr, 5, L""}, {nullptr, -1, L""},
        {L"abc", -2, L""}, {L"abc", 0, L""}, {L"abc", 2, L"ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.expected), CString(c.text, c.chars)) << c.chars;
}

TEST(CString, ACharacterJoinsOnEitherSide)
{
    struct Case { const wchar_t* text; wchar_t ch; const wchar_t* after; const wchar_t* before; };
    const Case cases[] = {
        {L"dir", L'\\', L"dir\\", L"\\dir"},
        {L"", L'x', L"x", L"x"},
        {L"\u6587", L'\u4ef6', L"\u6587\u4ef6", L"\u4ef6\u6587"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.after), CString(c.text) + c.ch) << c.text;
        EXPECT_EQ(CString(c.before), c.ch + CString(c.text)) << c.text;
    }
}

TEST(CString, IgnoringCaseFoldsTheLettersThatMakeUpperAndMakeLowerChange)
{
    struct Case { const wchar_t* lower; const wchar_t* upper; };
    const Case cases[] = {
        {L"release", L"RELEASE"},
        {L"\u00e4rger \u00f6l", L"\u00c4RGER \u00d6L"},                       // Latin-1 umlauts
        {L"\u043f\u0440\u0438\u0432\u0435\u0442", L"\u041f\u0420\u0418\u0412\u0415\u0422"}, // Cyrillic
        {L"\u03b1\u03b2\u03b3", L"\u0391\u0392\u0393"},                       // Greek
    };
    for (const Case& c : cases) {
        // Each pair maps both ways under MakeUpper and MakeLower, and CompareNoCase treats the
        // pair as equal from either side.
        EXPECT_EQ(CString(c.upper), CString(c.lower).MakeUpper()) << c.lower;
        EXPECT_EQ(CString(c.lower), CString(c.upper).MakeLower()) << c.upper;
        EXPECT_EQ(0, CString(c.lower).CompareNoCase(c.upper)) << c.lower;
        EXPECT_EQ(0, CString(c.upper).CompareNoCase(c.lower)) << c.upper;
    }
    // Different letters stay different, in an order that does not depend on the side.
    EXPECT_LT(CString(L"\u00e4").CompareNoCase(L"\u00d6"), 0);
    EXPECT_GT(CString(L"\u00d6").CompareNoCase(L"\u00e4"), 0);
    // A string that is a prefix of another sorts first.
    EXPECT_LT(CString(L"abc").CompareNoCase(L"ABCD"), 0);
    EXPECT_LT(CString(L"_").CompareNoCase(L"A"), 0); // lower-cased order, as the C runtime's
}

TEST(CString, GetLengthKeepsTheOldLengthWhileTheBufferIsOut)
{
    struct Case { const wchar_t* text; int minChars; const wchar_t* written; };
    const Case cases[] = {
        {L"hello", 10, L"greetings!"}, {L"", 260, L"C:\\dir"}, {L"abc", 1, L"x"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        const int before = s.GetLength();
        wchar_t* p = s.GetBuffer(c.minChars);
        wcscpy(p, c.written);
        // While the buffer is out, GetLength and IsEmpty still report the length from before
        // GetBuffer; ReleaseBuffer then takes the new length from the first zero.
        EXPECT_EQ(before, s.GetLength()) << c.text;
        EXPECT_EQ(before == 0, s.IsEmpty() != FALSE) << c.text;
        s.ReleaseBuffer();
        EXPECT_EQ(CString(c.written), s) << c.text;
    }
    // A copy or a change through the class while the buffer is out works on the old text.
    CString s(L"old");
    wcscpy(s.GetBuffer(8), L"new text");
    // The copy uses the old length of 3 over the new characters, giving "new".
    EXPECT_EQ(CString(L"new"), CString(s));
    // Appending also works from the old length, so " text" is dropped and the length becomes 4.
    s += L'!';
    EXPECT_EQ(CString(L"new!"), s);
    EXPECT_EQ(4, s.GetLength());
    wcscpy(s.GetBuffer(8), L"moved on");
    CString moved(std::move(s));
    // A move likewise takes four characters of "moved on".
    EXPECT_EQ(CString(L"move"), moved);
    CString assigned;
    wcscpy(moved.GetBuffer(8), L"12345678");
    assigned = std::move(moved);
    EXPECT_EQ(CString(L"1234"), assigned);
}

TEST(CString, LoadStringReadsTheProgramsStringTable)
{
    CString s(L"stale");
    // Id 101 is in this program's string table; a missing id returns false and also empties the
    // string.
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_EQ(CString(L"\u5b89\u88c5 Setup\t"), s);
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_TRUE(s.IsEmpty());
}
