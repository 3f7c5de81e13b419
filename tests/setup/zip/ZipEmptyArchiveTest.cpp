// An archive of no items (only its 22-byte end record, as Info-ZIP and Python's zipfile write one,
// or with a comment) opens as such from a file and from memory; damaged end records still fail.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "stream/ByteBuffer.h"
#include "zip/ZipArchive.h"
#include "zip/ZipResult.h"
#include "ZipReadTesting.h"

namespace {

// Opens the same bytes from the file and from memory and expects both opens to agree; it returns
// TRUE only if both succeeded, and bytes stays with the caller because the memory archive reads
// from it.
BOOL OpenBothWays(CZipArchive& file, CZipArchive& memory, const std::wstring& path, std::string& bytes)
{
    bytes = ReadBytes(path);
    BOOL fromFile = file.Open(path.c_str(), nullptr);
    BOOL fromMemory = memory.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    EXPECT_EQ(fromFile, fromMemory) << path;
    return fromFile && fromMemory;
}

TEST(ZipEmptyArchive, EndRecordAloneOpensAsAnArchiveOfNoItems)
{
    for (const wchar_t* name : {L"infozip-empty.zip", L"python-empty.zip", L"python-empty-comment.zip"}) {
        SCOPED_TRACE(name);
        CZipArchive file, memory;
        std::string bytes;
        ASSERT_TRUE(OpenBothWays(file, memory, ZipFixture(std::wstring(L"empty\\") + name), bytes));
        for (CZipArchive* zip : {&file, &memory}) {
            ScratchFolder folder;
            zip->SetExtractFolder(folder.Path().c_str());
            EXPECT_EQ(zip->GetItemCount(), 0);
            // Even with no items, GetItem(-1) gives a record while GetItem(0) gives null.
            ASSERT_NE(zip->GetItem(-1), nullptr);
            EXPECT_EQ(zip->GetItem(0), nullptr);
            EXPECT_EQ(zip->FindItem(L"gone.txt"), -1);
            EXPECT_FALSE(zip->ExtractItem(0));
            CByteBuffer out;
            EXPECT_FALSE(zip->ExtractItemTo(0, out));
            // No failed call may leave any entry in the extraction folder.
            EXPECT_TRUE(folder.Entries().empty());
        }
    }
}

TEST(ZipEmptyArchive, DamagedEndRecordsStillDoNotOpen)
{
    for (const wchar_t* name : {L"damaged-claims-one-item.zip", L"damaged-claims-directory.zip",
                                L"damaged-directory-offset.zip", L"damaged-other-disk.zip", L"damaged-short.zip"}) {
        SCOPED_TRACE(name);
        CZipArchive file, memory;
        std::string bytes;
        EXPECT_FALSE(OpenBothWays(file, memory, ZipFixture(std::wstring(L"empty\\") + name), bytes));
        // The result code is the one left by the memory open, which runs last in OpenBothWays, and
        // it must be ZR_NOFILE for each damaged record.
        EXPECT_EQ(g_dwZipReadResult, ZR_NOFILE);
        // A failed open leaves the file object reporting no items.
        EXPECT_EQ(file.GetItemCount(), 0);
    }
}

} // namespace
