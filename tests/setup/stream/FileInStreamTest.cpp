// The file input stream over real files: its read-ahead across block boundaries, moves, limits and
// the ownership of the files it reads.
#include "stream/FileInStream.h"

#include "ScratchFolder.h"
#include "afx/AfxFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// The file spans more than two read-ahead blocks of 2048 bytes (the size the tests below show), so
// reads cross block edges and the end falls in the middle of a block.
const int FILE_SIZE = 5000;

std::string Pattern(int size)
{
    std::string bytes(size, '\0');
    // Byte i is i*7 mod 251; byte 40, for example, is 280 - 251 = 29.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

// A stream over a 5000-byte file of the pattern, opened from a handle that the stream owns.
class FileInStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_folder.Write(L"pattern.bin", Pattern(FILE_SIZE));
        // Open takes a raw handle. OwnsOnlyTheFilesItOpens shows that the stream closes such a
        // handle when it is destroyed.
        m_stream.Open(CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(m_stream.IsOpen());
    }

    std::string ReadString(int count)
    {
        std::string bytes(count, '\0');
        int n = m_stream.Read(&bytes[0], count);
        // Read returns -1 at the end, so a failed read becomes an empty string.
        bytes.resize(n > 0 ? n : 0);
        return bytes;
    }

    ScratchFolder m_folder;
    std::wstring m_path;
    CFileInStream m_stream;
};

} // namespace

TEST_F(FileInStreamTest, ReadsAcrossTheReadAheadBlocks)
{
    const std::string all = Pattern(FILE_SIZE);
    // The first five reads take 1+2000+100+2048+1 = 4150 bytes, so the last read gets only the 850
    // bytes left.
    const int reads[] = {1, 2000, 100, 2048, 1, 2500};
    int pos = 0;
    for (int count : reads) {
        int expected = count < FILE_SIZE - pos ? count : FILE_SIZE - pos;
        EXPECT_EQ(all.substr(pos, expected), ReadString(count)) << pos;
        pos += expected;
        EXPECT_EQ(pos, m_stream.GetPosition());
        EXPECT_EQ(FILE_SIZE - pos, m_stream.GetRemaining());
    }
    // Past the end, Read and ReadByte return -1 and ReadRawWord returns 0.
    EXPECT_EQ(-1, m_stream.Read(&pos, 1));
    EXPECT_EQ(-1, m_stream.ReadByte());
    EXPECT_EQ(0, m_stream.ReadRawWord());
}

TEST_F(FileInStreamTest, MovesAndReadsOfEverySizeMeetTheRightBytes)
{
    // Small reads fill the read-ahead, moves inside it stay there, large reads go to the file.
    struct Step { int skip; int read; };
    // Each step moves, then reads. From 0, 4096 bytes end at 4096; -4096 returns to 0; 30 bytes
    // end at 30; +24 reaches 54. The final -6000 clamps to 0.
    const Step steps[] = {
        {0, 4096}, {-4096, 30}, {24, 2100}, {-5, 5}, {-2000, 16}, {1000, 2048}, {3, 1}, {-3000, 30}, {7, 1994},
        {0, 3000}, {-1, 10}, {-6000, 2},
    };
    const std::string all = Pattern(FILE_SIZE);
    int pos = 0;
    for (const Step& s : steps) {
        // A move below the start stops at 0, and Skip returns the new position.
        pos = std::max(0, pos + s.skip);
        EXPECT_EQ(pos, m_stream.Skip(s.skip)) << s.skip << "/" << s.read;
        int expected = std::max(0, std::min(s.read, FILE_SIZE - pos));
        EXPECT_EQ(all.substr(pos, expected), ReadString(s.read)) << s.skip << "/" << s.read;
        pos += expected;
        EXPECT_EQ(pos, m_stream.GetPosition());
    }
}

// A read of a block or more goes past the read-ahead; a move back after it must meet the file, not
// the bytes the read-ahead held before. Each read checks the bytes that the move before it reached.
TEST_F(FileInStreamTest, AMoveBackAfterABlockReadMeetsTheFile)
{
    struct Step { int read; int skip; };
    // The second read ends exactly on the first block's edge at 2048. The 2048-byte read after it
    // ends at 4096, and the move back of 100 to 3996 is then checked by the next read.
    const Step steps[] = {
        {10, 0}, {2038, 0}, {2048, -100}, {100, -1}, {1, -2048}, {2048, -5}, {5, 0}, {10, 0}, {2048, -2048},
        {2500, -1}, {4, 0},
    };
    const std::string all = Pattern(FILE_SIZE);
    int pos = 0;
    for (const Step& s : steps) {
        int expected = std::max(0, std::min(s.read, FILE_SIZE - pos));
        EXPECT_TRUE(all.substr(pos, expected) == ReadString(s.read)) << "read " << s.read << " at " << pos;
        pos += expected;
        pos = std::max(0, pos + s.skip);
        EXPECT_EQ(pos, m_stream.Skip(s.skip)) << s.read << "/" << s.skip;
        EXPECT_EQ(pos, m_stream.GetPosition());
    }
}

// Seeded runs of reads, single bytes and moves of every size against the file's bytes.
TEST_F(FileInStreamTest, SeededReadsAndMovesMatchTheFile)
{
    const int size = 40000;
    std::string all(size, '\0');
    // The fixed seed gives the same 40000 bytes on every run.
    std::mt19937 bytes(7);
    for (char& ch : all)
        ch = static_cast<char>(bytes());
    CFileInStream stream;
    stream.Open(CreateFileW(m_folder.Write(L"large.bin", all).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(stream.IsOpen());
    const int readSizes[] = {1, 2, 7, 100, 1000, 2047, 2048, 2049, 4096, 5000, 9000};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        // Each seed starts from the beginning by moving back by the current position.
        ASSERT_EQ(0, stream.Skip(-stream.GetPosition()));
        int pos = 0;
        for (int step = 0; step < 300; ++step) {
            // Kind 0 reads a count from the list, kind 1 reads one byte, kind 2 moves within about
            // two blocks, and kind 3 makes a move that may pass either end.
            const int kind = random() % 4;
            if (kind == 0) {
                const int count = readSizes[random() % (sizeof readSizes / sizeof readSizes[0])];
                std::string bytes(count, '\0');
                const int got = stream.Read(&bytes[0], count);
                const int expected = std::max(0, std::min(count, size - pos));
                // A read with nothing left returns -1 rather than 0.
                ASSERT_EQ(expected > 0 ? expected : -1, got) << "seed " << seed << " step " << step;
                // Moves can take pos past the end, so it is capped before substr, which would
                // throw past the string's size.
                ASSERT_TRUE(all.substr(std::min(pos, size), expected) == bytes.substr(0, expected))
                    << "seed " << seed << " step " << step << ": read " << count << " at " << pos;
                pos += expected;
            } else if (kind == 1) {
                const int expected = pos < size ? static_cast<BYTE>(all[pos]) : -1;
                ASSERT_EQ(expected, stream.ReadByte()) << "seed " << seed << " step " << step;
                // ReadByte at or past the end returns -1 and leaves the position where it is.
                pos += pos < size ? 1 : 0;
            } else {
                // Moves mostly back and within a block or two, sometimes far and past either end.
                const int reach = kind == 2 ? 2 * CFileInStream::BUFFER_SIZE + 1 : size + 100;
                const int delta = static_cast<int>(random() % (2 * reach + 1)) - reach;
                pos = std::max(0, pos + delta);
                ASSERT_EQ(pos, stream.Skip(delta)) << "seed " << seed << " step " << step;
            }
            ASSERT_EQ(pos, stream.GetPosition()) << "seed " << seed << " step " << step;
            // Past the end the remaining count goes negative, size minus position, as the 5010
            // case in SkipWithoutLimit also shows.
            ASSERT_EQ(size - pos, stream.GetRemaining()) << "seed " << seed << " step " << step;
        }
    }
}

TEST_F(FileInStreamTest, ALimitBoundsLargeReads)
{
    ReadString(1);
    // The one-byte read fills the read-ahead, so the limit is set over buffered bytes at position
    // 0, and the 4096-byte read stops at 3000.
    m_stream.Skip(-1);
    m_stream.SetLimit(3000);
    EXPECT_EQ(Pattern(3000), ReadString(4096));
    EXPECT_EQ(-1, m_stream.Read(&m_path, 1));
    EXPECT_EQ(3000, m_stream.GetPosition());
}

TEST_F(FileInStreamTest, ReadErrorsReachTheCaller)
{
    CFile file;
    ASSERT_TRUE(file.Open(m_folder.Write(L"w.bin", "abc").c_str(), CFile::modeWrite));
    // Reading through a write-only CFile fails, and the error is thrown as a CFileException rather
    // than turned into -1.
    m_stream.Attach(&file);
    BYTE b;
    EXPECT_THROW(m_stream.Read(&b, 1), CFileException);
    EXPECT_THROW(m_stream.ReadByte(), CFileException);
}

TEST_F(FileInStreamTest, ReadByteAndWord)
{
    const std::string all = Pattern(FILE_SIZE);
    EXPECT_EQ(static_cast<BYTE>(all[0]), m_stream.ReadByte());
    EXPECT_EQ(static_cast<BYTE>(all[1]) | static_cast<BYTE>(all[2]) << 8, m_stream.ReadRawWord());
    m_stream.Skip(FILE_SIZE - 4);
    // From position 3, skipping 4996 reaches 4999, one byte before the end. ReadRawWord returns
    // that byte alone as the low half.
    EXPECT_EQ(static_cast<BYTE>(all[FILE_SIZE - 1]), m_stream.ReadRawWord()); // one byte left: the low half
    // With nothing left, even a zero-count read returns -1.
    EXPECT_EQ(-1, m_stream.Read(nullptr, 0));
}

TEST_F(FileInStreamTest, SkipWithoutLimit)
{
    struct Step { int delta; int position; };
    // A position past the end is kept (5010) rather than clamped, and a move back from there lands
    // inside the file again.
    const Step steps[] = {{2047, 2047}, {2, 2049}, {-49, 2000}, {-3000, 0}, {4990, 4990}, {20, 5010}, {-10, 5000}};
    for (const Step& s : steps) {
        EXPECT_EQ(s.position, m_stream.Skip(s.delta)) << s.delta;
        EXPECT_EQ(s.position, m_stream.GetPosition()) << s.delta;
        EXPECT_EQ(FILE_SIZE - s.position, m_stream.GetRemaining()) << s.delta;
    }
    m_stream.Skip(-FILE_SIZE);
    ReadString(10);
    // After 10 bytes the read-ahead covers 0 to 2047. Skipping 2050 reaches 2060, outside it, so
    // those bytes must come from the file.
    m_stream.Skip(2050);
    EXPECT_EQ(Pattern(FILE_SIZE).substr(2060, 5), ReadString(5));
}

TEST_F(FileInStreamTest, SkipAndReadWithinALimit)
{
    ReadString(100);
    // The limit counts from the current position, 100, so it ends at 3100. Moves then stop at both
    // 100 and 3100, and -4000 lands on 100, not 0.
    m_stream.SetLimit(3000);
    struct Step { int delta; int position; int remaining; };
    const Step steps[] = {{2500, 2600, 500}, {900, 3100, 0}, {-4000, 100, 3000}, {-1, 100, 3000}, {1, 101, 2999}};
    for (const Step& s : steps) {
        EXPECT_EQ(s.position, m_stream.Skip(s.delta)) << s.delta;
        EXPECT_EQ(s.position, m_stream.GetPosition()) << s.delta;
        EXPECT_EQ(s.remaining, m_stream.GetRemaining()) << s.delta;
    }
    // From 101 the limit leaves 2999 bytes, so a 4000-byte read returns just those.
    EXPECT_EQ(2999, static_cast<int>(ReadString(4000).size()));
    EXPECT_EQ(-1, m_stream.Read(&m_path, 1));
    EXPECT_EQ(-1, m_stream.ReadByte());
    EXPECT_EQ(0, m_stream.GetRemaining());
    m_stream.ClearLimit();
    // Without the limit, the remaining count runs to the file's end again: 5000 minus 3100.
    EXPECT_EQ(FILE_SIZE - 3100, m_stream.GetRemaining());
    EXPECT_EQ(Pattern(FILE_SIZE).substr(3100), ReadString(FILE_SIZE));
}

TEST_F(FileInStreamTest, ALimitSetOverBufferedBytesHolds)
{
    ReadString(10); // the read-ahead now holds 2038 more bytes
    // A limit of 5 set at position 10 ends at 15 even though the read-ahead holds more. The later
    // limit of 2 counts from 15, ending at 17.
    m_stream.SetLimit(5);
    EXPECT_EQ(Pattern(FILE_SIZE).substr(10, 5), ReadString(100));
    EXPECT_EQ(-1, m_stream.ReadByte());
    m_stream.SetLimit(2);
    EXPECT_NE(-1, m_stream.ReadByte());
    EXPECT_NE(-1, m_stream.ReadByte());
    EXPECT_EQ(-1, m_stream.ReadByte());
    EXPECT_EQ(17, m_stream.GetPosition());
}

TEST_F(FileInStreamTest, TypedReadsOverAFile)
{
    // The bytes are a 4-byte count of 5, the five bytes "1.0\0A", then 02 01 00 00. The text stops
    // at its zero, and the 32-bit value reads low byte first as 0x102.
    std::string bytes("\x05\0\0\0" "1.0\0A" "\x02\x01\0\0", 13);
    std::wstring path = m_folder.Write(L"typed.bin", bytes);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    m_stream.Attach(&file);
    CString text;
    EXPECT_TRUE(m_stream.ReadAnsiString(text));
    EXPECT_EQ(CString(L"1.0"), text);
    UINT value = 0;
    EXPECT_TRUE(m_stream.ReadInt32(&value, TRUE));
    EXPECT_EQ(0x102u, value);
    // GetFile returns the attached CFile object itself.
    EXPECT_EQ(&file, m_stream.GetFile());
}

TEST_F(FileInStreamTest, CloseClearsTheLimitAndLetsTheFileGo)
{
    // After Close, every read gives -1, and the position, moves and remaining count are all 0.
    m_stream.SetLimit(3);
    m_stream.Close();
    EXPECT_FALSE(m_stream.IsOpen());
    EXPECT_EQ(nullptr, m_stream.GetFile());
    EXPECT_EQ(-1, m_stream.Read(&m_path, 1));
    EXPECT_EQ(-1, m_stream.ReadByte());
    EXPECT_EQ(0, m_stream.GetPosition());
    EXPECT_EQ(0, m_stream.Skip(5));
    EXPECT_EQ(0, m_stream.GetRemaining());
    EXPECT_TRUE(m_stream.IsFile());
    // The file can be opened exclusively again: the stream closed its handle.
    HANDLE again = CreateFileW(m_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, again);
    CloseHandle(again);
}

TEST_F(FileInStreamTest, OwnsOnlyTheFilesItOpens)
{
    HANDLE handle = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    {
        CFileInStream stream;
        stream.Open(handle);
        BYTE b = 1;
        EXPECT_EQ(1, stream.Read(&b, 1));
        EXPECT_EQ(0, b);
    }
    // Destroying the stream deleted the file it made around the handle, which closed it.
    DWORD flags = 0;
    // GetHandleInformation fails on a closed handle.
    EXPECT_FALSE(GetHandleInformation(handle, &flags));

    CFile file;
    ASSERT_TRUE(file.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    {
        CFileInStream stream;
        stream.Attach(&file);
        BYTE b = 0;
        EXPECT_EQ(1, stream.Read(&b, 1));
    }
    // The one-byte read pulled a whole 2048-byte block into the read-ahead, which moved the file's
    // own position.
    EXPECT_EQ(2048u, file.GetPosition()); // still open: the stream did not own it

    CFileInStream invalid;
    // An invalid handle does not count as an open stream.
    invalid.Open(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(invalid.IsOpen());
}
