/*
 * Checks three name helpers: CleanZipItemName rewrites a name in place, removing drive prefixes
 * and leading separators and cancelling ".." against the part before it; IsSafeZipItemName accepts
 * or refuses a name; DecodeZipItemName turns raw bytes, a length and a UTF-8 flag into a wide name
 * of at most MAX_PATH - 1 characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zip/ZipItemName.h"

namespace {

// CleanZipItemName works in place, so the name is first copied into a MAX_PATH buffer, which raw
// must fit.
std::wstring Cleaned(const wchar_t* raw)
{
    wchar_t name[MAX_PATH];
    wcscpy(name, raw);
    CleanZipItemName(name);
    return name;
}

TEST(ZipItemName, CleaningRules)
{
    // In "a/../../x.txt" the first ".." cancels "a" and the second has nothing left to cancel, so
    // it stays and gives "../x.txt"; in "C:/D:\\x" both drive prefixes are removed, leaving "x".
    const struct {
        const wchar_t* raw;
        const wchar_t* cleaned;
    } cases[] = {
        {L"C:\\tools\\a.txt", L"tools\\a.txt"},
        {L"\\abs\\b.txt", L"abs\\b.txt"},
        {L"x/../y.txt", L"y.txt"},
        {L"a\\b\\..\\c.txt", L"c.txt"},
        {L"sub/dir/f.txt", L"sub/dir/f.txt"},
        {L"//server/share/x", L"server/share/x"},
        {L"C:/D:\\x", L"x"},
        {L"a:b.txt", L"b.txt"},
        {L"a/b/../c/../d.txt", L"d.txt"},
        {L"a/../../x.txt", L"../x.txt"},
        {L"C:/../x.txt", L"../x.txt"},
        {L"..\\x.txt", L"..\\x.txt"},
        {L"a\\../b/..\\c", L"c"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cleaned(c.raw), c.cleaned) << c.raw;
}

TEST(ZipItemName, NamesThatStayInsideAreSafe)
{
    // These only look like climbing or device names: "..a", "COM10", "console.txt", and ".."
    // followed by U+2215, which is not taken as a separator.
    for (const wchar_t* name : {L"a.txt", L"sub\\dir\\f.txt", L"sub/dir/", L"./x.txt", L"a..b", L"..a",
                                L"cons.d/x", L"console.txt", L"COM10", L"LPTX", L"x/nul_/y", L"\u4e2d\u6587.txt",
                                L"..\u2215x.txt", L""})
        EXPECT_TRUE(IsSafeZipItemName(name)) << name;
}

TEST(ZipItemName, NamesThatClimbOutOrNameDevicesAreRefused)
{
    // Refused names include climbing, rooted and drive paths, device names at any level even with
    // an extension or a trailing space, alternate streams, wildcard and reserved characters, and
    // control characters.
    for (const wchar_t* name :
         {L"..", L"../", L"..\\x", L"../x", L"a/..", L"a/../../x", L"x/.../y", L".. /x", L"a/. ./b", L"\\x",
          L"/x", L"C:x", L"C:\\x", L"CON", L"con", L"NUL", L"nul.txt", L"COM1", L"com9.log", L"LPT1",
          L"aux.txt", L"AUX", L"prn", L"dir/con.txt", L"dir\\LPT9\\x.txt", L"nul .txt", L"CON ", L"CONIN$",
          L"conout$.x", L"COM\u00b9", L"LPT\u00b3", L"file.txt:stream", L"dir/x::$DATA", L"a*.txt", L"a?.txt",
          L"a<b", L"a>b", L"a|b", L"a\"b", L"a\x01z", L"tab\there"})
        EXPECT_FALSE(IsSafeZipItemName(name)) << name;
}

TEST(ZipItemName, DecodesUtf8AndStopsAtZeroAndLength)
{
    wchar_t name[MAX_PATH];
    // 13 is the full byte length: 6 bytes, the '/', 2 bytes and ".txt".
    DecodeZipItemName("\xe4\xb8\xad\xe6\x96\x87/\xc3\xbc.txt", 13, TRUE, name);
    EXPECT_STREQ(name, L"\u4e2d\u6587/\u00fc.txt");
    // Decoding stops at the embedded zero even though the length of 11 also covers "../x".
    DecodeZipItemName("ok.txt\0../x", 11, FALSE, name);
    EXPECT_STREQ(name, L"ok.txt");
    DecodeZipItemName("abcdef", 3, FALSE, name);
    EXPECT_STREQ(name, L"abc");
    DecodeZipItemName("", 0, FALSE, name);
    EXPECT_STREQ(name, L"");
}

TEST(ZipItemName, LongNameIsCutToFit)
{
    // 260 bytes are cut to MAX_PATH - 1 = 259 characters, which leaves room for the terminator.
    std::string raw(260, 'n');
    wchar_t name[MAX_PATH];
    DecodeZipItemName(raw.c_str(), 260, FALSE, name);
    EXPECT_EQ(std::wstring(name), std::wstring(MAX_PATH - 1, L'n'));
}

// A reference result from MultiByteToWideChar itself, to compare the decoder with.
std::wstring Decoded(UINT codePage, const char* bytes)
{
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(codePage, 0, bytes, -1, wide, MAX_PATH);
    return wide;
}

// The UTF-8 flag or bytes that are valid UTF-8 give UTF-8; other bytes are read in the OEM code page.
TEST(ZipItemName, DecodingKeepsUtf8AndReadsOtherBytesInTheOemCodePage)
{
    const char utf8[] = "\xe4\xb8\xad\xe6\x96\x87.txt";
    const char cp936[] = "\xd6\xd0\xce\xc4.txt";
    const char latin[] = "caf\xe9.txt";
    // Unflagged bytes that are valid UTF-8 still decode as UTF-8, and flagged bytes that are not
    // valid UTF-8 are still decoded as UTF-8.
    const struct {
        const char* bytes;
        BOOL flagged;
        std::wstring decoded;
    } cases[] = {
        {"plain/name.txt", FALSE, L"plain/name.txt"},
        {"plain/name.txt", TRUE, L"plain/name.txt"},
        {utf8, TRUE, L"\u4e2d\u6587.txt"},
        {utf8, FALSE, L"\u4e2d\u6587.txt"},
        {cp936, FALSE, Decoded(CP_OEMCP, cp936)},
        {latin, FALSE, Decoded(CP_OEMCP, latin)},
        {cp936, TRUE, Decoded(CP_UTF8, cp936)},
    };
    for (const auto& c : cases) {
        wchar_t name[MAX_PATH];
        DecodeZipItemName(c.bytes, static_cast<int>(strlen(c.bytes)), c.flagged, name);
        EXPECT_EQ(name, c.decoded) << c.bytes << (c.flagged ? " flagged" : "");
    }
    // The two code pages must give different results; otherwise the OEM cases could not be told
    // apart from UTF-8 decoding.
    EXPECT_NE(Decoded(CP_OEMCP, cp936), Decoded(CP_UTF8, cp936));
}

TEST(ZipItemName, Cp936BytesAreChineseUnderCodePage936)
{
    // Runs only when the OEM code page is 936, so on any other system it is skipped.
    if (GetOEMCP() != 936)
        GTEST_SKIP() << "needs OEM code page 936 (run with LC_ALL=zh_CN.UTF-8)";
    wchar_t name[MAX_PATH];
    DecodeZipItemName("\xd6\xd0\xce\xc4.txt", 8, FALSE, name);
    EXPECT_STREQ(name, L"\u4e2d\u6587.txt");
}

} // namespace
