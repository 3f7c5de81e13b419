/*
 * Checks CreateFolderTree and ListFolderTreeLevels. ListFolderTreeLevels turns a path into growing
 * prefixes, one per level, skipping drive and share roots. CreateFolderTree rejects any of
 * BAD_PATH_CHARS before creating anything. It then creates the missing levels in order and stops
 * at the first that fails, keeping those already made and naming the failed level in
 * g_strLastError. WineShare provides a real UNC share served from a local folder.
 */
#include "sys/PathUtil.h"

#include "SysTestSupport.h"
#include "WineShare.h"
#include "afx/AfxArray.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The levels joined by '|', to compare with one text.
CString Levels(LPCTSTR path)
{
    CStringArray levels;
    ListFolderTreeLevels(path, levels);
    CString joined;
    for (INT_PTR i = 0; i < levels.GetSize(); ++i)
        joined += (i ? L"|" : L"") + levels[i];
    return joined;
}

class FolderTree : public ::testing::Test {
protected:
    ScratchFolder m_scratch;
};

TEST(BadPathChars, TenCharactersInTheirOrder)
{
    // The message for a forbidden character lists these ten characters in this exact order.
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
    // Running again on an existing tree succeeds and records nothing.
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(FolderTree, ForbiddenCharacterListsAllTenAndCreatesNothing)
{
    // The "/" case shows that only the backslash separates levels. In every case the parent "new"
    // is not created either, so the character check comes before any creation.
    for (const wchar_t* name : {L"a?b", L"a*b", L"a\tb", L"a/b", L"a\"b", L"a|b"}) {
        CString path = m_scratch.At(L"new\\") + name;
        EXPECT_FALSE(CreateFolderTree(path));
        EXPECT_EQ(CString(L"Directory name can't include: \r\n\t/*?<>|\""), g_strLastError);
        EXPECT_FALSE(IsExistingFolder(m_scratch.At(L"new")));
    }
}

TEST_F(FolderTree, AFileInTheWayStopsAtThatLevel)
{
    // A file occupying a level's name makes that level fail, and the message names the file's
    // path.
    CString blocker = m_scratch.Write(L"Norv", "a file, not a folder").c_str();
    EXPECT_FALSE(CreateFolderTree(blocker + L"\\inner"));
    EXPECT_EQ(CString(L"Directory can't be created:\r\n") + blocker, g_strLastError);
    EXPECT_FALSE(IsExistingFolder(blocker + L"\\inner"));
}

TEST_F(FolderTree, FoldersMadeBeforeAFailureStay)
{
    // No file system takes a name of 300 characters.
    CString made = m_scratch.At(L"made\\new");
    // A 300-character name fails at that level, while "made" and "made\\new" before it are created
    // and kept.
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
    // Searches down from Y to D for an unused letter; each letter is one bit of the mask, so Y is
    // bit 24.
    while (letter > L'D' && (drives & (1u << (letter - L'A'))))
        --letter;
    ASSERT_FALSE(drives & (1u << (letter - L'A'))) << "every drive letter is in use";
    CString path;
    path.Format(L"%c:\\Norv", letter);
    EXPECT_FALSE(CreateFolderTree(path));
    // The drive is not a level, so the first failure is "X:\\Norv", where X is the letter chosen
    // above.
    EXPECT_EQ(CString(L"Directory can't be created:\r\n") + path, g_strLastError);
}

// Drives and shares are neither tested nor created; every other level is, in order.
TEST(FolderTreeLevels, DrivesAndSharesAreSkipped)
{
    struct Case { const wchar_t* path; const wchar_t* levels; };
    // A doubled backslash yields an extra level ending in a backslash. A relative path starts at
    // its first name. The "\\\\?\\", "\\\\?\\UNC" (any case) and "\\\\.\\" prefixes are skipped
    // together with the drive or share behind them.
    const Case cases[] = {
        {L"C:\\Norv\\1.0", L"C:\\Norv|C:\\Norv\\1.0"},
        {L"C:", L""},
        {L"C:\\a\\\\b", L"C:\\a|C:\\a\\|C:\\a\\\\b"},
        {L"Norv\\Temp", L"Norv|Norv\\Temp"},
        {L"\\\\server\\share\\Norv\\Temp", L"\\\\server\\share\\Norv|\\\\server\\share\\Norv\\Temp"},
        {L"\\\\server\\share", L""},
        {L"\\\\server", L""},
        {L"\\\\?\\C:\\Norv\\Temp", L"\\\\?\\C:\\Norv|\\\\?\\C:\\Norv\\Temp"},
        {L"\\\\?\\UNC\\server\\share\\Norv", L"\\\\?\\UNC\\server\\share\\Norv"},
        {L"\\\\?\\unc\\server\\share\\a\\b", L"\\\\?\\unc\\server\\share\\a|\\\\?\\unc\\server\\share\\a\\b"},
        {L"\\\\?\\UNC\\server\\share", L""},
        {L"\\\\.\\C:\\Norv", L"\\\\.\\C:\\Norv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.levels), Levels(c.path)) << testing::PrintToString(CString(c.path));
    // An empty path is one empty level, which no folder can be.
    CStringArray levels;
    // Empty and null paths both give a single empty level.
    for (LPCTSTR path : {L"", static_cast<LPCTSTR>(nullptr)}) {
        ListFolderTreeLevels(path, levels);
        ASSERT_EQ(1, levels.GetSize());
        EXPECT_TRUE(levels[0].IsEmpty());
    }
}

TEST_F(FolderTree, ALongPathPrefixIsTakenAsItComes)
{
    CString deep = L"\\\\?\\" + m_scratch.At(L"one\\two");
    SetLastErrorText(L"earlier");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(IsExistingFolder(m_scratch.At(L"one\\two")));
    EXPECT_TRUE(IsExistingFolder(deep));
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
    // Past the prefix the forbidden characters stay forbidden.
    EXPECT_FALSE(CreateFolderTree(deep + L"\\a?b"));
    EXPECT_EQ(CString(L"Directory name can't include: \r\n\t/*?<>|\""), g_strLastError);
    EXPECT_FALSE(IsExistingFolder(deep + L"\\a?b"));
}

// Wine serves "\\server\share" from a folder of its prefix, so the share is real to the installer.
TEST_F(FolderTree, FoldersUnderAShare)
{
    WineShare share;
    ASSERT_TRUE(share.IsReady()) << "no share could be made under the Wine prefix";
    // substr(1) drops one leading backslash, so "\\\\srv\\sh" becomes "\\\\?\\UNC\\srv\\sh".
    for (const std::wstring& root : {share.Unc(), L"\\\\?\\UNC" + share.Unc().substr(1)}) {
        CString deep = (root + L"\\Norv\\1.0").c_str();
        EXPECT_TRUE(CreateFolderTree(deep)) << testing::PrintToString(deep) << ": " << testing::PrintToString(g_strLastError);
        EXPECT_TRUE(IsExistingFolder(deep));
        // The folders must appear under the share's local folder as well.
        EXPECT_TRUE(IsExistingFolder((share.Local() + L"\\Norv\\1.0").c_str()));
        EXPECT_TRUE(CreateFolderTree(deep));
    }
}

TEST_F(FolderTree, AMissingShareNamesTheFirstFolderUnderIt)
{
    const CString path = L"\\\\kitnoserver\\noshare\\Norv\\1.0";
    EXPECT_FALSE(CreateFolderTree(path));
    // The server and share are never tested, so the first level beneath them is the one reported.
    EXPECT_EQ(CString(L"Directory can't be created:\r\n\\\\kitnoserver\\noshare\\Norv"), g_strLastError);
}

TEST_F(FolderTree, EmptyPathFails)
{
    EXPECT_FALSE(CreateFolderTree(L""));
    // The empty level gives the message header followed by an empty name.
    EXPECT_EQ(CString(L"Directory can't be created:\r\n"), g_strLastError);
}

} // namespace
