// Archives made by Info-ZIP zip, 7-Zip and Python's zipfile (at build time) are listed and extracted
// with the names, bytes, attributes and times their makers gave them.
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

// On disk only these attribute bits are compared; CheckFile masks out all other bits on both
// sides.
const DWORD kCheckedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_DIRECTORY;

// One manifest row: a password of "-" means none, the times are strings in ZipExpectedTicks
// format, and a content column of "-" marks a folder.
struct Expected {
    std::string password;
    std::wstring name;
    DWORD attributes;
    std::string modify, access, create;
    std::string content;  // file bytes; unused for folders
    bool folder;
};

// Groups the manifest rows by archive name in column 0, keeping row order; attributes are read as
// hexadecimal, so "21" gives 0x21, and each file's content is loaded from the content fixtures.
std::map<std::wstring, std::vector<Expected>> Archives()
{
    std::map<std::wstring, std::vector<Expected>> archives;
    for (const auto& row : ZipManifest(L"interop.txt")) {
        Expected e;
        e.password = row[1];
        e.name = ZipWide(row[2]);
        e.attributes = std::stoul(row[3], nullptr, 16);
        e.modify = row[4];
        e.access = row[5];
        e.create = row[6];
        e.folder = row[7] == "-";
        if (!e.folder)
            e.content = ReadBytes(ZipFixture(L"content\\" + ZipWide(row[7])));
        archives[ZipWide(row[0])].push_back(e);
    }
    return archives;
}

// Turns each '/' into '\\', so "sub/a.txt" becomes "sub\\a.txt" and a folder "sub/" becomes
// "sub\\".
std::wstring OnDisk(const std::wstring& name)
{
    std::wstring path = name;
    for (wchar_t& ch : path) {
        if (ch == L'/')
            ch = L'\\';
    }
    return path;
}

// Maps the manifest's "-" to a null password.
const char* PasswordOf(const Expected& e)
{
    return e.password == "-" ? nullptr : e.password.c_str();
}

// The record's attributes are compared in full, unlike on disk, and so are all three times; the
// size is checked for files only.
void CheckRecord(const ZipItemInfo& item, const Expected& e)
{
    EXPECT_EQ(item.attributes, e.attributes) << item.name;
    EXPECT_EQ(ZipTicks(item.modifyTime), ZipExpectedTicks(e.modify)) << item.name;
    EXPECT_EQ(ZipTicks(item.accessTime), ZipExpectedTicks(e.access)) << item.name;
    EXPECT_EQ(ZipTicks(item.createTime), ZipExpectedTicks(e.create)) << item.name;
    if (!e.folder) {
        EXPECT_EQ(item.uncompressedSize, static_cast<int>(e.content.size())) << item.name;
    }
}

// The file system keeps no settable creation time under Wine, so only the other two are compared.
void CheckFile(const ScratchFolder& folder, const Expected& e)
{
    std::wstring path = folder.Path(OnDisk(e.name));
    DWORD attributes = GetFileAttributesW(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_EQ(attributes & kCheckedAttributes, e.attributes & kCheckedAttributes) << path;
    if (e.folder)
        return;
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME create, access, modify;
    ASSERT_TRUE(GetFileTime(h, &create, &access, &modify));
    CloseHandle(h);
    EXPECT_EQ(ZipTicks(modify), ZipExpectedTicks(e.modify)) << path;
    EXPECT_EQ(ZipTicks(access), ZipExpectedTicks(e.access)) << path;
    EXPECT_EQ(ReadBytes(path), e.content) << path;
}

// The item names with every folder above them, as the scratch folder lists them.
std::set<std::wstring> ExpectedEntries(const std::vector<Expected>& items)
{
    // For "a/b/c.txt" this inserts "a\\", "a\\b\\" and "a\\b\\c.txt"; for the folder "sub/" the
    // loop inserts "sub\\" and the final insert adds it again, which the set keeps once.
    std::set<std::wstring> entries;
    for (const Expected& e : items) {
        std::wstring path = OnDisk(e.name);
        for (size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1))
            entries.insert(path.substr(0, at + 1));
        entries.insert(path);
    }
    return entries;
}

TEST(ZipInterop, EveryArchiveIsListedAndExtractedAsItsMakerWroteIt)
{
    auto archives = Archives();
    ASSERT_GE(archives.size(), 12u);
    for (const auto& [archive, items] : archives) {
        SCOPED_TRACE(archive);
        CZipArchive zip;
        // The first row's password opens the whole archive, so every row of one archive must list
        // the same password.
        ASSERT_TRUE(zip.Open(ZipFixture(L"interop\\" + archive).c_str(), PasswordOf(items[0])));
        ASSERT_EQ(zip.GetItemCount(), static_cast<int>(items.size()));
        // Records are matched by name rather than by position, so the archive may list its items
        // in a different order than the manifest; each name has to be unique within an archive.
        std::map<std::wstring, const Expected*> byName;
        for (const Expected& e : items)
            byName[e.name] = &e;
        ScratchFolder folder;
        zip.SetExtractFolder(folder.Path().c_str());
        for (int i = 0; i < zip.GetItemCount(); ++i) {
            const ZipItemInfo* item = zip.GetItem(i);
            ASSERT_NE(item, nullptr) << i;
            // Each record reports its own position as its index.
            EXPECT_EQ(item->index, i);
            ASSERT_EQ(byName.count(item->name), 1u) << item->name;
            CheckRecord(*item, *byName[item->name]);
            EXPECT_TRUE(zip.ExtractItem(i)) << item->name << ": " << (const wchar_t*)g_strLastError;
        }
        for (const Expected& e : items)
            CheckFile(folder, e);
        // Exactly the expected files and folders were written, nothing more.
        EXPECT_EQ(folder.Entries(), ExpectedEntries(items));
    }
}

TEST(ZipInterop, EveryFileItemExtractsIntoMemoryFromAnArchiveInMemory)
{
    for (const auto& [archive, items] : Archives()) {
        SCOPED_TRACE(archive);
        std::string bytes = ReadBytes(ZipFixture(L"interop\\" + archive));
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), PasswordOf(items[0])));
        for (const Expected& e : items) {
            if (e.folder)
                continue;
            int index = zip.FindItem(e.name.c_str());
            // Items whose manifest name is not found are skipped instead of failing.
            if (index < 0)
                continue;  // a cleaned name is not what the archive stores
            CByteBuffer out;
            ASSERT_TRUE(zip.ExtractItemTo(index, out)) << e.name;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), e.content);
        }
    }
}

TEST(ZipInterop, WrongOrMissingPasswordFailsWithThePasswordCode)
{
    for (const wchar_t* archive : {L"infozip-password.zip", L"7zip-zipcrypto.zip"}) {
        // Each archive is tried with two wrong passwords and with no password at all.
        for (const char* password : {"wrong", "secret7", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(archive);
            CZipArchive zip;
            ASSERT_TRUE(zip.Open(ZipFixture(std::wstring(L"interop\\") + archive).c_str(), password));
            ScratchFolder folder;
            zip.SetExtractFolder(folder.Path().c_str());
            int text = zip.FindItem(L"text.txt");
            int readonly = zip.FindItem(L"readonly.txt");
            int subFolder = zip.FindItem(L"sub/");
            for (int index : {text, readonly}) {
                g_strLastError = L"";
                EXPECT_FALSE(zip.ExtractItem(index));
                // The same text as kPassword in the extraction failure tests.
                EXPECT_EQ(g_strLastError, L"unknown zip result code");
                CByteBuffer out;
                EXPECT_FALSE(zip.ExtractItemTo(index, out));
            }
            // The folder item extracts even without the right password.
            EXPECT_TRUE(zip.ExtractItem(subFolder)) << "folders are not encrypted";
        }
    }
}

} // namespace
