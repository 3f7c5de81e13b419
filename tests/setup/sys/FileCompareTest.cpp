/*
 * Checks how files are compared by time and by size. CompareFileTimes treats two times as equal
 * when they lie within two whole seconds of each other, and otherwise returns only the sign of the
 * difference. GetFileTimesAndLength returns a file's length, or -1 with g_strLastError set.
 * CompareFiles reports any missing file as different; otherwise it compares sizes first, then
 * times, as its flags allow. The fixture tests write into a ScratchFolder and set each file's
 * modification time with SetModified, as a seconds offset from FixedTime.
 */
#include "sys/FileUtil.h"

#include "SysTestSupport.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

namespace {

// Offsets of ±2 s still count as equal and ±3 s do not; spans of 400 years forward and 100 years
// back must still give only -1 or 1.
TEST(CompareFileTimes, EqualWithinTwoWholeSeconds)
{
    struct Case {
        LONGLONG seconds;
        int expected;
    } cases[] = {
        {0, 0}, {1, 0}, {-1, 0}, {2, 0}, {-2, 0}, {3, 1}, {-3, -1}, {86400, 1}, {-86400, -1},
        {400LL * 86400 * 365, 1}, {-100LL * 86400 * 365, -1},
    };
    COleDateTime base(FixedTime(0));
    for (const Case& c : cases) {
        COleDateTime other(FixedTime(c.seconds));
        EXPECT_EQ(c.expected, CompareFileTimes(other, base)) << c.seconds;
        // Swapping the arguments must flip the sign, so the comparison is antisymmetric.
        EXPECT_EQ(-c.expected, CompareFileTimes(base, other)) << c.seconds;
    }
}

class FileCompare : public ::testing::Test {
protected:
    ScratchFolder m_scratch;
};

TEST_F(FileCompare, TimesAndLengthOfAFile)
{
    CString path = m_scratch.Write(L"a.txt", "abcdef").c_str();
    SetModified(path, 5);
    COleDateTime created, modified;
    EXPECT_EQ(6, GetFileTimesAndLength(path, created, modified));
    EXPECT_TRUE(modified == COleDateTime(FixedTime(5)));
    // The creation time is only required to be valid, because the system sets it when the file is
    // written.
    EXPECT_EQ(COleDateTime::valid, created.GetStatus());
}

TEST_F(FileCompare, FileThatCantBeOpenedHasNoLength)
{
    COleDateTime created, modified;
    EXPECT_EQ(-1, GetFileTimesAndLength(m_scratch.At(L"missing.txt"), created, modified));
    EXPECT_EQ(SystemMessage(ERROR_FILE_NOT_FOUND), g_strLastError);
}

TEST_F(FileCompare, FileLongerThanAnIntCountsHasNoLength)
{
    // Past 4 GiB, so that the low 32 bits alone would look like a small file.
    CString path = WriteSparseFile(m_scratch.Path(L"huge.bin"), (4LL << 30) + 6).c_str();
    COleDateTime created, modified;
    EXPECT_EQ(-1, GetFileTimesAndLength(path, created, modified));
    // Unlike the not-found case, this message names the path after the system text.
    EXPECT_EQ(SystemMessage(ERROR_FILE_TOO_LARGE, path), g_strLastError);
}

TEST_F(FileCompare, MissingFileIsAlwaysDifferent)
{
    CString path = m_scratch.Write(L"a.txt", "abc").c_str();
    CString missing = m_scratch.At(L"missing.txt");
    for (BOOL bySize : {FALSE, TRUE}) {
        for (BOOL byTime : {FALSE, TRUE}) {
            EXPECT_EQ(1, CompareFiles(path, missing, bySize, byTime));
            EXPECT_EQ(1, CompareFiles(missing, path, bySize, byTime));
            // Even a missing file compared with itself gives 1, under every flag combination.
            EXPECT_EQ(1, CompareFiles(missing, missing, bySize, byTime));
        }
    }
}

TEST_F(FileCompare, BySizeThenByTime)
{
    CString six = m_scratch.Write(L"six.txt", "abcdef").c_str();
    CString three = m_scratch.Write(L"three.txt", "abc").c_str();
    CString sixLater = m_scratch.Write(L"six-later.txt", "ghijkl").c_str();
    SetModified(six, 0);
    SetModified(three, 100);
    SetModified(sixLater, 3);
    struct Case {
        CString a, b;
        BOOL bySize, byTime;
        int expected;
    } cases[] = {
        {six, three, TRUE, TRUE, 3},      {three, six, TRUE, FALSE, -3}, {six, three, FALSE, TRUE, -1},
        {six, three, FALSE, FALSE, 0},    {six, sixLater, TRUE, TRUE, -1}, {sixLater, six, TRUE, TRUE, 1},
        {six, sixLater, TRUE, FALSE, 0},  {six, six, TRUE, TRUE, 0},
    };
    // Size is checked before time: six against three with both flags gives 6 - 3 = 3. With only
    // byTime it gives -1, because six (0 s) is older than three (100 s). six against sixLater have
    // equal sizes and lie 3 s apart, so they give -1 even when size goes first.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CompareFiles(c.a, c.b, c.bySize, c.byTime)) << "case " << (&c - cases);
}

} // namespace
