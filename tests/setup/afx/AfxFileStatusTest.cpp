/*
 * Checks CFile's static and per-handle GetStatus and its static SetStatus from afx/AfxFile.h
 * against files in a ScratchFolder. Size, attributes, times and full name are read back. SetStatus
 * writes attributes and non-zero times, and a missing file raises CFileException. UtcTime builds a
 * FILETIME from UTC calendar fields, and the local operator== compares two FILETIMEs through
 * CompareFileTime.
 */
#include "afx/AfxFile.h"

#include <gtest/gtest.h>

#include "ScratchFolder.h"

namespace {

FILETIME UtcTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME st = {year, month, 0, day, hour, minute, second, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

bool operator==(const FILETIME& a, const FILETIME& b)
{
    return CompareFileTime(&a, &b) == 0;
}

} // namespace

TEST(CFileStatus, StatusReportsAttributesTimesSizeAndFullName)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"s.txt", "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(5u, status.m_size);
    EXPECT_EQ(0, status.m_attribute & (CFile::readOnly | CFile::directory));
    EXPECT_EQ(path, status.m_szFullName);
    // A non-zero high part shows that a real modification time was read.
    EXPECT_NE(0u, status.m_mtime.dwHighDateTime);

    CFileStatus byHandle;
    CFile file(path.c_str(), CFile::modeRead);
    ASSERT_TRUE(file.GetStatus(byHandle));
    EXPECT_EQ(5u, byHandle.m_size);
    // Reading by handle and reading by name give the same modification time and full name.
    EXPECT_TRUE(status.m_mtime == byHandle.m_mtime);
    EXPECT_EQ(path, byHandle.m_szFullName);

    CFileStatus dir;
    ASSERT_TRUE(CFile::GetStatus(folder.Path().c_str(), dir));
    EXPECT_EQ(CFile::directory, dir.m_attribute & CFile::directory);

    // Asked by name: a wildcard matches no file, and a missing file has no status.
    CFileStatus none;
    EXPECT_FALSE(CFile::GetStatus(folder.Path(L"*").c_str(), none));
    EXPECT_FALSE(CFile::GetStatus(folder.Path(L"s.tx?").c_str(), none));
    EXPECT_FALSE(CFile::GetStatus(folder.Path(L"gone.txt").c_str(), none));
    // A CFile that has opened nothing has no status to report.
    EXPECT_FALSE(CFile().GetStatus(none));
}

TEST(CFileStatus, SetStatusClearsReadOnlyAndKeepsTheTimes)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"ro.txt", "data");
    const FILETIME created = UtcTime(2019, 5, 6, 7, 8, 9);
    const FILETIME modified = UtcTime(2020, 1, 2, 3, 4, 5);

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    status.m_ctime = created;
    status.m_mtime = modified;
    status.m_attribute |= CFile::readOnly;
    CFile::SetStatus(path.c_str(), status);
    // SetStatus applied the read-only bit along with the two times.
    EXPECT_NE(0u, GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);

    // The round trip the file utilities make: read, clear read-only, write back.
    CFileStatus readOnly;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), readOnly));
    // The read-only file still reports the modification time set just before.
    EXPECT_TRUE(readOnly.m_mtime == modified);
    // Some file systems keep no creation time that can be set (Wine's on Linux among them).
    const FILETIME keptCreated = readOnly.m_ctime;
    readOnly.m_attribute &= ~CFile::readOnly;
    CFile::SetStatus(path.c_str(), readOnly);

    CFileStatus after;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), after));
    EXPECT_EQ(0, after.m_attribute & CFile::readOnly);
    EXPECT_TRUE(after.m_mtime == modified);
    EXPECT_TRUE(after.m_ctime == keptCreated);
    CFile writable;
    // Opening for writing shows that read-only was cleared on disk.
    EXPECT_TRUE(writable.Open(path.c_str(), CFile::modeWrite));
}

TEST(CFileStatus, ZeroTimesAreLeftAloneAndAMissingFileRaises)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"t.txt", "x");
    CFileStatus before;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), before));
    CFileStatus status = before;
    // Zero times mean that time is left as it is, while the hidden bit is still applied.
    status.m_ctime = status.m_mtime = status.m_atime = FILETIME{0, 0};
    status.m_attribute |= CFile::hidden;
    CFile::SetStatus(path.c_str(), status);
    CFileStatus after;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), after));
    EXPECT_TRUE(after.m_mtime == before.m_mtime);
    EXPECT_TRUE(after.m_ctime == before.m_ctime);
    EXPECT_EQ(CFile::hidden, after.m_attribute & CFile::hidden);

    try {
        // A missing file raises CFileException carrying fileNotFound, the Windows error code and
        // the name as given.
        CFile::SetStatus(folder.Path(L"gone.txt").c_str(), status);
        ADD_FAILURE() << "nothing raised";
    } catch (const CFileException& e) {
        EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e.m_lOsError);
        EXPECT_EQ(CString(folder.Path(L"gone.txt").c_str()), e.m_strFileName);
    }
}

TEST(CFileStatus, AFolderTakesNewTimesAndKeepsBeingAFolder)
{
    ScratchFolder folder;
    std::wstring path = folder.Path(L"sub");
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    status.m_mtime = UtcTime(2018, 8, 9, 10, 11, 12);
    status.m_attribute |= CFile::archive;
    // A folder accepts a new modification time and the archive bit without raising, and it stays a
    // folder.
    EXPECT_NO_THROW(CFile::SetStatus(path.c_str(), status));
    CFileStatus after;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), after));
    EXPECT_TRUE(after.m_mtime == status.m_mtime);
    EXPECT_EQ(CFile::directory, after.m_attribute & CFile::directory);
}
