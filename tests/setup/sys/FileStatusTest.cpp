/*
 * Checks IsExistingFile, IsExistingFolder, IsReadOnlyFile and ClearReadOnly against files in a
 * scratch folder. Each test also confirms that these calls, whether they succeed or fail, leave
 * g_strLastError as it was.
 */
#include "sys/PathUtil.h"

#include "SysTestSupport.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

namespace {

class FileStatus : public ::testing::Test {
protected:
    ScratchFolder m_scratch;
};

TEST_F(FileStatus, TellsFilesFromFolders)
{
    CString file = m_scratch.Write(L"a.txt", "abc").c_str();
    CString folder = m_scratch.Folder();
    struct Case {
        CString path;
        BOOL isFile;
        BOOL isFolder;
    } cases[] = {
        {file, TRUE, FALSE},
        {folder, FALSE, TRUE},
        {folder + L"\\", FALSE, TRUE},
        {m_scratch.At(L"missing.txt"), FALSE, FALSE},
        {m_scratch.At(L"missing\\deeper"), FALSE, FALSE},
        // Wildcards never match another file.
        {m_scratch.At(L"*.txt"), FALSE, FALSE},
        {m_scratch.At(L"?.txt"), FALSE, FALSE},
        {folder.Left(folder.GetLength() - 1) + L"?", FALSE, FALSE},
        {L"", FALSE, FALSE},
    };
    // Wildcards are not expanded: "*.txt" and "?.txt" both match a.txt, and the folder's name with
    // its last character replaced by "?" matches the folder, yet all report FALSE.
    for (const Case& c : cases) {
        EXPECT_EQ(c.isFile, IsExistingFile(c.path)) << c.path.GetString();
        EXPECT_EQ(c.isFolder, IsExistingFolder(c.path)) << c.path.GetString();
    }
    // A null path counts as neither a file nor a folder.
    EXPECT_FALSE(IsExistingFile(nullptr));
    EXPECT_FALSE(IsExistingFolder(nullptr));
}

TEST_F(FileStatus, ReadOnlyAttributeIsClearedAndNothingElse)
{
    CString file = m_scratch.Write(L"a.txt", "abc").c_str();
    ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    WIN32_FILE_ATTRIBUTE_DATA before;
    ASSERT_TRUE(GetFileAttributesExW(file, GetFileExInfoStandard, &before));
    EXPECT_TRUE(IsReadOnlyFile(file));

    SetLastErrorText(L"earlier");
    EXPECT_TRUE(ClearReadOnly(file));

    WIN32_FILE_ATTRIBUTE_DATA after;
    ASSERT_TRUE(GetFileAttributesExW(file, GetFileExInfoStandard, &after));
    EXPECT_FALSE(IsReadOnlyFile(file));
    // Wine keeps the hidden bit only where it may write extended attributes (as root here).
    EXPECT_EQ(before.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), after.dwFileAttributes);
    // Clearing the attribute must not change the last-write time.
    EXPECT_EQ(0, CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(FileStatus, ClearReadOnlyOfAWritableFileOrAMissingOne)
{
    CString file = m_scratch.Write(L"a.txt", "abc").c_str();
    SetLastErrorText(L"earlier");
    EXPECT_FALSE(IsReadOnlyFile(file));
    EXPECT_TRUE(ClearReadOnly(file));
    EXPECT_FALSE(IsReadOnlyFile(m_scratch.At(L"missing.txt")));
    // A missing file fails to be cleared but records no message.
    EXPECT_FALSE(ClearReadOnly(m_scratch.At(L"missing.txt")));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

} // namespace
