#include "sys/PathUtil.h"

#include "SysTestSupport.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

namespace {

class FolderTree : public ::testing::Test {
protected:
    ScratchFolder m_scratch;
};

TEST(BadPathChars, TenCharactersInTheirOrder)
{
    EXPECT_EQ(CString(L"\r\n\t/*?<>|\""), CString(BAD_PATH_CHARS));
}

TEST_F(FolderTree, CreatesOnlyTheMissingLevels)
{
    CString existing = m_scratch.At(L"one");
    ASSERT_TRUE(CreateDirectoryW(existing, nullptr));
    CString deep = existing + L"\\two\\three";
    SetLastErrorText(L"earlier");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(IsExistingFolder(deep));
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(FolderTree, ForbiddenCharacterListsAllTenAndCreatesNothing)
{
    for (const wchar_t* name : {L"a?b", L"a*b", L"a\tb", L"a/b", L"a\"b", L"a|b"}) {
        CString path = m_scratch.At(L"new\\") + name;
        EXPECT_FALSE(CreateFolderTree(path));
        EXPECT_EQ(CString(L"Directory name can't include: \r\n\t/*?<>|\""), g_strLastError);
        EXPECT_FALSE(IsExistingFolder(m_scratch.At(L"new")));
    }
}

TEST_F(FolderTree, AFileInTheWayStopsAtThatLevel)
{
    CString blocker = m_scratch.Write(L"Norv", "a file, not a folder").c_str();
    EXPECT_FALSE(CreateFolderTree(blocker + L"\\inner"));
    EXPECT_EQ(CString(L"Directory can't be created:\r\n") + blocker, g_strLastError);
    EXPECT_FALSE(IsExistingFolder(blocker + L"\\inner"));
}

TEST_F(FolderTree, FoldersMadeBeforeAFailureStay)
{
    // No file system takes a name of 300 characters.
    CString made = m_scratch.At(L"made\\new");
    CString tooLong = made + L"\\" + CString(L'x', 300);
    EXPECT_FALSE(CreateFolderTree(tooLong + L"\\deeper"));
    EXPECT_EQ(CString(L"Directory can't be created:\r\n") + tooLong, g_strLastError);
    EXPECT_TRUE(IsExistingFolder(made));
}

// The message names the folder after the drive: the drive itself was neither tested nor created.
TEST_F(FolderTree, MissingDriveFails)
{
    DWORD drives = GetLogicalDrives();
    wchar_t letter = L'Y';
    while (letter > L'D' && (drives & (1u << (letter - L'A'))))
        --letter;
    ASSERT_FALSE(drives & (1u << (letter - L'A'))) << "every drive letter is in use";
    CString path;
    path.Format(L"%c:\\Norv", letter);
    EXPECT_FALSE(CreateFolderTree(path));
    EXPECT_EQ(CString(L"Directory can't be created:\r\n") + path, g_strLastError);
}

TEST_F(FolderTree, EmptyPathFails)
{
    EXPECT_FALSE(CreateFolderTree(L""));
    EXPECT_EQ(CString(L"Directory can't be created:\r\n"), g_strLastError);
}

} // namespace
