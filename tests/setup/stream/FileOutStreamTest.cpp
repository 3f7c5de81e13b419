// The file output stream over real files: its 2048-byte buffer, the direct write of a block that
// does not fit, appending, and files that cannot be opened or written.
#include "stream/FileOutStream.h"

#include "ScratchFolder.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The size the file system reports, without opening the file (the stream holds it exclusively).
LONGLONG SizeOnDisk(const std::wstring& path)
{
    // GetFileAttributesExW reads the size from the directory entry, so no second handle is needed
    // while the stream has the file open.
    WIN32_FILE_ATTRIBUTE_DATA data;
    // -1 means the attributes could not be read, which keeps it apart from an empty file's 0.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // Shift binds tighter than |, so the high half moves up 32 bits before the low half is joined;
    // high 1 and low 5 give 4294967301.
    return static_cast<LONGLONG>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// A file on a medium with no room left: every write to it fails.
const wchar_t FULL_DEVICE[] = L"Z:\\dev\\full";

} // namespace

TEST(CFileOutStream, WritesBypassTheBufferFromTwoKilobytesOn)
{
    // first and second are the sizes of two writes in a row; onDiskAfterSecond is what the file
    // system shows before the explicit Flush.
    struct Case { int first; int second; LONGLONG onDiskAfterSecond; };
    // The cases trace this: 2046+1 leaves 2047 pending, so 0 is on disk; 2047+1 reaches 2048, so
    // it all goes out; 100+3000 flushes the 100 and writes 3000 directly, giving 3100; 1000+1000
    // stays buffered at 2000.
    const Case cases[] = {
        {2047, 0, 0},
        {2046, 1, 0},
        {2047, 1, 2048},   // pending + count reaches the buffer size: flushed, then written directly
        {0, 2048, 2048},
        {0, 5000, 5000},
        {100, 3000, 3100},
        {1000, 1000, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new folder, so every stream opens a file that does not exist yet and
        // the sizes start from zero.
        ScratchFolder folder;
        std::wstring path = folder.Path(L"out.bin");
        std::string data(c.first + c.second, 'd');
        {
            CFileOutStream stream(path.c_str(), FALSE);
            ASSERT_TRUE(stream.IsOpen());
            stream.Write(data.data(), c.first);
            // The position counts bytes that are still in the buffer, not just those on disk.
            EXPECT_EQ(c.first, stream.GetPosition());
            stream.Write(data.data() + c.first, c.second);
            EXPECT_EQ(c.onDiskAfterSecond, SizeOnDisk(path)) << c.first << "+" << c.second;
            EXPECT_EQ(c.first + c.second, stream.GetPosition());
            EXPECT_TRUE(stream.Flush());
            EXPECT_EQ(c.first + c.second, SizeOnDisk(path));
        }
        // The inner scope destroys the stream before the file is read back, so the bytes are
        // compared only after the stream has released the file.
        EXPECT_EQ(data, ReadBytes(path));
    }
}

TEST(CFileOutStream, PutByteFlushesAFullBuffer)
{
    ScratchFolder folder;
    std::wstring path = folder.Path(L"bytes.bin");
    std::string expected;
    {
        CFileOutStream stream(path.c_str(), FALSE);
        // BYTE wraps at 256, so the bytes cycle 0..255. After 2049 bytes, one full 2048-byte
        // buffer has reached the disk and one byte is still pending.
        for (int i = 0; i < 2049; ++i) {
            stream.PutByte(static_cast<BYTE>(i));
            expected += static_cast<char>(i);
        }
        EXPECT_EQ(2048, SizeOnDisk(path));
        EXPECT_EQ(2049, stream.GetPosition());
    } // the destructor flushes
    EXPECT_EQ(expected, ReadBytes(path));
}

TEST(CFileOutStream, AppendsAtTheEndOrTruncates)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"log.txt", "0123456789");
    {
        // TRUE appends, so the position starts at the existing size: 10 for "0123456789".
        CFileOutStream stream(path.c_str(), TRUE);
        EXPECT_EQ(10, stream.GetPosition());
        stream.Write("abcde", 5);
        EXPECT_EQ(15, stream.GetPosition());
        // Close resets the position to 0 and leaves the stream closed, so the Write of "lost" is
        // dropped and never reaches the file.
        stream.Close();
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_EQ(0, stream.GetPosition());
        stream.Write("lost", 4);
    }
    EXPECT_EQ("0123456789abcde", ReadBytes(path));
    {
        // FALSE truncates, so the 15 bytes written before are replaced by "new" alone.
        CFileOutStream stream(path.c_str(), FALSE);
        EXPECT_EQ(0, stream.GetPosition());
        stream.Write("new", 3);
    }
    EXPECT_EQ("new", ReadBytes(path));
    // The error text is cleared so the check below sees only the message from this open.
    g_strLastError = L"";
    // Appending to a file that does not exist fails instead of creating it; the message ends in a
    // tab.
    CFileOutStream missing(folder.Path(L"missing.txt").c_str(), TRUE);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(missing.HasFailed());
    EXPECT_EQ(CString(L"File ") + folder.Path(L"missing.txt").c_str() + L" not exists!\t", g_strLastError);
}

TEST(CFileOutStream, SeekFlushesAndMoves)
{
    ScratchFolder folder;
    std::wstring path = folder.Path(L"seek.bin");
    {
        CFileOutStream stream(path.c_str(), FALSE);
        stream.Write("abcdef", 6);
        // Seek moves relative to the current position, from 6 back 4 to 2, and flushes the 6
        // pending bytes first; "XY" then overwrites "cd".
        EXPECT_EQ(2, stream.Seek(-4));
        EXPECT_EQ(6, SizeOnDisk(path));
        stream.Write("XY", 2);
        EXPECT_EQ(4, stream.GetPosition());
        EXPECT_FALSE(stream.HasFailed());
    }
    EXPECT_EQ("abXYef", ReadBytes(path));
}

TEST(CFileOutStream, WithoutAFileNothingIsWritten)
{
    // With a null path the stream is still a file stream but is failed and closed; writes are
    // dropped, Seek returns 0 and Flush reports success.
    CFileOutStream stream(nullptr, FALSE);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_TRUE(stream.IsFile());
    EXPECT_TRUE(stream.HasFailed());
    stream.Write("abc", 3);
    stream.PutByte('x');
    EXPECT_EQ(0, stream.GetPosition());
    EXPECT_EQ(0, stream.Seek(5));
    EXPECT_TRUE(stream.Flush());
    stream.Close();
}

TEST(CFileOutStream, FileInUseElsewhereFailsAndStaysIntact)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"held.ini", "keep me");
    // Share mode 0 gives this handle sole access, so the stream's own open fails and must leave
    // the contents as they were.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    g_strLastError = L"";
    {
        CFileOutStream stream(path.c_str(), FALSE);
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_TRUE(stream.HasFailed());
        EXPECT_FALSE(g_strLastError.IsEmpty());
        stream.Write("lost", 4);
    }
    // The handle is released only after the stream is destroyed, so the destructor runs while the
    // file is still held.
    CloseHandle(held);
    EXPECT_EQ("keep me", ReadBytes(path));
}

TEST(CFileOutStream, WriteErrorsAreKept)
{
    // buffered bytes go through the buffer and direct bytes bypass it. With 10+0 the failure shows
    // only at Flush, which returns FALSE. With 0+4096 and 100+3000 the direct write fails during
    // Write, so nothing is pending when Flush runs.
    struct Case { const char* name; int buffered; int direct; };
    const Case cases[] = {
        {"flush of the buffer", 10, 0},
        {"write that bypasses the buffer", 0, 4096},
        {"buffered bytes, then a direct write", 100, 3000},
    };
    for (const Case& c : cases) {
        // FULL_DEVICE opens fine and only its writes fail, so HasFailed starts out false.
        CFileOutStream stream(FULL_DEVICE, FALSE);
        ASSERT_TRUE(stream.IsOpen()) << c.name;
        EXPECT_FALSE(stream.HasFailed()) << c.name;
        std::string data(c.buffered + c.direct, 'z');
        g_strLastError = L"";
        stream.Write(data.data(), c.buffered);
        stream.Write(data.data() + c.buffered, c.direct);
        BOOL flushed = stream.Flush();
        EXPECT_TRUE(stream.HasFailed()) << c.name;
        EXPECT_FALSE(g_strLastError.IsEmpty()) << c.name;
        EXPECT_EQ(c.direct == 0 ? FALSE : TRUE, flushed) << c.name; // nothing was left to flush
        // The failure stays, whatever follows.
        EXPECT_TRUE(stream.Flush());
        // Closing does not clear the failure flag.
        stream.Close();
        EXPECT_TRUE(stream.HasFailed()) << c.name;
    }
}
