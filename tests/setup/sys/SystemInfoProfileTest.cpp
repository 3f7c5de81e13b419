// The system information of the running system, with the real user profile: these cases hold the
// lock on the profile and leave it as they found it.
#include "sys/SystemInfo.h"

#include "SysTestSupport.h"
#include "sys/PathUtil.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

TEST(SystemInfoInstance, OneObjectWithTheFactsOfTheRunningSystem)
{
    CSystemInfo* info = CSystemInfo::Instance();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(info, CSystemInfo::Instance());

    wchar_t systemDir[MAX_PATH] = {};
    GetSystemDirectoryW(systemDir, MAX_PATH);
    EXPECT_EQ(CString(systemDir), CString(info->GetSystemDir()));

    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)));
    EXPECT_TRUE(info->IsWindowsVersion(CSystemInfo::ClassifyVersion(version), FALSE));
    EXPECT_TRUE(info->IsWindowsVersion(OSVER_XP, TRUE));
}

TEST(SystemInfoInstance, BaseFolderIsNorvInTheProfile)
{
    CString documents;
    GetSpecialFolderPath(documents, CSIDL_PERSONAL);
    // Wine reports this folder with a trailing backslash.
    documents.TrimRight(L"\\");
    ASSERT_FALSE(documents.IsEmpty());
    CString expected = documents.Left(documents.ReverseFind(L'\\')) + L"\\Norv";
    BOOL existed = IsExistingFolder(expected);

    CString found = CSystemInfo::Instance()->GetBaseFolder();
    BOOL exists = IsExistingFolder(found);
    if (!existed)
        RemoveDirectoryW(expected);

    EXPECT_EQ(expected, found);
    EXPECT_TRUE(exists);
    EXPECT_EQ(existed, IsExistingFolder(expected));
}

} // namespace
