/*
 * CSystemInfo is created on its first Instance call and never deleted; its constructor reads the
 * system directory and the version code. GetBaseFolder tries 11 candidate roots in order and
 * appends "\Norv" to each. It keeps the first folder that exists or can be created. When none
 * works, it keeps the unmade folder of candidate 10, and that value is cached for later calls.
 */
#include "sys/SystemInfo.h"

#include "sys/PathUtil.h"

#include <shlobj.h>

namespace {

const UINT kSystemDirChars = 256;
// Candidates 0 to 3 use the parent of their special folder, and 4 to 7 use the folder itself.
const int kLastParentCandidate = 3;
const int kDriveDCandidate = 8;
const int kDriveCCandidate = 9;
const int kDownloadedFilesCandidate = 10;
// Indices 0 to 7 take their folder as index % 4, so index 1 gives the parent of CSIDL_APPDATA and
// index 5 gives CSIDL_APPDATA itself.
const int kSpecialFolders[] = {CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_TEMPLATES, CSIDL_COMMON_FAVORITES};
const int kSpecialFolderCount = 4;

CSystemInfo* g_pSystemInfo = nullptr;

CString WithoutTrailingBackslashes(CString path)
{
    path.TrimRight(L"\\");
    return path;
}

// Cuts before the last backslash unless that is the first character.
CString ParentOf(const CString& path)
{
    int slash = path.ReverseFind(L'\\');
    // "C:\Users\a\Documents" gives "C:\Users\a", while "\x" and "C:" are kept whole.
    return slash > 0 ? path.Left(slash) : path;
}

CString ReadSystemDir()
{
    wchar_t dir[kSystemDirChars] = {};
    UINT chars = GetSystemDirectoryW(dir, kSystemDirChars);
    // GetSystemDirectoryW returns the needed size when the buffer is too small, so a result of 256
    // or more gives an empty path.
    return chars < kSystemDirChars ? CString(dir) : CString();
}

int ReadWinVersion()
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
        return OSVER_NOT_NT;
    return CSystemInfo::ClassifyVersion(info);
}

} // namespace

CString GetControlFolderBeside(const CString& systemDir)
{
    // Trailing backslashes go first, so "C:\WINDOWS\system32\" still gives C:\WINDOWS as the
    // parent.
    return JoinPath(ParentOf(WithoutTrailingBackslashes(systemDir)), L"Downloaded Program Files");
}

CSystemInfo* CSystemInfo::Instance()
{
    if (!g_pSystemInfo)
        g_pSystemInfo = new CSystemInfo();
    return g_pSystemInfo;
}

CSystemInfo::CSystemInfo() : m_strSystemDir(ReadSystemDir()), m_nWinVersion(ReadWinVersion()) {}

CSystemInfo::CSystemInfo(LPCTSTR systemDir, int winVersion) : m_strSystemDir(systemDir), m_nWinVersion(winVersion) {}

CSystemInfo::~CSystemInfo() = default;

BOOL CSystemInfo::IsWindowsVersion(int code, BOOL orLater) const
{
    // The codes rise with newer systems, so `orLater` compares with >. For example, asking for XP
    // or later on Vista checks 6 > 4, which is TRUE.
    return m_nWinVersion == code || (orLater && m_nWinVersion > code);
}

int CSystemInfo::ClassifyVersion(const OSVERSIONINFOEXW& info)
{
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return OSVER_NOT_NT;
    if (info.dwMajorVersion <= 4)
        return OSVER_NT4;
    if (info.dwMajorVersion == 5) {
        const int byMinor[] = {OSVER_2000, OSVER_XP, OSVER_2003};
        // Minor versions 0, 1 and 2 of 5.x map to 2000, XP and 2003.
        return info.dwMinorVersion <= 2 ? byMinor[info.dwMinorVersion] : OSVER_LATER;
    }
    if (info.dwMajorVersion == 6 && info.dwMinorVersion == 0)
        return info.wProductType == VER_NT_WORKSTATION ? OSVER_VISTA : OSVER_2008;
    return OSVER_LATER;
}

CString CSystemInfo::MakeCandidateFolder(int index, const CString& root)
{
    CString folder = WithoutTrailingBackslashes(root);
    // Index 8 with "d:" gives "d:\Norv", and index 10 puts Norv inside Downloaded Program Files
    // itself.
    if (index <= kLastParentCandidate)
        folder = ParentOf(folder);
    return folder + L"\\Norv";
}

CString CSystemInfo::GetCandidateRoot(int index) const
{
    CString root;
    if (index < 2 * kSpecialFolderCount)
        return GetSpecialFolderPath(root, kSpecialFolders[index % kSpecialFolderCount]);
    if (index == kDriveDCandidate)
        return L"d:";
    if (index == kDriveCCandidate)
        return L"c:";
    return GetControlFolderBeside(m_strSystemDir);
}

LPCTSTR CSystemInfo::GetBaseFolder()
{
    if (!m_strBaseFolder.IsEmpty())
        return m_strBaseFolder;
    CString lastCandidate;
    for (int index = 0; index < CANDIDATE_COUNT; ++index) {
        CString root = GetCandidateRoot(index);
        // Without this, a missing special folder would offer \Norv on whatever drive is current.
        if (root.IsEmpty())
            continue;
        CString folder = MakeCandidateFolder(index, root);
        if (index == kDownloadedFilesCandidate)
            lastCandidate = folder;
        // A folder that already exists is taken without calling CreateFolderTree. A failed
        // creation leaves its last-error text set and moves on to the next candidate.
        if (IsExistingFolder(folder) || CreateFolderTree(folder)) {
            m_strBaseFolder = folder;
            return m_strBaseFolder;
        }
    }
    m_strBaseFolder = lastCandidate;
    return m_strBaseFolder;
}
