// Failures of archive creation: each result code the creator gives, the last-error text the add
// operations leave, and archives that stay whole (and inside their memory block) after a failure.
#include "ScratchFolder.h"
#include "zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZipCreateFiles.h"
#include "ZipCreateRecords.h"
#include "stream/ByteBuffer.h"
#include "stream/MemOutStream.h"
#include "sys/LastError.h"
#include "zip/ZipCreator.h"
#include "zip/ZipResult.h"

namespace {

// One mebibyte block, far larger than any archive built with it, so only tests that pass their own
// smaller size reach the block limit.
const int kBlock = 1 << 20;

// Turns a result code into the text FormatZipResult gives for it, in a 256-character buffer, so
// failures can be compared by their message.
std::wstring Message(DWORD code)
{
    wchar_t text[256];
    FormatZipResult(code, text, 256);
    return text;
}

// A failed addition answers FALSE, names its code in the last-error text and leaves the code as
// the creating side's last result.
void ExpectAddFails(DWORD code, BOOL result)
{
    EXPECT_FALSE(result);
    EXPECT_EQ(Message(code), std::wstring(g_strLastError));
    EXPECT_EQ(code, g_dwZipCreateResult);
    // ZR_RECENT asks for the text of the latest result rather than a fixed code; it must match the
    // failure just seen.
    wchar_t recent[256];
    FormatZipResult(ZR_RECENT, recent, 256);
    EXPECT_EQ(Message(code), recent);
}

// Parses finished archive bytes, fails the test on any parse error, and returns the
// central-directory names in stored order; an empty vector means a well-formed archive with no
// items.
std::vector<std::string> Names(const std::string& bytes)
{
    const ZipCreatedArchive archive = ReadCreatedArchive(bytes);
    EXPECT_EQ("", archive.error);
    std::vector<std::string> names;
    for (const ZipCreatedItem& item : archive.items)
        names.push_back(item.central.name);
    return names;
}

} // namespace

TEST(ZipCreateError, AdditionsWithBadArguments)
{
    // 0x10000 ASCII characters encode to 65536 UTF-8 bytes, one past the 65535 a 16-bit name
    // length holds; the 0xFFFF-character folder reaches 65536 only once its trailing slash is
    // added.
    const std::wstring longName(0x10000, L'a');
    const std::wstring longestFolder(0xFFFF, L'a');
    const struct {
        const char* what;
        std::function<BOOL(CZipArchive&)> add;
    } cases[] = {
        {"empty name", [](CZipArchive& z) { return z.AddFolder(L""); }},
        {"null name", [](CZipArchive& z) { return z.AddFromMemory(nullptr, "x", 1); }},
        {"negative size", [](CZipArchive& z) { return z.AddFromMemory(L"n", "x", -1); }},
        {"no bytes", [](CZipArchive& z) { return z.AddFromMemory(L"n", nullptr, 1); }},
        {"name over 65535 bytes", [&](CZipArchive& z) { return z.AddFromMemory(longName.c_str(), "x", 1); }},
        {"folder name over 65535 bytes with its slash",
         [&](CZipArchive& z) { return z.AddFolder(longestFolder.c_str()); }},
    };
    // Each case gets a fresh archive because a failure sticks: after it, a later addition reports
    // ZR_FAILED instead of its own result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CZipArchive zip;
        ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
        ExpectAddFails(ZR_ARGS, c.add(zip));
        // The first error is remembered; the archive itself stays whole and empty.
        ExpectAddFails(ZR_FAILED, zip.AddFolder(L"later"));
        EXPECT_TRUE(Names(ZipCreateFinished(zip)).empty());
    }
}

// Boundary partner of the length cases: a 0xFFFF-byte name fits exactly, and a 0xFFFE-character
// folder becomes 0xFFFF bytes with its slash.
TEST(ZipCreateError, LongestNameFits)
{
    const std::wstring longest(0xFFFF, L'a');
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(longest.c_str(), "x", 1));
    ASSERT_TRUE(zip.AddFolder(std::wstring(0xFFFE, L'b').c_str()));
    const std::vector<std::string> names = Names(ZipCreateFinished(zip));
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ(std::string(0xFFFF, 'a'), names[0]);
    EXPECT_EQ(std::string(0xFFFE, 'b') + "/", names[1]);
}

// A CZipArchive with nothing created rejects additions with ZR_ARGS and gives -1 for both memory
// reads; once it is opened for reading, additions fail with ZR_ZMODE.
TEST(ZipCreateError, HandleOfTheWrongKindOrNone)
{
    CZipArchive zip;
    ExpectAddFails(ZR_ARGS, zip.AddFolder(L"x"));
    CByteBuffer buffer;
    CMemOutStream stream;
    EXPECT_EQ(-1, zip.GetMemory(buffer));
    EXPECT_EQ(-1, zip.WriteMemoryTo(stream));

    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"a.txt", "a", 1));
    const std::string bytes = ZipCreateFinished(zip);
    ASSERT_TRUE(zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    g_dwZipCreateResult = ZR_OK;
    EXPECT_FALSE(zip.AddFromMemory(L"b.txt", "b", 1));
    EXPECT_EQ(Message(ZR_ZMODE), std::wstring(g_strLastError));
    EXPECT_EQ(-1, zip.GetMemory(buffer));
    EXPECT_EQ(-1, zip.WriteMemoryTo(stream));
    // Zero length shows the failed WriteMemoryTo put no partial bytes into the stream.
    EXPECT_EQ(0, stream.GetLength());
}

TEST(ZipCreateError, AdditionsAfterTheEnd)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFolder(L"a"));
    const std::string first = ZipCreateFinished(zip);
    // After ZipCreateFinished the archive is ended, so both kinds of addition fail with ZR_ENDED
    // rather than the sticky ZR_FAILED.
    ExpectAddFails(ZR_ENDED, zip.AddFolder(L"b"));
    ExpectAddFails(ZR_ENDED, zip.AddFromMemory(L"c", "c", 1));
    // Finishing happens once: the same bytes come back.
    EXPECT_EQ(first, ZipCreateFinished(zip));
}

TEST(ZipCreateError, SourceFileThatCannotBeOpened)
{
    ScratchFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ExpectAddFails(ZR_NOFILE, zip.AddFromFile(L"m.txt", folder.Path(L"missing.txt").c_str()));
    // A new CreateInMemory before each check clears the sticky failure, so every call reports its
    // own ZR_NOFILE.
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    // Path() without a name is the scratch folder itself, which cannot be opened as a source file.
    ExpectAddFails(ZR_NOFILE, zip.AddFromFile(L"f", folder.Path().c_str()));
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ExpectAddFails(ZR_NOFILE, zip.AddFromFile(L"n", nullptr));
    // The archive being written is open for no one else, so it never reads itself.
    const std::wstring self = folder.Path(L"self.zip");
    ASSERT_TRUE(zip.CreateOnDisk(self.c_str(), nullptr));
    ExpectAddFails(ZR_NOFILE, zip.AddFromFile(L"self.zip", self.c_str()));
}

TEST(ZipCreateError, SourceThatGrowsWhileReadIsNotAdded)
{
    // The kernel reports a size of 0 for this file and then delivers text.
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"before.txt", "before", 6));
    // The announced size and the bytes actually read disagree, giving ZR_MISSIZE; the item is
    // dropped, so the archive still finishes with just before.txt.
    ExpectAddFails(ZR_MISSIZE, zip.AddFromFile(L"status", L"Z:\\proc\\self\\status"));
    EXPECT_EQ(std::vector<std::string>{"before.txt"}, Names(ZipCreateFinished(zip)));
}

TEST(ZipCreateError, SourceTooLargeForTheArchive)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"huge.bin");
    // Seeking to 0x100000000 and setting the end makes a 4 GiB file without writing its data, one
    // byte past what a 32-bit size field holds; the creator refuses it as ZR_ARGS.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER size;
    size.QuadPart = 0x100000000LL;
    EXPECT_TRUE(SetFilePointerEx(file, size, NULL, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ExpectAddFails(ZR_ARGS, zip.AddFromFile(L"huge.bin", path.c_str()));
}

TEST(ZipCreateError, WriteFailureOnTheOutput)
{
    CZipArchive zip;
    // This output opens but its writes fail, so the first item reports ZR_WRITE and the next one
    // the sticky ZR_FAILED.
    ASSERT_TRUE(zip.CreateOnDisk(L"Z:\\dev\\full", nullptr));
    ExpectAddFails(ZR_WRITE, zip.AddFromMemory(L"a.txt", "a", 1));
    ExpectAddFails(ZR_FAILED, zip.AddFolder(L"b"));
}

TEST(ZipCreateError, ArchiveThatCannotBeCreated)
{
    ScratchFolder folder;
    CZipArchive zip;
    // A missing parent folder and a null path both fail creation with ZR_NOFILE; the object then
    // holds no archive, so additions answer ZR_ARGS.
    EXPECT_FALSE(zip.CreateOnDisk(folder.Path(L"missing\\a.zip").c_str(), nullptr));
    EXPECT_EQ(ZR_NOFILE, g_dwZipCreateResult);
    EXPECT_FALSE(zip.CreateOnDisk(nullptr, nullptr));
    EXPECT_EQ(ZR_NOFILE, g_dwZipCreateResult);
    ExpectAddFails(ZR_ARGS, zip.AddFolder(L"x"));
    // Block sizes of zero or below are refused as ZR_MEMSIZE, and a block the process cannot map
    // fails with ZR_NOALLOC; after either, additions see no archive and answer ZR_ARGS.
    const struct {
        int size;
        DWORD code;
    } blocks[] = {
        {0, ZR_MEMSIZE},
        {-1, ZR_MEMSIZE},
#ifndef _WIN64
        // A 2 GB mapping can't be had in a 32-bit process (a 64-bit test build gets it).
        {0x7FFFFFFF, ZR_NOALLOC},
#endif
    };
    for (const auto& b : blocks) {
        EXPECT_FALSE(zip.CreateInMemory(b.size, nullptr)) << b.size;
        EXPECT_EQ(b.code, g_dwZipCreateResult) << b.size;
        ExpectAddFails(ZR_ARGS, zip.AddFolder(L"x"));
    }
}

// GetMemory works only for memory-backed archives: on a disk archive it gives -1 with ZR_NOTMMAP,
// and WriteMemoryTo writes nothing.
TEST(ZipCreateError, MemoryOfAnArchiveOnDisk)
{
    ScratchFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateOnDisk(folder.Path(L"a.zip").c_str(), nullptr));
    ASSERT_TRUE(zip.AddFolder(L"x"));
    CByteBuffer buffer;
    EXPECT_EQ(-1, zip.GetMemory(buffer));
    EXPECT_EQ(ZR_NOTMMAP, g_dwZipCreateResult);
    CMemOutStream stream;
    EXPECT_EQ(-1, zip.WriteMemoryTo(stream));
    EXPECT_EQ(0, stream.GetLength());
    // Asking did not finish the archive: it still takes items.
    EXPECT_TRUE(zip.AddFolder(L"y"));
    // Close finishes the disk archive, writing the directory that the read-back parses; both
    // folders are there with slashes appended.
    zip.Close();
    EXPECT_EQ((std::vector<std::string>{"x/", "y/"}), Names(ReadBytes(folder.Path(L"a.zip"))));
}

// The 5000-byte item does not fit a 4000-byte block, so it fails with ZR_MEMSIZE and its bytes are
// taken back: the finished archive stays under 4000 bytes and names only small.txt.
TEST(ZipCreateError, ItemThatOverflowsTheBlockIsTakenBack)
{
    const std::string noise = ZipCreateNoise(5000, 3);
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(4000, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"small.txt", "small", 5));
    ExpectAddFails(ZR_MEMSIZE, zip.AddFromMemory(L"noise.bin", noise.data(), 5000));
    ExpectAddFails(ZR_FAILED, zip.AddFolder(L"later"));
    const std::string bytes = ZipCreateFinished(zip);
    EXPECT_LT(bytes.size(), 4000u);
    EXPECT_EQ(std::vector<std::string>{"small.txt"}, Names(bytes));
}

// A finished archive must end strictly before the block's end. With a block of exactly the
// finished size, GetMemory fails with ZR_MEMSIZE, also on a repeat call; one byte more yields the
// same size and the same names.
TEST(ZipCreateError, NoWriteReachesTheBlocksEnd)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"a.txt", "some text", 9));
    const std::string bytes = ZipCreateFinished(zip);
    const int size = static_cast<int>(bytes.size());

    ASSERT_TRUE(zip.CreateInMemory(size, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"a.txt", "some text", 9));
    CByteBuffer buffer;
    EXPECT_EQ(-1, zip.GetMemory(buffer));
    EXPECT_EQ(ZR_MEMSIZE, g_dwZipCreateResult);
    EXPECT_EQ(-1, zip.GetMemory(buffer));

    ASSERT_TRUE(zip.CreateInMemory(size + 1, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"a.txt", "some text", 9));
    EXPECT_EQ(size, zip.GetMemory(buffer));
    EXPECT_EQ(Names(bytes), Names(std::string(reinterpret_cast<const char*>(buffer.GetData()), size)));

    // An empty archive is just the 22-byte end record, so a 22-byte block fails and a 23-byte
    // block returns 22.
    ASSERT_TRUE(zip.CreateInMemory(22, nullptr));
    EXPECT_EQ(-1, zip.GetMemory(buffer));
    ASSERT_TRUE(zip.CreateInMemory(23, nullptr));
    EXPECT_EQ(22, zip.GetMemory(buffer));
}

// The inner scope destroys the archive, which finishes it on disk despite the failed item; the
// file must parse cleanly and hold only kept.txt, even with a password.
TEST(ZipCreateError, FailedItemOnDiskLeavesAWholeArchive)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"a.zip");
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.CreateOnDisk(path.c_str(), "pw"));
        ASSERT_TRUE(zip.AddFromMemory(L"kept.txt", "kept", 4));
        ExpectAddFails(ZR_MISSIZE, zip.AddFromFile(L"status", L"Z:\\proc\\self\\status"));
    }
    EXPECT_EQ(std::vector<std::string>{"kept.txt"}, Names(ReadBytes(path)));
}

// 0xFFFE folders fill the end record's 16-bit count to one below 0xFFFF. The next addition fails
// with ZR_ARGS, and the count read back stays 0xFFFE. The 16 MiB block leaves room for all the
// entries.
TEST(ZipCreateError, ItemCountStopsBeforeTheEndRecordsMarker)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(16 << 20, nullptr));
    for (int i = 0; i < 0xFFFE; ++i)
        ASSERT_TRUE(zip.AddFolder(std::to_wstring(i).c_str())) << i;
    ExpectAddFails(ZR_ARGS, zip.AddFolder(L"one too many"));
    const ZipCreatedArchive archive = ReadCreatedArchive(ZipCreateFinished(zip));
    EXPECT_EQ("", archive.error);
    EXPECT_EQ(0xFFFE, archive.count);
}

// CZipCreator returns result codes directly and also sets g_dwZipCreateResult. Calls made before
// Create or after Close answer ZR_NOTINITED, and so does a second Create before Close; Close
// itself may repeat with ZR_OK.
TEST(ZipCreateError, CreatorOutOfOrder)
{
    CZipCreator creator;
    const BYTE* data = nullptr;
    int size = 0;
    EXPECT_EQ(ZR_NOTINITED, creator.AddFolder(L"a"));
    EXPECT_EQ(ZR_NOTINITED, g_dwZipCreateResult);
    EXPECT_EQ(ZR_NOTINITED, creator.GetMemory(&data, &size));
    EXPECT_EQ(ZR_OK, creator.CreateInMemory(kBlock, nullptr));
    EXPECT_EQ(ZR_NOTINITED, creator.CreateInMemory(kBlock, nullptr));
    EXPECT_EQ(ZR_OK, creator.AddFolder(L"a"));
    EXPECT_EQ(ZR_OK, creator.Close());
    EXPECT_EQ(ZR_NOTINITED, creator.AddFolder(L"b"));
    EXPECT_EQ(ZR_OK, creator.Close());
}
