// The same bytes read from a file and from a memory block give the same answers: the archive
// sources follow one rule for a move past the end of the data, which a malformed extra field makes
// minizip ask for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "stream/ByteBuffer.h"
#include "stream/FileInStream.h"
#include "zip/ZipArchive.h"
#include "zip/ZipFileSource.h"
#include "zip/ZipMemorySource.h"
#include "zip/ZipResult.h"
#include "ZipReadTesting.h"

namespace {

// Items after the 64th of an archive are not compared.
const int kMostItemsCompared = 64;

// Takes every archive from the three manifests plus five fixed ones; the set drops any name listed
// twice and keeps the order stable.
std::set<std::wstring> EveryArchive()
{
    std::set<std::wstring> archives;
    for (const auto& row : ZipManifest(L"interop.txt"))
        archives.insert(L"interop\\" + ZipWide(row[0]));
    for (const auto& row : ZipManifest(L"hostile.txt"))
        archives.insert(L"hostile\\" + ZipWide(row[0]));
    for (const auto& row : ZipManifest(L"methods\\methods.txt"))
        archives.insert(L"methods\\" + ZipWide(row[0]));
    for (const wchar_t* name : {L"overlap\\full-overlap.zip", L"overlap\\quoted-overlap.zip",
                                L"overlap\\data-over-directory.zip", L"empty\\python-empty.zip",
                                L"names\\infozip-cp936.zip"})
        archives.insert(name);
    return archives;
}

void ExpectSameItem(const ZipItemInfo* a, const ZipItemInfo* b)
{
    // Both items must be missing together; ASSERT leaves only this function, so the caller's loop
    // goes on.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    EXPECT_STREQ(a->name, b->name);
    EXPECT_EQ(a->attributes, b->attributes);
    EXPECT_EQ(ZipTicks(a->modifyTime), ZipTicks(b->modifyTime));
    EXPECT_EQ(ZipTicks(a->accessTime), ZipTicks(b->accessTime));
    EXPECT_EQ(ZipTicks(a->createTime), ZipTicks(b->createTime));
    EXPECT_EQ(a->compressedSize, b->compressedSize);
    EXPECT_EQ(a->uncompressedSize, b->uncompressedSize);
}

TEST(ZipSourceAgreement, FileAndMemoryAnswerAlikeForEveryArchive)
{
    for (const std::wstring& archive : EveryArchive()) {
        SCOPED_TRACE(archive);
        std::wstring path = ZipFixture(archive);
        std::string bytes = ReadBytes(path);
        CZipArchive file, memory;
        // Every archive gets the same password, and the two opens must agree whether they succeed
        // or fail.
        BOOL opened = file.Open(path.c_str(), "Secret7");
        ASSERT_EQ(opened, memory.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), "Secret7"));
        ASSERT_EQ(file.GetItemCount(), memory.GetItemCount());
        for (int i = 0; i < file.GetItemCount() && i < kMostItemsCompared; ++i) {
            SCOPED_TRACE(i);
            const ZipItemInfo* a = file.GetItem(i);
            // The file's item is copied before the memory archive is asked, so the comparison uses
            // its values as they were read.
            ZipItemInfo copy = a ? *a : ZipItemInfo();
            ExpectSameItem(a ? &copy : nullptr, memory.GetItem(i));
            CByteBuffer fromFile, fromMemory;
            // Return values are compared rather than success, so an item that fails must fail from
            // both sources and leave the same bytes.
            EXPECT_EQ(file.ExtractItemTo(i, fromFile), memory.ExtractItemTo(i, fromMemory));
            EXPECT_EQ(ZipBytes(fromFile), ZipBytes(fromMemory));
        }
    }
}

// Both sources move past the end of their data as a file does; a read there gives nothing.
TEST(ZipSourceAgreement, MovingPastTheEndIsTheSameRuleForBothSources)
{
    std::wstring path = ZipFixture(L"interop\\python-dos.zip");
    std::string bytes = ReadBytes(path);
    int size = static_cast<int>(bytes.size());
    CZipMemorySource memory(bytes.data(), size);
    CZipSource* file = nullptr;
    // FromPath hands the new source back through the out pointer; it is deleted at the end of the
    // test.
    ASSERT_EQ(CZipFileSource::FromPath(path.c_str(), &file), ZR_OK);
    const struct {
        long long offset;
        int origin;
        int expected;
    } moves[] = {
        {size + 100LL, FILE_BEGIN, size + 100}, {-50, FILE_CURRENT, size + 50}, {10, FILE_END, size + 10},
        {-1, FILE_BEGIN, -1}, {-size - 1LL, FILE_END, -1}, {0x80000000LL, FILE_BEGIN, -1},
        {size - 4LL, FILE_BEGIN, size - 4},
    };
    for (CZipSource* source : {static_cast<CZipSource*>(&memory), file}) {
        for (const auto& m : moves) {
            int before = source->Tell();
            int result = source->Seek(m.offset, m.origin);
            EXPECT_EQ(result, m.expected) << m.offset << " from " << m.origin;
            // A refused move must not change the position.
            EXPECT_EQ(source->Tell(), m.expected < 0 ? before : m.expected);
            // A position past the end is accepted, but reading there gives 0 bytes.
            if (result > size) {
                char byte = 0;
                EXPECT_EQ(source->Read(&byte, 1), 0);
            }
        }
        char tail[8] = {};
        // The last move left 4 bytes before the end, so a read of 8 bytes gets only those 4.
        EXPECT_EQ(source->Read(tail, 8), 4);
    }
    delete file;
}

} // namespace
