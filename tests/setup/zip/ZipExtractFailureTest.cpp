// A failed extraction leaves nothing under the item's name and keeps an earlier file there as it
// was (bytes, attributes, times); a failed extraction into memory leaves the buffer empty.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"
#include "ZipReadTesting.h"

namespace {

// The g_strLastError texts the table expects: kFlation for damaged data and kPassword for a wrong
// password.
const char kFlation[] = "Zip-bug: an internal error during flation";
const char kPassword[] = "unknown zip result code";

// One failing case: the archive path, the password (null for none), the item to extract and the
// error text expected.
struct Failure {
    std::wstring archive;
    const char* password;
    const wchar_t* item;
    const char* message;
};

// Two encrypted archives opened with wrong passwords, then three damaged archives opened with no
// password.
std::vector<Failure> Failures()
{
    return {
        {ZipFixture(L"interop\\infozip-password.zip"), "wrong", L"text.txt", kPassword},
        {ZipFixture(L"interop\\7zip-zipcrypto.zip"), "Wrong7", L"random.bin", kPassword},
        {Hostile("bad-crc"), nullptr, L"crc.txt", kFlation},
        {Hostile("size-too-small"), nullptr, L"small.txt", kFlation},
        {Hostile("garbage-deflate"), nullptr, L"garbage.txt", kFlation},
    };
}

// A snapshot of a file, so its state before and after a failed extraction can be compared field by
// field.
struct FileState {
    std::string bytes;
    DWORD attributes;
    ULONGLONG modify;
};

// modify stays 0 when GetFileAttributesExW fails, for example on a missing file, so two missing
// files give equal states.
FileState StateOf(const std::wstring& path)
{
    FileState state{ReadBytes(path), GetFileAttributesW(path.c_str()), 0};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        state.modify = ZipTicks(data.ftLastWriteTime);
    return state;
}

// An earlier file with its own bytes, attributes and time, as a previous install leaves one.
void PlantEarlierFile(const std::wstring& path, DWORD attributes)
{
    WriteBytes(path, std::string(30000, 'e'));
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A fixed time that differs from the current one, so a rewritten file would show a changed
    // modify time.
    FILETIME when = {0x12345600, 0x01C00000};
    SetFileTime(h, nullptr, nullptr, &when);
    CloseHandle(h);
    // The attributes are applied last, after the bytes and the time have been written.
    SetFileAttributesW(path.c_str(), attributes);
}

TEST(ZipExtractFailure, NothingIsLeftUnderTheNameOfAFailedItem)
{
    for (const Failure& f : Failures()) {
        SCOPED_TRACE(f.item);
        ScratchFolder folder;
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(f.archive.c_str(), f.password));
        zip.SetExtractFolder(folder.Path().c_str());
        int index = zip.FindItem(f.item);
        ASSERT_GE(index, 0);
        // Cleared first so that the comparison below only sees the message from this extraction.
        g_strLastError = L"";
        EXPECT_FALSE(zip.ExtractItem(index));
        EXPECT_EQ(g_strLastError, CString(f.message));
        // Not even a partial or temporary file may remain after the failure.
        EXPECT_TRUE(folder.Entries().empty()) << "left: " << *folder.Entries().begin();
    }
}

TEST(ZipExtractFailure, AnEarlierFileSurvivesAFailedExtractionOverIt)
{
    // Each failure runs twice, over a plain file and over a read-only hidden one.
    for (DWORD attributes : {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}) {
        for (const Failure& f : Failures()) {
            SCOPED_TRACE(f.item);
            ScratchFolder folder;
            std::wstring target = folder.Path(f.item);
            PlantEarlierFile(target, attributes);
            FileState before = StateOf(target);
            CZipArchive zip;
            ASSERT_TRUE(zip.Open(f.archive.c_str(), f.password));
            zip.SetExtractFolder(folder.Path().c_str());
            EXPECT_FALSE(zip.ExtractItem(zip.FindItem(f.item)));
            FileState after = StateOf(target);
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(after.attributes, before.attributes);
            EXPECT_EQ(after.modify, before.modify);
            // The earlier file must be the only entry left; no stray temporary file may sit beside
            // it.
            EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{f.item}));
        }
    }
}

TEST(ZipExtractFailure, FailedExtractionIntoMemoryLeavesTheBufferEmpty)
{
    for (const Failure& f : Failures()) {
        SCOPED_TRACE(f.item);
        std::string bytes = ReadBytes(f.archive);
        // Pass 0 opens from the file and pass 1 from memory; bytes outlives both archives.
        for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
            CZipArchive zip;
            ASSERT_TRUE(fromMemory ? zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), f.password)
                                   : zip.Open(f.archive.c_str(), f.password));
            CByteBuffer out;
            // The buffer starts with 17 bytes, so the test shows that a failure empties it and
            // does not just leave it as it was.
            out.Assign("bytes from before", 17);
            EXPECT_FALSE(zip.ExtractItemTo(zip.FindItem(f.item), out));
            EXPECT_EQ(out.GetLength(), 0);
        }
    }
}

// After a failure, the same item extracts whole over the earlier file when the cause is gone.
TEST(ZipExtractFailure, RightPasswordAfterAWrongOneReplacesTheEarlierFile)
{
    ScratchFolder folder;
    std::wstring target = folder.Path(L"text.txt");
    PlantEarlierFile(target, FILE_ATTRIBUTE_READONLY);
    // Both passes share one folder and one read-only earlier file: the wrong password runs first,
    // then the right one.
    for (const char* password : {"wrong", "Secret7"}) {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(ZipFixture(L"interop\\infozip-password.zip").c_str(), password));
        zip.SetExtractFolder(folder.Path().c_str());
        // Of the two passwords only "Secret7" starts with 'S', so success is expected on the
        // second pass only.
        EXPECT_EQ(zip.ExtractItem(zip.FindItem(L"text.txt")) != FALSE, password[0] == 'S');
    }
    EXPECT_EQ(ReadBytes(target), ReadBytes(ZipFixture(L"content\\text.txt")));
    // The replacement must not keep the read-only attribute of the earlier file.
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"text.txt"}));
}

} // namespace
