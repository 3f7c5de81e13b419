// Archives made by the creator read back through the wrapper's own reading side: item records,
// extraction to memory and to files, with and without a password.
#include "ScratchFolder.h"
#include "zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZipCreateFiles.h"
#include "stream/ByteBuffer.h"

namespace {

// kBlock is 4 << 20, which is 4194304 bytes, and goes to CreateInMemory as its first argument; all
// the items added here together come to well under that.
const int kBlock = 4 << 20;

// One entry to add and then expect back; a folder carries a trailing '/' in its name and has no
// data.
struct Item {
    std::wstring name;
    std::string data;
    bool folder;
};

// Appends numbered lines until the text holds at least size characters, then cuts it to exactly
// size, so the content is the same on every run; a size of 0 skips the loop and gives an empty
// string.
std::string Text(size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "read back line " + std::to_string(line) + "\r\n";
    text.resize(size);
    return text;
}

// The order is part of the test: ExpectItemsInMemory compares archive item i with element i, so
// the archive has to keep the order in which the items were added; the list covers an empty file,
// a folder and a non-ASCII name.
std::vector<Item> Items()
{
    return {
        {L"text.txt", Text(200000), false},
        {L"noise.bin", ZipCreateNoise(70000, 11), false},
        {L"packed.gz", Text(3000), false},
        {L"empty.txt", std::string(), false},
        {L"docs/", std::string(), true},
        {L"\u4E2D\u6587/\u540D\u5B57.txt", "\xE4\xBD\xA0\xE5\xA5\xBD", false},
    };
}

void AddItems(CZipArchive& zip)
{
    for (const Item& item : Items()) {
        // The trailing '/' is cut before AddFolder, so "docs/" is added as "docs", yet the
        // read-back record is expected under the full "docs/" name.
        if (item.folder)
            ASSERT_TRUE(zip.AddFolder(item.name.substr(0, item.name.size() - 1).c_str()));
        else
            ASSERT_TRUE(zip.AddFromMemory(item.name.c_str(), item.data.data(), static_cast<int>(item.data.size())));
    }
}

// Copies exactly GetLength bytes into a string, so gtest can compare the result with an item's
// data and print it.
std::string Bytes(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Checks, for each index, the name, the attributes (FILE_ATTRIBUTE_DIRECTORY for folders, 0 for
// files), the uncompressed size and the bytes extracted into memory.
void ExpectItemsInMemory(CZipArchive& zip)
{
    const std::vector<Item> items = Items();
    // An ASSERT in this void helper only returns from the helper, so the calling test goes on
    // after a count mismatch.
    ASSERT_EQ(static_cast<int>(items.size()), zip.GetItemCount());
    for (int i = 0; i < zip.GetItemCount(); ++i) {
        const ZipItemInfo* info = zip.GetItem(i);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(items[i].name, info->name);
        EXPECT_EQ(items[i].folder ? FILE_ATTRIBUTE_DIRECTORY : 0u, info->attributes) << i;
        EXPECT_EQ(static_cast<int>(items[i].data.size()), info->uncompressedSize);
        CByteBuffer out;
        EXPECT_TRUE(zip.ExtractItemTo(i, out)) << i;
        EXPECT_EQ(items[i].data, Bytes(out)) << i;
    }
}

} // namespace

TEST(ZipCreateReadBack, MemoryArchiveWithAndWithoutPassword)
{
    // The same round trip runs twice, once with a null password and once with a password, on a
    // fresh object each time.
    for (const char* password : {static_cast<const char*>(nullptr), "s3cret"}) {
        SCOPED_TRACE(password ? password : "no password");
        CZipArchive zip;
        ASSERT_TRUE(zip.CreateInMemory(kBlock, password));
        AddItems(zip);
        CByteBuffer archive;
        // Written as 0 < length, so an empty archive image fails here.
        ASSERT_LT(0, zip.GetMemory(archive));
        // The same object reopens its own bytes; archive has to outlive every extraction that
        // follows.
        ASSERT_TRUE(zip.OpenFromMemory(archive.GetData(), archive.GetLength(), password));
        ExpectItemsInMemory(zip);
    }
}

// Opening with the wrong password still succeeds; the mismatch only shows when extracting, and the
// output must not hold the original text.
TEST(ZipCreateReadBack, WrongPasswordExtractsNothing)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, "right"));
    ASSERT_TRUE(zip.AddFromMemory(L"secret.txt", Text(5000).data(), 5000));
    CByteBuffer archive;
    ASSERT_LT(0, zip.GetMemory(archive));
    ASSERT_TRUE(zip.OpenFromMemory(archive.GetData(), archive.GetLength(), "wrong"));
    CByteBuffer out;
    EXPECT_FALSE(zip.ExtractItemTo(0, out));
    EXPECT_NE(Text(5000), Bytes(out));
}

TEST(ZipCreateReadBack, DiskArchiveExtractsFilesWithTheirTimes)
{
    ScratchFolder folder;
    const std::wstring source = folder.Path(L"source.txt");
    WriteBytes(source, Text(30000));
    SYSTEMTIME local = {};
    local.wYear = 2019;
    local.wMonth = 11;
    local.wDay = 12;
    local.wHour = 13;
    local.wMinute = 14;
    local.wSecond = 15;
    ZipCreateSetLocalWriteTime(source, local);
    WIN32_FILE_ATTRIBUTE_DATA sourceInfo;
    ASSERT_TRUE(GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &sourceInfo));

    const std::wstring path = folder.Path(L"made.zip");
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateOnDisk(path.c_str(), "pw"));
    ASSERT_TRUE(zip.AddFromFile(L"sub\\copy.txt", source.c_str()));
    ASSERT_TRUE(zip.AddFolder(L"empty folder"));
    // The on-disk archive is read back by reopening the same object on the path it was written to,
    // with the same password.
    ASSERT_TRUE(zip.Open(path.c_str(), "pw"));
    ASSERT_TRUE(CreateDirectoryW(folder.Path(L"out").c_str(), NULL));
    zip.SetExtractFolder(folder.Path(L"out").c_str());
    // The item was added as "sub\\copy.txt" but is found as "SUB/COPY.TXT", so lookup ignores case
    // and treats both slashes alike; index 0 because it was added first.
    const int index = zip.FindItem(L"SUB/COPY.TXT");
    ASSERT_EQ(0, index);
    const ZipItemInfo* info = zip.GetItem(index);
    ASSERT_NE(nullptr, info);
    // The record's modify time must equal the source's last write time exactly, as FILETIME
    // values.
    EXPECT_EQ(0, CompareFileTime(&sourceInfo.ftLastWriteTime, &info->modifyTime));
    EXPECT_TRUE(zip.ExtractItem(0));
    EXPECT_TRUE(zip.ExtractItem(1));
    EXPECT_EQ(Text(30000), ReadBytes(folder.Path(L"out\\sub\\copy.txt")));
    WIN32_FILE_ATTRIBUTE_DATA copyInfo;
    ASSERT_TRUE(GetFileAttributesExW(folder.Path(L"out\\sub\\copy.txt").c_str(), GetFileExInfoStandard, &copyInfo));
    EXPECT_EQ(0, CompareFileTime(&sourceInfo.ftLastWriteTime, &copyInfo.ftLastWriteTime));
    // The empty folder item must come out as a directory under the extraction folder.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.Path(L"out\\empty folder").c_str()));
}
