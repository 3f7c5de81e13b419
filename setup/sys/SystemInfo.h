// CSystemInfo: the process-wide facts about the machine that the installer needs: the Windows
// version, the system directory and the installer's base folder in the user's profile.
#pragma once

#include "afx/AfxString.h"

// Windows version codes, rising from older to newer systems.
enum {
    OSVER_NOT_NT = 1,
    OSVER_NT4 = 2,
    OSVER_2000 = 3,
    OSVER_XP = 4,
    OSVER_2003 = 5,
    OSVER_VISTA = 6,
    OSVER_2008 = 7,
    OSVER_LATER = 8,
};

// The browser's folder for downloaded controls, "Downloaded Program Files" beside the system
// directory (C:\WINDOWS\system32 gives C:\WINDOWS\Downloaded Program Files).
CString GetControlFolderBeside(const CString& systemDir);

class CSystemInfo {
public:
    // The one object, made on first use and kept until the process ends.
    static CSystemInfo* Instance();
    virtual ~CSystemInfo();

    LPCTSTR GetSystemDir() const { return m_strSystemDir; }
    BOOL IsWindowsVersion(int code, BOOL orLater) const;
    // Searched (and created) on the first call only; later calls return the same path untested.
    LPCTSTR GetBaseFolder();

    // The version code for the extended version information (5.3 and later 5.x count as later).
    static int ClassifyVersion(const OSVERSIONINFOEXW& info);
    // The base folder that candidate `index` (0 to 10) gives for its root folder.
    static CString MakeCandidateFolder(int index, const CString& root);

    static const int CANDIDATE_COUNT = 11;

protected:
    // The facts of the running system.
    CSystemInfo();
    CSystemInfo(LPCTSTR systemDir, int winVersion);

    // The root folder of candidate `index`: a special folder of the shell for 0 to 7, the drives
    // "d:" and "c:" for 8 and 9, and "Downloaded Program Files" beside the system directory for 10.
    // An empty root (a special folder the machine lacks) is skipped.
    virtual CString GetCandidateRoot(int index) const;

    CString m_strSystemDir;
    int m_nWinVersion = OSVER_NOT_NT;
    CString m_strBaseFolder;
};
