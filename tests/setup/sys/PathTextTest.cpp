/*
 * Checks the path text helpers JoinPath, StripFolder and SplitString, each of which treats a null
 * argument as empty text.
 */
#include "sys/PathUtil.h"

#include "afx/AfxArray.h"

#include "SysTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(JoinPath, ExactlyOneBackslashBetweenTheParts)
{
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* joined;
    } cases[] = {
        {L"C:\\a", L"b.txt", L"C:\\a\\b.txt"},
        {L"C:\\a\\", L"b.txt", L"C:\\a\\b.txt"},
        {L"C:\\a\\\\\\", L"\\\\b.txt", L"C:\\a\\b.txt"},
        {L"C:\\a", L"\\b\\c", L"C:\\a\\b\\c"},
        {L"C:\\a\\\\", L"", L"C:\\a\\\\"},
        {L"C:\\a\\", L"\\\\", L"C:\\a\\"},
        {L"", L"\\\\b", L"b"},
        {L"\\\\\\", L"\\b", L"b"},
        {L"", L"", L""},
        {L"\\", L"\\", L""},
        // Slashes are never removed.
        {L"C:/a/", L"/b", L"C:/a/\\/b"},
        {nullptr, L"\\b", L"b"},
        {L"C:\\a\\", nullptr, L"C:\\a\\"},
        {nullptr, nullptr, L""},
    };
    // Trailing backslashes of the first part and leading ones of the second collapse to one. An
    // empty second part returns the first unchanged, even with a doubled backslash. An empty first
    // part drops all the second part's leading backslashes.
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.joined), JoinPath(c.first, c.second)) << "case " << (&c - cases);
}

TEST(StripFolder, KeepsWhatFollowsTheLastBackslashOrElseSlash)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\a\\b.txt", L"b.txt"}, {L"dir/sub/a.txt", L"a.txt"}, {L"C:\\a/b\\c.txt", L"c.txt"},
        {L"C:\\a\\b/c.txt", L"b/c.txt"}, {L"a.txt", L"a.txt"}, {L"C:\\a\\", L""}, {L"", L""},
    };
    // The name is taken after the last backslash; a slash counts only when there is no backslash,
    // so "C:\\a\\b/c.txt" keeps "b/c.txt".
    for (const Case& c : cases) {
        CString path(c.path);
        StripFolder(path);
        EXPECT_EQ(CString(c.name), path);
    }
}

std::vector<CString> Pieces(const wchar_t* text, wchar_t separator, BOOL trim)
{
    CStringArray out;
    // The seeded entry must be gone afterwards, which shows SplitString clears the array first.
    out.Add(L"left over");
    SplitString(out, text, separator, trim);
    return std::vector<CString>(out.GetData(), out.GetData() + out.GetSize());
}

TEST(SplitString, OnePiecePerSeparatorPlusOne)
{
    struct Case {
        const wchar_t* text;
        BOOL trim;
        std::vector<CString> pieces;
    } cases[] = {
        {L"a,b,c", FALSE, {L"a", L"b", L"c"}},
        {L"a,,b", FALSE, {L"a", L"", L"b"}},
        {L",a,", FALSE, {L"", L"a", L""}},
        {L"", FALSE, {L""}},
        {L",", FALSE, {L"", L""}},
        {L" a , b ", FALSE, {L" a ", L" b "}},
        {L" a , b ,\t", TRUE, {L"a", L"b", L""}},
        {L"no separator", TRUE, {L"no separator"}},
        {nullptr, FALSE, {L""}},
    };
    // n separators always give n + 1 pieces. Trimming strips spaces and tabs from each piece, so a
    // tab-only piece becomes empty.
    for (const Case& c : cases)
        EXPECT_EQ(c.pieces, Pieces(c.text, L',', c.trim)) << "case " << (&c - cases);
}

TEST(SplitString, BackslashSplitsAPath)
{
    std::vector<CString> expected = {L"C:", L"a", L"", L"b"};
    // The doubled backslash in "C:\\a\\\\b" yields an empty piece between "a" and "b".
    EXPECT_EQ(expected, Pieces(L"C:\\a\\\\b", L'\\', FALSE));
}

} // namespace
