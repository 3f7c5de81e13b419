// Reading whole text files in any of the three encodings and writing texts with the marks a file
// needs, over real files.
#include "text/TextFile.h"

#include "ScratchFolder.h"
#include "afx/AfxFile.h"
#include "sys/LastError.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The same text in three byte forms (UTF-16, UTF-8 and code page 936), which the tests compare
// files against.
const wchar_t CHINESE[] = L"\u7248\u672c=\u4e2d\u6587";
const char CHINESE_UTF8[] = "\xe7\x89\x88\xe6\x9c\xac=\xe4\xb8\xad\xe6\x96\x87";
const char CHINESE_936[] = "\xb0\xe6\xb1\xbe=\xd6\xd0\xce\xc4";

} // namespace

// ReadTextFile detects the encoding, drops any mark and stops at the first zero unit. A file
// holding only the UTF-8 mark gives empty text. The text starts as "before" to show it is
// replaced, not appended to.
TEST(TextFile, ReadsEveryEncoding)
{
    struct Case { const char* name; std::string bytes; std::wstring text; };
    const Case cases[] = {
        {"empty file", "", L""},
        {"7-bit text", "[Release]\r\nMarn1=1.0\r\n", L"[Release]\r\nMarn1=1.0\r\n"},
        {"UTF-8 with mark", std::string("\xef\xbb\xbf") + CHINESE_UTF8, CHINESE},
        {"UTF-8 mark only", "\xef\xbb\xbf", L""},
        {"UTF-8 without mark", CHINESE_UTF8, CHINESE},
        {"UTF-16LE with mark", "\xff\xfe" + Utf16Bytes(CHINESE), CHINESE},
        {"UTF-16LE without mark", Utf16Bytes(L"[Release]\r\nMarn1=Tiravo\r\n"), L"[Release]\r\nMarn1=Tiravo\r\n"},
        {"UTF-16LE ends at a zero unit", "\xff\xfe" + Utf16Bytes(std::wstring(L"ab\0cd", 5)), L"ab"},
        {"UTF-8 with mark and a four-byte sequence", "\xef\xbb\xbf\xf0\x9f\x98\x80", L"\U0001F600"},
    };
    // One folder serves every case; each case overwrites in.txt.
    ScratchFolder folder;
    for (const Case& c : cases) {
        std::wstring path = folder.Write(L"in.txt", c.bytes);
        CString text = L"before";
        ASSERT_TRUE(ReadTextFile(text, path.c_str())) << c.name;
        EXPECT_EQ(CString(c.text.c_str(), static_cast<int>(c.text.size())), text) << c.name;
    }
}

TEST(TextFile, NarrowTextInTheSystemCodePage)
{
    // Whatever the system's ANSI code page is, a narrow file is read in it, up to a zero byte.
    ScratchFolder folder;
    const char bytes[] = "\xd6\xd0\xce\xc4 x";
    // The zero byte and "tail" are written after the text to show that reading stops at the zero
    // byte.
    std::wstring path = folder.Write(L"narrow.txt", std::string(bytes) + std::string("\0tail", 5));
    wchar_t expected[16] = {};
    // The expected text is built with CP_ACP, so the test holds under any system code page. The
    // length -1 stops at the array's own terminator, matching the zero byte in the file.
    MultiByteToWideChar(CP_ACP, 0, bytes, -1, expected, 16);
    CString text;
    ASSERT_TRUE(ReadTextFile(text, path.c_str()));
    EXPECT_EQ(CString(expected), text);
}

TEST(TextFile, NarrowFileInTheSystemCodePage)
{
    // A narrow file is read in the system code page, so these bytes decode to the expected
    // characters only when that page is 936.
    if (GetACP() != 936)
        GTEST_SKIP() << "needs code page 936 (run with LC_ALL=zh_CN.UTF-8)";
    ScratchFolder folder;
    std::wstring path = folder.Write(L"cp936.ini", std::string("[Release]\r\n") + CHINESE_936 + "\r\n");
    CString text;
    ASSERT_TRUE(ReadTextFile(text, path.c_str()));
    EXPECT_EQ(CString(L"[Release]\r\n") + CHINESE + L"\r\n", text);
}

// When the file is missing, ReadTextFile returns FALSE and leaves the text untouched. It sets
// g_strLastError to this exact message, including the trailing tab.
TEST(TextFile, MissingFileLeavesTheTextAlone)
{
    ScratchFolder folder;
    CString text = L"unchanged";
    std::wstring path = folder.Path(L"missing.txt");
    EXPECT_FALSE(ReadTextFile(text, path.c_str()));
    EXPECT_EQ(CString(L"unchanged"), text);
    EXPECT_EQ(CString(L"File ") + path.c_str() + L" not exists!\t", g_strLastError);
}

// With append, a mark is written only when the file is missing or empty. Without append, the file
// is truncated and the mark is always written. ANSI writes code page 936 bytes with no mark.
TEST(TextFile, WritesMarksOnlyWhereAFileStarts)
{
    enum Before { NONE, EMPTY, FILLED };
    struct Case { int code; BOOL append; Before before; std::string expected; };
    const std::string old = "old";
    const std::string utf16 = Utf16Bytes(CHINESE);
    const Case cases[] = {
        {TEXT_ENC_UTF16LE, FALSE, NONE, "\xff\xfe" + utf16},
        {TEXT_ENC_UTF16LE, FALSE, FILLED, "\xff\xfe" + utf16},
        {TEXT_ENC_UTF16LE, TRUE, NONE, "\xff\xfe" + utf16},
        {TEXT_ENC_UTF16LE, TRUE, EMPTY, "\xff\xfe" + utf16},
        {TEXT_ENC_UTF16LE, TRUE, FILLED, old + utf16},
        {TEXT_ENC_UTF8, FALSE, FILLED, std::string("\xef\xbb\xbf") + CHINESE_UTF8},
        {TEXT_ENC_UTF8, TRUE, EMPTY, std::string("\xef\xbb\xbf") + CHINESE_UTF8},
        {TEXT_ENC_UTF8, TRUE, FILLED, old + CHINESE_UTF8},
        {TEXT_ENC_ANSI, FALSE, NONE, CHINESE_936},
        {TEXT_ENC_ANSI, TRUE, FILLED, old + CHINESE_936},
        {3, FALSE, NONE, CHINESE_UTF8}, // any other code writes UTF-8, without a mark
    };
    for (const Case& c : cases) {
        // Each case gets a new folder, so NONE really means the file does not exist.
        ScratchFolder folder;
        std::wstring path = folder.Path(L"out.txt");
        if (c.before != NONE)
            folder.Write(L"out.txt", c.before == FILLED ? old : "");
        EXPECT_TRUE(WriteTextFile(CHINESE, path.c_str(), c.code, c.append));
        EXPECT_EQ(c.expected, ReadBytes(path)) << c.code << " " << c.append << " " << c.before;
    }
}

// Empty text writes nothing, not even a mark. Appending leaves "old" untouched, overwriting
// truncates the file to empty, and a new file is created empty.
TEST(TextFile, EmptyTextWritesNoMark)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"out.txt", "old");
    EXPECT_TRUE(WriteTextFile(L"", path.c_str(), TEXT_ENC_UTF16LE, TRUE));
    EXPECT_EQ("old", ReadBytes(path));
    EXPECT_TRUE(WriteTextFile(L"", path.c_str(), TEXT_ENC_UTF16LE, FALSE));
    EXPECT_EQ("", ReadBytes(path));
    std::wstring fresh = folder.Path(L"fresh.txt");
    EXPECT_TRUE(WriteTextFile(L"", fresh.c_str(), TEXT_ENC_UTF8, FALSE));
    EXPECT_EQ("", ReadBytes(fresh));
}

// Only the two marked encodings are round-tripped, since a narrow file is read back in the system
// code page.
TEST(TextFile, RoundTripThroughEachEncoding)
{
    ScratchFolder folder;
    const int codes[] = {TEXT_ENC_UTF8, TEXT_ENC_UTF16LE};
    for (int code : codes) {
        std::wstring path = folder.Path(L"round.txt");
        ASSERT_TRUE(WriteTextFile(CHINESE, path.c_str(), code, FALSE));
        CString text;
        ASSERT_TRUE(ReadTextFile(text, path.c_str()));
        EXPECT_EQ(CString(CHINESE), text) << code;
    }
}

// Writing starts at the file's current position. After seeking to 2, the mark and "x" overwrite
// "ad" and extend the file. The appended "y" follows with no mark, giving 7 bytes.
TEST(TextFile, OpenFileWithMarkAtItsPosition)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"open.txt", "head");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeReadWrite));
    file.Seek(2, CFile::begin);
    // Without append the mark is always written, at the file's position.
    EXPECT_TRUE(WriteTextToOpenFile(L"x", file, TEXT_ENC_UTF8, FALSE));
    EXPECT_TRUE(WriteTextToOpenFile(L"y", file, TEXT_ENC_UTF8, TRUE));
    file.Close();
    EXPECT_EQ("he\xef\xbb\xbfxy", ReadBytes(path));
}

// The file is open for reading only, so both writes fail, with and without a mark. Each failure
// sets g_strLastError, and the file keeps its bytes.
TEST(TextFile, WriteErrorsAreReported)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"ro.txt", "keep");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    g_strLastError = L"";
    EXPECT_FALSE(WriteTextToOpenFile(L"text", file, TEXT_ENC_UTF16LE, FALSE));
    EXPECT_FALSE(g_strLastError.IsEmpty());
    g_strLastError = L"";
    EXPECT_FALSE(WriteTextToOpenFile(L"text", file, TEXT_ENC_ANSI, TRUE));
    EXPECT_FALSE(g_strLastError.IsEmpty());
    file.Close();
    EXPECT_EQ("keep", ReadBytes(path));
}

TEST(TextFile, FileInUseIsNotWritten)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"held.txt", "keep");
    // Sharing mode 0 keeps every other open out, so both WriteTextFile and ReadTextFile fail until
    // the handle is closed.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    g_strLastError = L"";
    EXPECT_FALSE(WriteTextFile(L"new", path.c_str(), TEXT_ENC_UTF8, FALSE));
    EXPECT_FALSE(g_strLastError.IsEmpty());
    CString text;
    EXPECT_FALSE(ReadTextFile(text, path.c_str()));
    CloseHandle(held);
    EXPECT_EQ("keep", ReadBytes(path));
}
