/*
 * Checks DeleteFileRetry and CopyFileToFolder, which clear the read-only attribute and repeat
 * attempts that the system refuses. A SysFileHolder holds a file open for a set time so that those
 * attempts fail. Each test starts with a.txt in a scratch folder and an empty "to" folder, where
 * m_target is the path a copy lands on. Tests set g_strLastError to "earlier" beforehand: a
 * success leaves it untouched, while failed attempts write their message there, even when a later
 * attempt succeeds.
 */
#include "sys/FileUtil.h"

#include "SysFileHolder.h"
#include "SysTestSupport.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Longer than any retry sequence here, so the holder lasts until Release is called.
const DWORD kHoldForever = 30000;

// Converts performance-counter ticks into milliseconds: 3,000,000 ticks at a frequency of
// 10,000,000 per second give 300 ms.
double ElapsedMs(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Builds the text that a failed copy attempt leaves, with the source path and the numeric system
// error code, such as 32 for a sharing violation.
CString CopyFailure(const CString& source, int code)
{
    CString text;
    text.Format(L"File %s Copy Failure (ErrorCode=%d)!\t", source, code);
    return text;
}

class FileRetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_source = m_scratch.Write(L"a.txt", "new content").c_str();
        m_folder = m_scratch.At(L"to");
        ASSERT_TRUE(CreateDirectoryW(m_folder, nullptr));
        m_target = m_folder + L"\\a.txt";
    }

    ScratchFolder m_scratch;
    CString m_source, m_folder, m_target;
};

TEST_F(FileRetry, DeletingNothingOrAFolderSucceeds)
{
    SetLastErrorText(L"earlier");
    // A missing file and a folder both count as deleted, and the folder must still exist
    // afterwards.
    EXPECT_TRUE(DeleteFileRetry(m_scratch.At(L"missing.txt")));
    EXPECT_TRUE(DeleteFileRetry(m_folder));
    EXPECT_TRUE(IsExistingFolder(m_folder));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(FileRetry, ReadOnlyFileIsDeleted)
{
    // The system refuses to delete a read-only file, even to root under Wine: this succeeds only
    // because the attribute goes first.
    ASSERT_TRUE(SetFileAttributesW(m_source, FILE_ATTRIBUTE_READONLY));
    // Confirms the system itself refuses, so the success below comes from DeleteFileRetry.
    ASSERT_FALSE(DeleteFileW(m_source));
    SetLastErrorText(L"earlier");
    EXPECT_TRUE(DeleteFileRetry(m_source));
    EXPECT_FALSE(IsExistingFile(m_source));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(FileRetry, FileHeldByAnotherProcessCostsOneSecondAndStays)
{
    SysFileHolder holder(m_source, kHoldForever);
    ASSERT_TRUE(holder.IsHolding());
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    EXPECT_FALSE(DeleteFileRetry(m_source));
    double elapsed = ElapsedMs(start);
    // Released before the checks, so the held file can be read and removed by the scratch folder.
    holder.Release();
    // Five waits of 200 ms, the last one after the fifth failed attempt.
    EXPECT_GE(elapsed, 1000.0);
    // After the last attempt fails, the message names the file and the file stays in place.
    EXPECT_EQ(CString(L"File ") + m_source + L" deleting failure!\t", g_strLastError);
    EXPECT_TRUE(IsExistingFile(m_source));
}

TEST_F(FileRetry, ArgumentsThatNameNoCopy)
{
    struct Case {
        CString source;
        CString folder;
        CString message;
    } cases[] = {
        {L"", m_folder, L"Null source file to copy!\t"},
        {L" \t ", m_folder, L"Null source file to copy!\t"},
        {L" " + m_source + L" ", L"  ", L"File  " + m_source + L"  copy to null directory!\t"},
        {L" x.txt ", L"", L"File  x.txt  copy to null directory!\t"},
        {L" " + m_scratch.At(L"missing.txt"), m_folder, L"File  " + m_scratch.At(L"missing.txt") + L" not found!\t"},
        {m_folder, m_scratch.Folder(), L"File " + m_folder + L" not found!\t"},
    };
    // The source and folder are trimmed only when tested for blankness or existence: the messages
    // quote the untrimmed source, and a folder given as the source counts as not found. In every
    // case the target is emptied from "stale".
    for (const Case& c : cases) {
        CString target = L"stale";
        EXPECT_FALSE(CopyFileToFolder(c.source, c.folder, target, FALSE));
        EXPECT_EQ(c.message, g_strLastError);
        EXPECT_TRUE(target.IsEmpty());
    }
}

TEST_F(FileRetry, CopiesTheTrimmedSourceIntoTheFolder)
{
    CString target;
    SetLastErrorText(L"earlier");
    // Surrounding whitespace is dropped, and the folder's trailing backslash is not doubled when
    // the name is joined on.
    EXPECT_TRUE(CopyFileToFolder(L"  " + m_source + L"\t", L" " + m_folder + L"\\ ", target, FALSE));
    EXPECT_EQ(m_target, target);
    EXPECT_EQ("new content", ReadBytes(target));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(FileRetry, SourceWithSlashesOnlyNamesTheCopyAfterTheLastOne)
{
    ASSERT_TRUE(CreateDirectoryW(m_scratch.At(L"dir"), nullptr));
    ASSERT_TRUE(CreateDirectoryW(m_scratch.At(L"dir\\sub"), nullptr));
    m_scratch.Write(L"dir\\sub\\b.txt", "slashes");
    CString source = m_scratch.At(L"dir\\sub\\b.txt");
    // With only forward slashes present, the copy takes the name after the last slash.
    source.Replace(L"\\", L"/");
    CString target;
    EXPECT_TRUE(CopyFileToFolder(source, m_folder, target, FALSE));
    EXPECT_EQ(m_folder + L"\\b.txt", target);
    EXPECT_EQ("slashes", ReadBytes(target));
}

TEST_F(FileRetry, CopyOfAReadOnlySourceIsWritable)
{
    ASSERT_TRUE(SetFileAttributesW(m_source, FILE_ATTRIBUTE_READONLY));
    CString target;
    EXPECT_TRUE(CopyFileToFolder(m_source, m_folder, target, FALSE));
    // The copy must not inherit the source's read-only attribute.
    EXPECT_FALSE(IsReadOnlyFile(target));
    // Restores the source attribute so the scratch folder can delete it.
    SetFileAttributesW(m_source, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileRetry, SkipsATargetWithinTwoSecondsOfTheSource)
{
    struct Case {
        const char* target;
        int offsetSeconds;
        BOOL skipIfSame;
        const char* expected;
    } cases[] = {
        {"old content", 2, TRUE, "old content"},
        {"old content", -2, TRUE, "old content"},
        {"old content", 0, TRUE, "old content"},
        {"old content", 3, TRUE, "new content"},
        {"old content", -3, TRUE, "new content"},
        {"short", 0, TRUE, "new content"},
        {"old content", 0, FALSE, "new content"},
    };
    // The source stays at time 0 while each case moves the target.
    SetModified(m_source, 0);
    // A target is skipped only when skipIfSame is set, its length matches, and its time lies
    // within ±2 s. "short" (5 bytes against 11) is replaced although its time matches, and so is a
    // target 3 s off.
    for (const Case& c : cases) {
        m_scratch.Write(L"to\\a.txt", c.target);
        SetModified(m_target, c.offsetSeconds);
        CString target;
        EXPECT_TRUE(CopyFileToFolder(m_source, m_folder, target, c.skipIfSame));
        EXPECT_EQ(m_target, target);
        EXPECT_EQ(c.expected, ReadBytes(m_target))
            << "offset " << c.offsetSeconds << ", skip " << c.skipIfSame;
    }
}

TEST_F(FileRetry, CopySucceedsOnceTheHolderLetsGo)
{
    m_scratch.Write(L"to\\a.txt", "held content");
    // Let go well inside the 800 ms that the retries wait in all.
    SysFileHolder holder(m_target, 300);
    ASSERT_TRUE(holder.IsHolding());
    CString target;
    EXPECT_TRUE(CopyFileToFolder(m_source, m_folder, target, FALSE));
    // Waits for the holder to end before reading the target.
    holder.WaitUntilLetGo();
    EXPECT_EQ("new content", ReadBytes(m_target));
    // The message of the failed attempts stays after the success.
    EXPECT_EQ(CopyFailure(m_source, ERROR_SHARING_VIOLATION), g_strLastError);
}

TEST_F(FileRetry, CopyFailsWhileTheTargetStaysHeld)
{
    m_scratch.Write(L"to\\a.txt", "held content");
    SysFileHolder holder(m_target, kHoldForever);
    ASSERT_TRUE(holder.IsHolding());
    CString target;
    EXPECT_FALSE(CopyFileToFolder(m_source, m_folder, target, FALSE));
    holder.Release();
    EXPECT_EQ(CopyFailure(m_source, ERROR_SHARING_VIOLATION), g_strLastError);
    // The refused copy leaves the old target content in place.
    EXPECT_EQ("held content", ReadBytes(m_target));
}

TEST_F(FileRetry, CopyOntoItselfLeavesTheFileIntact)
{
    CString target;
    // The target folder holds the source itself, so target and source are the same path. The copy
    // fails, yet target is still filled in and the content survives.
    EXPECT_FALSE(CopyFileToFolder(m_source, m_scratch.Folder(), target, FALSE));
    EXPECT_EQ(m_source, target);
    EXPECT_EQ("new content", ReadBytes(m_source));
}

// Root under Wine overwrites read-only files; the build runs this case once more as an ordinary
// user, with SYS_REQUIRE_READONLY_REFUSAL set, where the system refuses as Windows does.
TEST_F(FileRetry, ReadOnlyTargetIsReplacedAtTheSecondAttempt)
{
    CString probe = m_scratch.Write(L"probe.txt", "probe").c_str();
    ASSERT_TRUE(SetFileAttributesW(probe, FILE_ATTRIBUTE_READONLY));
    // This probe tells whether this user can overwrite a read-only file at all. The retry under
    // test only matters where the system refuses.
    if (CopyFileW(m_source, probe, FALSE)) {
        if (getenv("SYS_REQUIRE_READONLY_REFUSAL"))
            FAIL() << "the system replaced a read-only file";
        GTEST_SKIP() << "this user may replace read-only files";
    }
    m_scratch.Write(L"to\\a.txt", "read-only content");
    ASSERT_TRUE(SetFileAttributesW(m_target, FILE_ATTRIBUTE_READONLY));
    CString target;
    EXPECT_TRUE(CopyFileToFolder(m_source, m_folder, target, FALSE));
    EXPECT_EQ("new content", ReadBytes(m_target));
    EXPECT_FALSE(IsReadOnlyFile(m_target));
    // The refused first attempt's message stays even though the second attempt cleared the
    // attribute and succeeded.
    EXPECT_EQ(CopyFailure(m_source, ERROR_ACCESS_DENIED), g_strLastError);
}

} // namespace
