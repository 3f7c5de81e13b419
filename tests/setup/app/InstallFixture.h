// The install steps against scratch folders: the base folder is scratch\Norv and the system folder
// scratch\WINDOWS\system32, so the control folder is scratch\WINDOWS\Downloaded Program Files.
// Packages are made in memory from the real package's files (its tools, cabinet and archives).
#pragma once

#include "AppTestSupport.h"
#include "PackageWriter.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include "MessageBoxRecorder.h"

extern const wchar_t kWriteFailed[];      // " 写入失败!\t"
extern const wchar_t kFolderFailed[];     // "目录创建失败!\t"
extern const wchar_t kUnpackFailed[];     // " 解压失败!\t"
extern const wchar_t kSuccess[];          // "已成功安装了组件和浏览器加载项!\t"
const char kVersion[] = "1.0.72.1";

// The message for a file that could not be written, with its path.
std::wstring FileWriteFailure(const CString& path);

// The six entries of the real package, in package order.
std::vector<package::Entry> RealEntries();
// The files that the three component archives hold, sorted.
std::vector<std::wstring> ComponentFiles();
// The files that the cabinet holds, as built: name and bytes.
std::vector<std::pair<std::wstring, std::string>> ControlFiles();
// The path under which the control is registered.
std::wstring RegisteredControl();

class InstallTest : public ::testing::Test {
protected:
    InstallTest();
    // The control registered from the scratch folder leaves with it.
    void TearDown() override;

    // Gives the dialog this package, as its start would.
    void UsePackage(const std::string& version, const std::vector<package::Entry>& entries, size_t cut = SIZE_MAX);
    // Removes the base folder with everything in it, leaving it first if a step made it current.
    void StartOver();
    // Every file and folder under the scratch folder, as paths relative to it, sorted.
    std::vector<std::wstring> Tree() const;
    std::vector<std::wstring> Messages() const;

    ScratchFolder scratch;
    const CString base;
    const CString controlDir;
    const CString workDir;
    MessageBoxRecorder recorder;
    TestSetupDlg dlg;
};
