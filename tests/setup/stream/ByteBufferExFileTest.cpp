// The extended byte buffer over real files: loading ranges, reading from an open file, saving bytes
// and text, and the failures (missing files, ranges outside a file, memory that cannot be had).
#include "stream/ByteBufferEx.h"

#include "ScratchFolder.h"
#include "afx/AfxFile.h"
#include "sys/LastError.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Views the stored bytes as a string, so expected contents compare byte for byte with embedded
// zeros included.
std::string Bytes(const CByteBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Builds the message that a load or read past the file's end leaves in g_strLastError.
// LoadFromFile puts the full path in it, while ReadFromFile on a CFile puts only the file's name,
// as the short-read test shows.
CString OutOfFileLength(const std::wstring& what)
{
    return CString(L"Out of File length: ") + what.c_str() + L"!\t";
}

} // namespace

TEST(CByteBufferExFile, LoadFromFileRanges)
{
    // A count of -1 loads from the offset to the end. An offset equal to the length loads nothing
    // and still succeeds. An offset past the end, a negative offset, a count below -1 or a range
    // past the fifth byte all fail.
    struct Case { int offset; int count; BOOL loaded; std::string bytes; };
    const Case cases[] = {
        {0, -1, TRUE, "01234"},
        {2, -1, TRUE, "234"},
        {1, 3, TRUE, "123"},
        {5, -1, TRUE, ""},
        {0, 5, TRUE, "01234"},
        {0, 6, FALSE, ""},
        {10, -1, FALSE, ""},
        {10, 0, FALSE, ""},
        {-1, 2, FALSE, ""},
        {4, -2, FALSE, ""},
    };
    ScratchFolder folder;
    std::wstring path = folder.Write(L"five.bin", "01234");
    // Each case starts from a buffer holding old text, so a failure is seen to empty it, and with
    // the error text cleared, so any message comes from this load.
    for (const Case& c : cases) {
        CByteBufferEx b(1024);
        b.AssignWide(L"old");
        g_strLastError = L"";
        EXPECT_EQ(c.loaded, b.LoadFromFile(path.c_str(), c.offset, c.count)) << c.offset << "," << c.count;
        EXPECT_EQ(c.bytes, Bytes(b)) << c.offset << "," << c.count;
        if (!c.loaded) {
            EXPECT_EQ(OutOfFileLength(path), g_strLastError) << c.offset << "," << c.count;
        } else {
            // On success a zero follows the loaded bytes, even after the empty load at offset 5.
            EXPECT_EQ(0, b.GetData()[b.GetLength()]);
        }
    }
}

TEST(CByteBufferExFile, LoadFromMissingFile)
{
    ScratchFolder folder;
    std::wstring path = folder.Path(L"missing.bin");
    CByteBufferEx b;
    EXPECT_FALSE(b.LoadFromFile(path.c_str()));
    // A missing file gets its own message, not the out-of-range one, and leaves the buffer empty.
    EXPECT_EQ(CString(L"File ") + path.c_str() + L" not exists!\t", g_strLastError);
    EXPECT_EQ(0, b.GetLength());
}

TEST(CByteBufferExFile, FileTooLargeForMemoryIsAFailure)
{
    ScratchFolder folder;
    // 2 GB can't be had in a 32-bit process (a 64-bit test build can hold it); 3 GB is past what an
    // int counts in either.
#ifdef _WIN64
    const LONGLONG sizes[] = {3000000000LL};
#else
    const LONGLONG sizes[] = {2000000000LL, 3000000000LL};
#endif
    // The byte load and the text load must each fail on a file of each size and leave no contents
    // behind.
    for (LONGLONG size : sizes) {
        std::wstring path = WriteSparseFile(folder.Path(L"huge.bin"), size);
        CByteBufferEx b;
        g_strLastError = L"";
        EXPECT_FALSE(b.LoadFromFile(path.c_str())) << size;
        EXPECT_EQ(CString(L"Not enough memory for file: ") + path.c_str() + L"!\t", g_strLastError) << size;
        EXPECT_EQ(0, b.GetLength());
        g_strLastError = L"";
        EXPECT_FALSE(b.LoadText(path.c_str())) << size;
        EXPECT_FALSE(g_strLastError.IsEmpty());
        EXPECT_EQ(0, b.GetLength());
    }
    // A damaged count asks for more than can be had.
    std::wstring path = folder.Write(L"small.bin", "abc");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    CByteBufferEx b;
    // The count comes from the caller rather than from the file, so asking for nearly 2 GB fails
    // even though the file holds three bytes.
    EXPECT_FALSE(b.ReadFromFile(file, 0x7FFFFF00));
#ifndef _WIN64
    // A 64-bit test build gets the memory and fails on the short read instead.
    EXPECT_EQ(CString(L"Not enough memory for file: small.bin!\t"), g_strLastError);
#endif
    // A negative count is refused as well.
    EXPECT_FALSE(b.ReadFromFile(file, -1));
}

TEST(CByteBufferExFile, ReadFromFileShortReadFails)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"short.bin", "abcdef");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    // From offset 2, three bytes fit. The next four-byte read starts at offset 5 and finds only
    // "f".
    file.Seek(2, CFile::begin);
    CByteBufferEx b;
    // The storage is filled with z's before clearing, so the zeros expected after the short read
    // show that the bytes the file did not supply are zeroed rather than left over.
    b.Assign("zzzzzzzzzz", 10); // storage that held other bytes
    b.Clear();
    EXPECT_TRUE(b.ReadFromFile(file, 3));
    EXPECT_EQ("cde", Bytes(b));
    EXPECT_FALSE(b.ReadFromFile(file, 4));
    EXPECT_EQ(OutOfFileLength(L"short.bin"), g_strLastError);
    EXPECT_EQ(std::string("f\0\0\0", 4), Bytes(b)); // the length stays; the missing bytes are zero
}

TEST(CByteBufferExFile, ReadErrorIsReported)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"w.bin", "abc");
    CFile file;
    // The file is opened for writing only, so the read itself fails and some error text is set.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone));
    CByteBufferEx b;
    g_strLastError = L"";
    EXPECT_FALSE(b.ReadFromFile(file, 3));
    EXPECT_FALSE(g_strLastError.IsEmpty());
}

TEST(CByteBufferExFile, SaveToFileCreatesTruncatesAndAppends)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"out.bin", "previous contents");
    CByteBufferEx b;
    b.Assign("abc", 3);
    // FALSE cuts "previous contents" down to the three bytes. TRUE then appends them, and
    // appending to a missing file creates it.
    EXPECT_TRUE(b.SaveToFile(path.c_str(), FALSE));
    EXPECT_EQ("abc", ReadBytes(path));
    EXPECT_TRUE(b.SaveToFile(path.c_str(), TRUE));
    EXPECT_EQ("abcabc", ReadBytes(path));
    std::wstring fresh = folder.Path(L"fresh.bin");
    EXPECT_TRUE(b.SaveToFile(fresh.c_str(), TRUE));
    EXPECT_EQ("abc", ReadBytes(fresh));
    CByteBufferEx empty;
    // Saving an empty buffer succeeds and truncates the file to nothing.
    EXPECT_TRUE(empty.SaveToFile(path.c_str(), FALSE));
    EXPECT_EQ("", ReadBytes(path));
}

TEST(CByteBufferExFile, WriteToOpenFile)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"open.bin", "xy");
    CByteBufferEx b;
    b.Assign("abc", 3);
    {
        // The inner scope closes this CFile before its contents are read back.
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite));
        file.SeekToEnd();
        EXPECT_TRUE(b.WriteToFile(file));
    }
    EXPECT_EQ("xyabc", ReadBytes(path));
    CFile readOnly;
    ASSERT_TRUE(readOnly.Open(path.c_str(), CFile::modeRead));
    g_strLastError = L"";
    // A file opened for reading refuses writes, both of bytes and of text.
    EXPECT_FALSE(b.WriteToFile(readOnly));
    EXPECT_FALSE(g_strLastError.IsEmpty());
    EXPECT_FALSE(b.WriteTextTo(readOnly, TEXT_ENC_UTF8, FALSE));
}

TEST(CByteBufferExFile, SaveAndLoadText)
{
    struct Case { int encoding; BOOL append; std::string before; std::string after; };
    const std::string wide = Utf16Bytes(L"\u4e2d\u6587");
    // A UTF-16LE byte-order mark is written when the file is replaced or when appending to an
    // empty file, but not when appending after existing bytes. UTF-8 gets its three-byte mark and
    // ANSI gets none.
    const Case cases[] = {
        {TEXT_ENC_UTF16LE, FALSE, "old", "\xff\xfe" + wide},
        {TEXT_ENC_UTF8, FALSE, "old", "\xef\xbb\xbf\xe4\xb8\xad\xe6\x96\x87"},
        {TEXT_ENC_ANSI, FALSE, "old", "\xd6\xd0\xce\xc4"},
        {TEXT_ENC_UTF16LE, TRUE, "", "\xff\xfe" + wide},
        {TEXT_ENC_UTF16LE, TRUE, "ol", "ol" + wide},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::wstring path = folder.Write(L"text.txt", c.before);
        CByteBufferEx b;
        b.AssignWide(L"\u4e2d\u6587");
        EXPECT_TRUE(b.SaveText(path.c_str(), c.encoding, c.append));
        EXPECT_EQ(c.after, ReadBytes(path)) << c.encoding << " " << c.append;
    }
    ScratchFolder folder;
    // Loading UTF-8 text that carries its mark yields UTF-16 with no mark, as the comparison with
    // wide shows.
    std::wstring path = folder.Write(L"load.txt", "\xef\xbb\xbf\xe4\xb8\xad\xe6\x96\x87");
    CByteBufferEx b;
    EXPECT_TRUE(b.LoadText(path.c_str()));
    EXPECT_EQ(wide, Bytes(b));
    // A failed text load empties the buffer that still held the earlier text.
    EXPECT_FALSE(b.LoadText(folder.Path(L"missing.txt").c_str()));
    EXPECT_EQ(0, b.GetLength());
    CByteBufferEx none;
    // An empty buffer saves as an empty file, without even a byte-order mark.
    EXPECT_TRUE(none.SaveText(path.c_str(), TEXT_ENC_UTF16LE, FALSE));
    EXPECT_EQ("", ReadBytes(path));
}
