// Shared by the installer's application tests: what a folder holds, where the test program runs,
// and the main dialog with its base and system folders pointed into a scratch folder.
#pragma once

#include "app/SetupDlg.h"

#include <string>
#include <vector>

BOOL FileExists(const CString& path);
BOOL FolderExists(const CString& path);
// The names in a folder (files and folders), sorted; empty when it does not exist.
std::vector<std::wstring> ListFolder(const CString& folder);
// The folder of the running test program.
CString ProgramFolder();

// The main dialog with its folders of choice and its steps and members within reach.
class TestSetupDlg : public CSetupDlg {
public:
    TestSetupDlg(const CString& baseFolder, const CString& systemDir)
        : m_baseFolder(baseFolder), m_systemDir(systemDir)
    {
    }

    using CSetupDlg::ExtractPackage;
    using CSetupDlg::InstallControl;
    using CSetupDlg::UnpackArchives;
    using CSetupDlg::WriteRegIni;
    using CSetupDlg::PrepareWorkDir;
    using CSetupDlg::OnOK;
    using CSetupDlg::m_hIcon;
    using CSetupDlg::m_package;
    using CSetupDlg::m_strVersion;
    using CSetupDlg::m_strWorkDir;

protected:
    CString GetBaseFolder() override { return m_baseFolder; }
    CString GetSystemDir() override { return m_systemDir; }

private:
    CString m_baseFolder;
    CString m_systemDir;
};
