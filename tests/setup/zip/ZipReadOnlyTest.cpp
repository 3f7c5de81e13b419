// Extracting over a read-only file that an earlier extraction left (the same install run twice).
// Windows refuses CREATE_ALWAYS on such a file; Wine does so only for an ordinary user, which is
// why check-readonly-as-user.sh also runs this test as one and requires the refusal to be seen.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "ScratchFolder.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"
#include "ZipReadTesting.h"

namespace {

// Whether this process meets Windows' refusal to replace a read-only file.
bool ReadOnlyFilesAreRefused(const ScratchFolder& folder)
{
    std::wstring probe = folder.Path(L"probe.txt");
    WriteBytes(probe, "probe");
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(h);
    return false;
}

TEST(ZipReadOnly, SecondExtractionReplacesTheReadOnlyFileOfTheFirst)
{
    ScratchFolder folder;
    bool refused = ReadOnlyFilesAreRefused(folder);
    std::cout << (refused ? "read-only files are refused here" : "read-only files are not refused here") << std::endl;
    std::wstring box = folder.Path(L"box");
    std::wstring target = box + L"\\readonly.txt";
    const std::string expected = ReadBytes(ZipFixture(L"content\\readonly.txt"));
    for (int run = 0; run < 2; ++run) {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(ZipFixture(L"interop\\infozip-deflate.zip").c_str(), nullptr));
        zip.SetExtractFolder(box.c_str());
        int index = zip.FindItem(L"readonly.txt");
        ASSERT_TRUE(zip.ExtractItem(index)) << "run " << run << ": " << (const wchar_t*)g_strLastError;
        EXPECT_EQ(ReadBytes(target), expected);
        EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
        // Something else changed the file between the two runs; the second run restores it.
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteBytes(target, "changed since the first run");
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    }
}

} // namespace
