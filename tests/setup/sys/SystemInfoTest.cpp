/*
 * Tests of CSystemInfo on scripted facts: how OSVERSIONINFOEX data is classified into OSVER codes,
 * how IsWindowsVersion compares them, how each candidate root becomes a folder, and how the base
 * folder is searched for. ScriptedSystemInfo overrides GetCandidateRoot, so a test can replace
 * roots by index and count how often they are asked for. The BaseFolderSearch fixture points every
 * root into a scratch folder and refuses a candidate by putting a file named Norv where its folder
 * would go. The preset last-error text "earlier" shows whether any candidate failed, and which one
 * failed last.
 */
#include "sys/SystemInfo.h"

#include "SysTestSupport.h"
#include "WineShare.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <shlobj.h>

namespace {

// Only the platform, version numbers and product type are set, and every other field stays zero.
OSVERSIONINFOEXW Version(DWORD platform, DWORD major, DWORD minor, BYTE productType = VER_NT_WORKSTATION)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wProductType = productType;
    return info;
}

TEST(SystemInfoVersion, ClassifiedByPlatformVersionAndProductType)
{
    const DWORD nt = VER_PLATFORM_WIN32_NT;
    struct Case {
        OSVERSIONINFOEXW info;
        int code;
    } cases[] = {
        {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10), OSVER_NOT_NT},
        {Version(VER_PLATFORM_WIN32_WINDOWS, 6, 1), OSVER_NOT_NT},
        {Version(VER_PLATFORM_WIN32s, 3, 10), OSVER_NOT_NT},
        {Version(nt, 3, 51), OSVER_NT4},
        {Version(nt, 4, 0), OSVER_NT4},
        {Version(nt, 5, 0), OSVER_2000},
        {Version(nt, 5, 1), OSVER_XP},
        {Version(nt, 5, 2, VER_NT_SERVER), OSVER_2003},
        {Version(nt, 5, 3), OSVER_LATER},
        {Version(nt, 6, 0, VER_NT_WORKSTATION), OSVER_VISTA},
        {Version(nt, 6, 0, VER_NT_SERVER), OSVER_2008},
        {Version(nt, 6, 0, VER_NT_DOMAIN_CONTROLLER), OSVER_2008},
        {Version(nt, 6, 1), OSVER_LATER},
        {Version(nt, 6, 3), OSVER_LATER},
        {Version(nt, 10, 0), OSVER_LATER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, CSystemInfo::ClassifyVersion(c.info))
            << c.info.dwPlatformId << " " << c.info.dwMajorVersion << "." << c.info.dwMinorVersion;
}

// System information with given facts and given candidate roots (-1: the real root).
class ScriptedSystemInfo : public CSystemInfo {
public:
    // The given system folder and version code become the object's facts in place of the running
    // system's.
    ScriptedSystemInfo(LPCTSTR systemDir, int winVersion) : CSystemInfo(systemDir, winVersion) {}

    // An index missing from the map falls back to the base class's root, and an empty CString
    // entry stands for a special folder that has no path.
    std::map<int, CString> m_roots;
    // The counter is mutable because GetCandidateRoot is const. It counts every root query, so a
    // test can show that a later call asks for none.
    mutable int m_rootQueries = 0;

    // The qualified call skips the override, so m_roots has no effect here.
    CString RealRoot(int index) const { return CSystemInfo::GetCandidateRoot(index); }

protected:
    CString GetCandidateRoot(int index) const override
    {
        ++m_rootQueries;
        auto root = m_roots.find(index);
        return root != m_roots.end() ? root->second : CSystemInfo::GetCandidateRoot(index);
    }
};

// With TRUE the check is "this version or later" in the code order, and with FALSE it must match
// exactly. For example, 2003 passes (XP, TRUE) but fails (XP, FALSE).
TEST(SystemInfoVersion, XpOrLater)
{
    struct Case {
        int code;
        BOOL xpOrLater;
    } cases[] = {
        {OSVER_NOT_NT, FALSE}, {OSVER_NT4, FALSE}, {OSVER_2000, FALSE}, {OSVER_XP, TRUE},
        {OSVER_2003, TRUE},    {OSVER_VISTA, TRUE}, {OSVER_2008, TRUE},  {OSVER_LATER, TRUE},
    };
    for (const Case& c : cases) {
        ScriptedSystemInfo info(L"C:\\WINDOWS\\system32", c.code);
        EXPECT_EQ(c.xpOrLater, info.IsWindowsVersion(OSVER_XP, TRUE)) << c.code;
        EXPECT_EQ(c.code == OSVER_XP, info.IsWindowsVersion(OSVER_XP, FALSE)) << c.code;
        EXPECT_TRUE(info.IsWindowsVersion(c.code, FALSE));
    }
}

// Indices 0 to 3 put Norv beside the root, in its parent, after dropping trailing backslashes, so
// "C:\Users\me\Documents\\" gives "C:\Users\me\Norv". A root without a named parent ("\Documents",
// "Documents") gets Norv inside it. Indices 4 and up always put Norv inside the root, so "d:"
// gives "d:\Norv".
TEST(SystemInfoCandidates, FolderOfEachCandidate)
{
    struct Case {
        int index;
        const wchar_t* root;
        const wchar_t* folder;
    } cases[] = {
        {0, L"C:\\Users\\me\\Documents", L"C:\\Users\\me\\Norv"},
        {0, L"C:\\Users\\me\\Documents\\\\", L"C:\\Users\\me\\Norv"},
        {3, L"C:\\Users\\Public\\Favorites", L"C:\\Users\\Public\\Norv"},
        {0, L"C:\\Documents", L"C:\\Norv"},
        {0, L"\\Documents", L"\\Documents\\Norv"},
        {0, L"Documents", L"Documents\\Norv"},
        {4, L"C:\\Users\\me\\Documents", L"C:\\Users\\me\\Documents\\Norv"},
        {7, L"C:\\Users\\Public\\Favorites\\", L"C:\\Users\\Public\\Favorites\\Norv"},
        {8, L"d:", L"d:\\Norv"},
        {9, L"c:", L"c:\\Norv"},
        {10, L"C:\\WINDOWS\\Downloaded Program Files", L"C:\\WINDOWS\\Downloaded Program Files\\Norv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.folder), CSystemInfo::MakeCandidateFolder(c.index, c.root)) << c.index;
}

TEST(SystemInfoCandidates, RootsOfTheRunningSystem)
{
    // Roots 0 to 7 cycle through four special folders. 8 and 9 are fixed drives, and 10 is
    // Downloaded Program Files beside system32, with or without a trailing backslash on the system
    // folder.
    ScriptedSystemInfo info(L"C:\\WINDOWS\\system32", OSVER_XP);
    const int csidl[] = {CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_TEMPLATES, CSIDL_COMMON_FAVORITES};
    for (int index = 0; index < 8; ++index) {
        CString expected;
        EXPECT_EQ(GetSpecialFolderPath(expected, csidl[index % 4]), info.RealRoot(index)) << index;
        EXPECT_FALSE(expected.IsEmpty()) << index;
    }
    EXPECT_EQ(CString(L"d:"), info.RealRoot(8));
    EXPECT_EQ(CString(L"c:"), info.RealRoot(9));
    EXPECT_EQ(CString(L"C:\\WINDOWS\\Downloaded Program Files"), info.RealRoot(10));
    EXPECT_EQ(CString(L"C:\\WINDOWS\\Downloaded Program Files\\Norv"),
              CSystemInfo::MakeCandidateFolder(10, info.RealRoot(10)));
    ScriptedSystemInfo trailing(L"C:\\WINDOWS\\system32\\", OSVER_XP);
    EXPECT_EQ(CString(L"C:\\WINDOWS\\Downloaded Program Files"), trailing.RealRoot(10));
}

// The search over candidate roots in a scratch folder; a file named Norv blocks a candidate.
class BaseFolderSearch : public ::testing::Test {
protected:
    // m_scratch is declared before m_info, so it already exists when At is called here.
    BaseFolderSearch() : m_info(m_scratch.At(L"WINDOWS\\system32"), OSVER_XP) {}

    void SetUp() override
    {
        // WINDOWS\system32 is never created, so candidate 10 exists only if the search makes it.
        for (const wchar_t* folder : {L"Profile", L"Profile\\Documents", L"Profile\\AppData", L"Profile\\Templates",
                                      L"Public", L"Public\\Favorites", L"C"})
            ASSERT_TRUE(CreateDirectoryW(m_scratch.At(folder), nullptr));
        const wchar_t* roots[] = {L"Profile\\Documents", L"Profile\\AppData", L"Profile\\Templates", L"Public\\Favorites"};
        for (int index = 0; index < 8; ++index)
            m_info.m_roots[index] = m_scratch.At(roots[index % 4]);
        // Candidate 8 always fails on a drive that isn't there, and 9 succeeds inside the scratch
        // folder.
        m_info.m_roots[8] = MissingDrive();
        m_info.m_roots[9] = m_scratch.At(L"C");
        // A candidate that fails overwrites this text, so it shows whether every candidate that
        // was tried succeeded.
        SetLastErrorText(L"earlier");
    }

    // The scan goes from Y downwards to the first letter whose bit (letter - 'A') is clear in the
    // drive mask. If E to Y are all in use, it stops at D without testing it.
    static CString MissingDrive()
    {
        DWORD drives = GetLogicalDrives();
        wchar_t letter = L'Y';
        while (letter > L'D' && (drives & (1u << (letter - L'A'))))
            --letter;
        CString drive;
        drive.Format(L"%c:", letter);
        return drive;
    }

    // The file takes the candidate's path, so creating the folder there fails and the search moves
    // on.
    void Block(const wchar_t* folder) { m_scratch.Write((CString(folder) + L"\\Norv").GetString(), "blocked"); }

    CString Failure(const CString& folder) const { return L"Directory can't be created:\r\n" + folder; }

    ScratchFolder m_scratch;
    ScriptedSystemInfo m_info;
};

// Candidate 0 is the parent of Documents plus Norv. It is created without error, so the last error
// stays unchanged.
TEST_F(BaseFolderSearch, ParentOfTheDocumentsFolder)
{
    CString expected = m_scratch.At(L"Profile\\Norv");
    EXPECT_EQ(expected, CString(m_info.GetBaseFolder()));
    EXPECT_TRUE(IsExistingFolder(expected));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

// A Norv folder that already exists is accepted as it is, with no error.
TEST_F(BaseFolderSearch, ExistingFolderIsTakenAsItIs)
{
    ASSERT_TRUE(CreateDirectoryW(m_scratch.At(L"Public\\Norv"), nullptr));
    m_info.m_roots[0] = m_scratch.At(L"Public\\Favorites");
    EXPECT_EQ(m_scratch.At(L"Public\\Norv"), CString(m_info.GetBaseFolder()));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

// Candidates 0 to 2 resolve to Profile\Norv and candidate 3 to Public\Norv, so blocking both
// parents refuses all four, and candidate 4 (Documents\Norv) wins.
TEST_F(BaseFolderSearch, RefusingProfileGoesOnToTheSpecialFoldersThemselves)
{
    Block(L"Profile");
    Block(L"Public");
    CString expected = m_scratch.At(L"Profile\\Documents\\Norv");
    EXPECT_EQ(expected, CString(m_info.GetBaseFolder()));
    EXPECT_TRUE(IsExistingFolder(expected));
    // The message of the last refused candidate (the all-users parent) stays.
    EXPECT_EQ(Failure(m_scratch.At(L"Public\\Norv")), g_strLastError);
}

// With candidates 0 to 7 blocked, the missing drive (8) fails and C\Norv (9) is taken, while the
// message names the drive's folder.
TEST_F(BaseFolderSearch, MissingDriveDIsPassedOverForC)
{
    for (const wchar_t* folder : {L"Profile", L"Public", L"Profile\\Documents", L"Profile\\AppData",
                                  L"Profile\\Templates", L"Public\\Favorites"})
        Block(folder);
    EXPECT_EQ(m_scratch.At(L"C\\Norv"), CString(m_info.GetBaseFolder()));
    EXPECT_EQ(Failure(MissingDrive() + L"\\Norv"), g_strLastError);
}

// Documents redirected to a share, as in many companies: the base folder goes there too.
TEST_F(BaseFolderSearch, DocumentsOnAShare)
{
    // The tree is made through the local path and the root is given as UNC, so the result is
    // checked from both sides.
    WineShare share;
    ASSERT_TRUE(share.IsReady()) << "no share could be made under the Wine prefix";
    ASSERT_TRUE(CreateFolderTree((share.Local() + L"\\Users\\me\\Documents").c_str()));
    m_info.m_roots[0] = (share.Unc() + L"\\Users\\me\\Documents").c_str();
    const CString expected = (share.Unc() + L"\\Users\\me\\Norv").c_str();
    EXPECT_EQ(expected, CString(m_info.GetBaseFolder()));
    EXPECT_TRUE(IsExistingFolder(expected));
    EXPECT_TRUE(IsExistingFolder((share.Local() + L"\\Users\\me\\Norv").c_str()));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

// With candidates 0 to 9 refused, candidate 10 is created along with the WINDOWS folders it needs.
TEST_F(BaseFolderSearch, DownloadedProgramFilesBesideTheSystemDirectory)
{
    for (const wchar_t* folder : {L"Profile", L"Public", L"Profile\\Documents", L"Profile\\AppData",
                                  L"Profile\\Templates", L"Public\\Favorites", L"C"})
        Block(folder);
    CString expected = m_scratch.At(L"WINDOWS\\Downloaded Program Files\\Norv");
    EXPECT_EQ(expected, CString(m_info.GetBaseFolder()));
    EXPECT_TRUE(IsExistingFolder(expected));
}

TEST_F(BaseFolderSearch, WhenEveryCandidateFailsTheLastIsTakenAnyway)
{
    for (const wchar_t* folder : {L"Profile", L"Public", L"Profile\\Documents", L"Profile\\AppData",
                                  L"Profile\\Templates", L"Public\\Favorites", L"C"})
        Block(folder);
    // A file named WINDOWS stops the creation of the folder tree, so candidate 10 fails too, yet
    // it is still returned, and the message names the WINDOWS path.
    m_scratch.Write(L"WINDOWS", "a file where the Windows folder would be");
    CString expected = m_scratch.At(L"WINDOWS\\Downloaded Program Files\\Norv");
    EXPECT_EQ(expected, CString(m_info.GetBaseFolder()));
    EXPECT_FALSE(IsExistingFolder(expected));
    EXPECT_EQ(Failure(m_scratch.At(L"WINDOWS")), g_strLastError);
}

TEST_F(BaseFolderSearch, MissingSpecialFoldersAreSkipped)
{
    // Empty roots are passed over without setting an error, which leaves candidate 4 as the first
    // to succeed.
    for (int index = 0; index < 4; ++index)
        m_info.m_roots[index] = CString();
    EXPECT_EQ(m_scratch.At(L"Profile\\Documents\\Norv"), CString(m_info.GetBaseFolder()));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(BaseFolderSearch, SecondCallTouchesNothing)
{
    // The first result is kept: after its folder is removed and the roots are cleared, the second
    // call returns the same path without asking for any root and without recreating the folder.
    CString first = m_info.GetBaseFolder();
    int queries = m_info.m_rootQueries;
    ASSERT_TRUE(RemoveDirectoryW(first));
    m_info.m_roots.clear();
    EXPECT_EQ(first, CString(m_info.GetBaseFolder()));
    EXPECT_EQ(queries, m_info.m_rootQueries);
    EXPECT_FALSE(IsExistingFolder(first));
}

} // namespace
