// Items of methods the reader cannot decode (Deflate64, LZMA, PPMd, bzip2, AES encryption; 7-Zip
// made them, Python's zipfile listed them): they are listed like any other item, and only their
// extraction fails, with the inflate failure, leaving nothing behind. Their stored neighbours
// extract.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"
#include "ZipReadTesting.h"

namespace {

// Rows are grouped by archive name (column 0), and each archive is checked item by item: column 1
// is its password ("-" for none), columns 2 to 6 give the name, sizes, hex attributes and time
// stamp, column 7 is "1" when the item should extract, and column 8 names the expected content
// file.
TEST(ZipMethod, UndecodableItemsAreListedAndOnlyTheirExtractionFails)
{
    std::map<std::wstring, std::vector<std::vector<std::string>>> archives;
    for (const auto& row : ZipManifest(L"methods\\methods.txt"))
        archives[ZipWide(row[0])].push_back(row);
    // Five archives must be listed, so a manifest that lost one fails here rather than quietly
    // testing fewer.
    ASSERT_EQ(archives.size(), 5u);
    for (const auto& [archive, rows] : archives) {
        SCOPED_TRACE(archive);
        // The password is taken from the archive's first row only, so every row of one archive
        // must carry the same one.
        const char* password = rows[0][1] == "-" ? nullptr : rows[0][1].c_str();
        ScratchFolder folder;
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(ZipFixture(L"methods\\" + archive).c_str(), password));
        zip.SetExtractFolder(folder.Path().c_str());
        // Equal counts, together with each row being found below, mean every item of the archive
        // has a row.
        ASSERT_EQ(zip.GetItemCount(), static_cast<int>(rows.size()));
        for (const auto& row : rows) {
            std::wstring name = ZipWide(row[2]);
            SCOPED_TRACE(name);
            int index = zip.FindItem(name.c_str());
            ASSERT_GE(index, 0);
            const ZipItemInfo* item = zip.GetItem(index);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->name, name);
            EXPECT_EQ(item->uncompressedSize, std::stoi(row[3]));
            EXPECT_EQ(item->compressedSize, std::stoi(row[4]));
            EXPECT_EQ(item->attributes, std::stoul(row[5], nullptr, 16));
            EXPECT_EQ(ZipTicks(item->modifyTime), ZipExpectedTicks(row[6]));
            bool extractable = row[7] == "1";
            std::string content = ReadBytes(ZipFixture(L"methods\\" + ZipWide(row[8])));
            // Cleared so that the message checked for a failing item comes from this item's
            // extraction and not from an earlier one.
            g_strLastError = L"";
            EXPECT_EQ(zip.ExtractItem(index) != FALSE, extractable) << (const wchar_t*)g_strLastError;
            CByteBuffer out;
            // Extraction into memory must succeed or fail exactly as extraction to a file does.
            EXPECT_EQ(zip.ExtractItemTo(index, out) != FALSE, extractable);
            if (extractable) {
                EXPECT_EQ(ReadBytes(folder.Path(name)), content);
                EXPECT_EQ(ZipBytes(out), content);
            } else {
                EXPECT_EQ(g_strLastError, L"Zip-bug: an internal error during flation");
                EXPECT_EQ(out.GetLength(), 0);
                // GetFileAttributesW gives INVALID_FILE_ATTRIBUTES for a missing path, so this
                // proves the failed extraction left no file, not even an empty one.
                EXPECT_EQ(GetFileAttributesW(folder.Path(name).c_str()), INVALID_FILE_ATTRIBUTES);
            }
        }
    }
}

} // namespace
