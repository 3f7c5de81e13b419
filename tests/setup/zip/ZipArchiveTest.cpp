// The wrapper over archives made at build time: the closed state, bad indexes, lookup, the
// extraction folder, replacing files, and failures reported through the last-error text.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"
#include "zip/ZipResult.h"
#include "ZipReadTesting.h"

namespace {

// Interop builds the path of an archive inside the fixtures' "interop" folder.
std::wstring Interop(const wchar_t* name)
{
    return ZipFixture(std::wstring(L"interop\\") + name);
}

// Exposes the handle check to show which code each state gives.
class CheckedZip : public CZipArchive {
public:
    using CZipArchive::CheckHandle;
};

// Before any Open, every query gives its empty answer (0, nullptr, -1 or FALSE) and
// SetExtractFolder is ignored. None of this touches g_strLastError, which still reads "before".
TEST(ZipArchive, ClosedWrapperAnswersNothingAndChangesNothing)
{
    CZipArchive zip;
    g_strLastError = L"before";
    CByteBuffer out;
    EXPECT_EQ(zip.GetItemCount(), 0);
    EXPECT_EQ(zip.GetItem(0), nullptr);
    EXPECT_EQ(zip.GetItem(-1), nullptr);
    EXPECT_EQ(zip.FindItem(L"a.txt"), -1);
    EXPECT_FALSE(zip.ExtractItem(0));
    EXPECT_FALSE(zip.ExtractItemTo(0, out));
    zip.SetExtractFolder(L"C:\\somewhere");
    EXPECT_STREQ(zip.GetExtractFolder(), L"");
    EXPECT_EQ(g_strLastError, L"before");
}

// A missing file, a 5000-byte file with no archive structure, and a folder all fail with ZR_NOFILE
// and leave the wrapper closed.
TEST(ZipArchive, MissingOrUnreadableArchiveDoesNotOpen)
{
    ScratchFolder folder;
    WriteBytes(folder.Path(L"not-a-zip.zip"), std::string(5000, 'x'));
    // folder.Path() with no name is the scratch folder itself, passed as if it were an archive.
    for (const std::wstring& path : {folder.Path(L"missing.zip"), folder.Path(L"not-a-zip.zip"), folder.Path()}) {
        CZipArchive zip;
        EXPECT_FALSE(zip.Open(path.c_str(), nullptr)) << path;
        EXPECT_EQ(g_dwZipReadResult, ZR_NOFILE);
        EXPECT_EQ(zip.GetItemCount(), 0);
        zip.SetExtractFolder(folder.Path().c_str());
        EXPECT_FALSE(zip.ExtractItem(0));
    }
    CZipArchive zip;
    EXPECT_FALSE(zip.OpenFromMemory(nullptr, 0, nullptr));
    // OpenFromMemory refuses a null block and a 4-byte block holding only a signature. Nothing is
    // extracted, so the folder holds only the bad file.
    EXPECT_FALSE(zip.OpenFromMemory("PK\x05\x06", 4, nullptr));
    EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"not-a-zip.zip"}));
}

// CheckHandle gives ZR_ARGS with nothing open and ZR_OK when the open kind matches the one asked
// for. It gives ZR_ZMODE when the kinds differ, in either direction. An archive being created
// answers read queries as empty.
TEST(ZipArchive, HandleKindDecidesTheCheckResult)
{
    CheckedZip zip;
    EXPECT_EQ(zip.CheckHandle(ZIP_HANDLE_READ), ZR_ARGS);
    ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
    EXPECT_EQ(zip.CheckHandle(ZIP_HANDLE_READ), ZR_OK);
    EXPECT_EQ(zip.CheckHandle(ZIP_HANDLE_CREATE), ZR_ZMODE);
    zip.Close();
    EXPECT_EQ(zip.CheckHandle(ZIP_HANDLE_READ), ZR_ARGS);
    ASSERT_TRUE(zip.CreateInMemory(4096, nullptr));
    EXPECT_EQ(zip.CheckHandle(ZIP_HANDLE_READ), ZR_ZMODE);
    EXPECT_EQ(zip.GetItemCount(), 0);
    EXPECT_EQ(zip.GetItem(0), nullptr);
    EXPECT_FALSE(zip.ExtractItem(0));
}

TEST(ZipArchive, ItemPastTheEndIsRefusedWithoutLastErrorText)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
    int count = zip.GetItemCount();
    ASSERT_EQ(count, 6);
    // GetItem(-1) returns a summary entry whose index is the item count, 6 here, and whose name is
    // empty.
    const ZipItemInfo* counted = zip.GetItem(-1);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->index, 6);
    EXPECT_STREQ(counted->name, L"");
    g_strLastError = L"unchanged";
    // Indexes at the count or below -1 are refused. Extraction fails too, leaving ZR_ARGS in
    // g_dwZipReadResult while g_strLastError stays unchanged.
    EXPECT_EQ(zip.GetItem(count), nullptr);
    EXPECT_EQ(zip.GetItem(-2), nullptr);
    EXPECT_FALSE(zip.ExtractItem(count));
    CByteBuffer out;
    EXPECT_FALSE(zip.ExtractItemTo(count, out));
    EXPECT_EQ(g_strLastError, L"unchanged");
    EXPECT_EQ(g_dwZipReadResult, ZR_ARGS);
}

// FindItem returns the index of the first stored name matching without regard to ASCII case. No
// match gives -1 and ZR_NOTFOUND. A 300-character name and nullptr also give -1. GetItem still
// reports the name with its stored case.
TEST(ZipArchive, FindItemIgnoresTheCaseOfAsciiLetters)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
    EXPECT_EQ(zip.FindItem(L"readme.txt"), 5);
    EXPECT_EQ(zip.FindItem(L"ReadMe.Txt"), 5);
    EXPECT_EQ(zip.FindItem(L"SUB/DIR/F.TXT"), 4);
    EXPECT_EQ(zip.FindItem(L"x/../y.txt"), 2) << "the stored name, not the cleaned one";
    EXPECT_EQ(zip.FindItem(L"readme"), -1);
    EXPECT_EQ(g_dwZipReadResult, ZR_NOTFOUND);
    EXPECT_EQ(zip.FindItem(std::wstring(300, L'a').c_str()), -1);
    EXPECT_EQ(zip.FindItem(nullptr), -1);
    const ZipItemInfo* item = zip.GetItem(5);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->name, L"README.TXT");
}

TEST(ZipArchive, ExtractsUnderTheFolderWithMissingParentsCreated)
{
    ScratchFolder scratch;
    // Three folder forms: nested folders that do not exist yet, a trailing forward slash, and a
    // trailing backslash. GetExtractFolder returns each one exactly as it was set.
    for (const wchar_t* tail : {L"\\deep\\out", L"\\slash/", L"\\back\\"}) {
        std::wstring folder = scratch.Path() + tail;
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
        zip.SetExtractFolder(folder.c_str());
        EXPECT_EQ(zip.GetExtractFolder(), folder);
        EXPECT_TRUE(zip.ExtractItem(4));  // sub/dir/f.txt
        // The drive-qualified item lands below the extraction folder as tools\a.txt, not at its
        // absolute path.
        EXPECT_TRUE(zip.ExtractItem(0));  // C:\tools\a.txt
    }
    std::set<std::wstring> expected;
    for (const wchar_t* top : {L"deep\\out\\", L"slash\\", L"back\\"}) {
        for (const wchar_t* below : {L"", L"sub\\", L"sub\\dir\\", L"sub\\dir\\f.txt", L"tools\\", L"tools\\a.txt"})
            expected.insert(std::wstring(top) + below);
    }
    // "deep\" appears on its own because it was created as the missing parent of "deep\out\".
    expected.insert(L"deep\\");
    EXPECT_EQ(scratch.Entries(), expected);
}

// With no folder set, GetExtractFolder is "" and items go into the current folder. The item stored
// as "x/../y.txt" lands there as y.txt.
TEST(ZipArchive, ExtractionFolderStartsAsTheCurrentFolder)
{
    ScratchFolder scratch;
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(scratch.Path().c_str()));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
    EXPECT_TRUE(zip.ExtractItem(2));
    // The current folder is restored before checking, so later tests start from the old one.
    SetCurrentDirectoryW(saved);
    EXPECT_STREQ(zip.GetExtractFolder(), L"");
    EXPECT_EQ(scratch.Entries(), (std::set<std::wstring>{L"y.txt"}));
}

// Existing 100000-byte files are replaced, even when hidden, system or read-only. Afterwards their
// contents start with "DOS item ", their read-only, hidden and system bits come from the item, and
// their modified time is the item's time.
TEST(ZipArchive, ExistingFileIsReplacedAndGetsTheItemsAttributesAndTimes)
{
    ScratchFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"python-dos.zip").c_str(), nullptr));
    zip.SetExtractFolder(folder.Path().c_str());
    CreateDirectoryW(folder.Path(L"dos").c_str(), nullptr);
    const struct {
        const wchar_t* name;
        DWORD before;
        DWORD after;
    } cases[] = {
        {L"dos\\plain.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, 0},
        {L"dos\\hidden.txt", FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_HIDDEN},
        {L"dos\\readonly.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases) {
        std::wstring path = folder.Path(c.name);
        WriteBytes(path, std::string(100000, 'o'));
        SetFileAttributesW(path.c_str(), c.before);
        std::wstring stored = c.name;
        // Stored names use '/', so the backslash after "dos", at index 3, is swapped before
        // FindItem.
        stored[3] = L'/';
        int index = zip.FindItem(stored.c_str());
        ASSERT_GE(index, 0);
        ASSERT_TRUE(zip.ExtractItem(index)) << c.name << ": " << (const wchar_t*)g_strLastError;
        const DWORD checked = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & checked, c.after) << c.name;
        EXPECT_EQ(ReadBytes(path).substr(0, 9), "DOS item ");
        HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        FILETIME create, access, modify;
        GetFileTime(h, &create, &access, &modify);
        CloseHandle(h);
        EXPECT_EQ(ZipTicks(modify), ZipExpectedTicks("L:2004-5-6-7-8-10"));
    }
}

TEST(ZipArchive, TargetOpenElsewhereGivesCreateOpenFailure)
{
    ScratchFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
    zip.SetExtractFolder(folder.Path().c_str());
    // The target is held open with no sharing, so extraction cannot open it.
    HANDLE busy = CreateFileW(folder.Path(L"y.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(zip.ExtractItem(2));
    EXPECT_EQ(g_strLastError, L"Couldn't create/open file");
    // The failure reports the create/open message and leaves no other file beside the target. Once
    // the handle is released, the same item extracts.
    EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"y.txt"})) << "nothing left beside it";
    CloseHandle(busy);
    EXPECT_TRUE(zip.ExtractItem(2));
}

TEST(ZipArchive, CorruptItemGivesInflateFailure)
{
    // Each damaged archive opens, but extracting item 0 either to a file or to a buffer fails with
    // the same inflate message.
    for (const char* archive : {"bad-crc", "garbage-deflate", "size-too-small"}) {
        ScratchFolder folder;
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Hostile(archive).c_str(), nullptr)) << archive;
        zip.SetExtractFolder(folder.Path().c_str());
        g_strLastError = L"";
        EXPECT_FALSE(zip.ExtractItem(0));
        EXPECT_EQ(g_strLastError, L"Zip-bug: an internal error during flation") << archive;
        CByteBuffer out;
        g_strLastError = L"";
        EXPECT_FALSE(zip.ExtractItemTo(0, out));
        EXPECT_EQ(g_strLastError, L"Zip-bug: an internal error during flation") << archive;
    }
}

TEST(ZipArchive, ExtractItemToReplacesTheBufferWithTheItem)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"infozip-deflate.zip").c_str(), nullptr));
    int index = zip.FindItem(L"text.txt");
    CByteBuffer out;
    // The 9 old bytes must be replaced, not appended to: the result equals the reference content
    // file byte for byte. An empty item leaves length 0.
    out.Assign("old bytes", 9);
    ASSERT_TRUE(zip.ExtractItemTo(index, out));
    std::string expected = ReadBytes(ZipFixture(L"content\\text.txt"));
    EXPECT_EQ(out.GetLength(), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), expected);
    ASSERT_TRUE(zip.ExtractItemTo(zip.FindItem(L"empty.txt"), out));
    EXPECT_EQ(out.GetLength(), 0);
}

// Open on a wrapper that is already open closes the first archive, so counts follow the latest
// one: 4 for the second file, then 6 from memory. A failed Open still leaves the wrapper closed
// with 0 items.
TEST(ZipArchive, OpeningAgainClosesTheFirstArchive)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Interop(L"python-names.zip").c_str(), nullptr));
    ASSERT_TRUE(zip.Open(Interop(L"python-unix.zip").c_str(), nullptr));
    EXPECT_EQ(zip.GetItemCount(), 4);
    std::string bytes = ReadBytes(Interop(L"python-dos.zip"));
    ASSERT_TRUE(zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    EXPECT_EQ(zip.GetItemCount(), 6);
    EXPECT_FALSE(zip.Open(Interop(L"missing.zip").c_str(), nullptr));
    EXPECT_EQ(zip.GetItemCount(), 0);
}

} // namespace
