// Damaged and malicious archives (made byte by byte at build time): nothing is written outside the
// extraction folder, unsafe names are refused, absurd sizes are never allocated, nothing crashes.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"
#include "ZipReadTesting.h"

namespace {

const int kMostItemsTried = 64;
// No item of the corpus holds more than this; a buffer beyond it was sized by a header.
const int kLargestHonestBuffer = 4 << 20;

struct Outcome {
    int extracted = 0;
    int buffered = 0;
    bool firstExtracted = false;
    std::wstring firstError;
};

// Lists and extracts every item both ways, as a caller walking the archive would.
Outcome WalkArchive(CZipArchive& zip)
{
    Outcome outcome;
    int count = zip.GetItemCount();
    for (int i = 0; i < count && i < kMostItemsTried; ++i) {
        zip.GetItem(i);
        g_strLastError = L"";
        BOOL extracted = zip.ExtractItem(i);
        if (i == 0) {
            outcome.firstExtracted = extracted != FALSE;
            outcome.firstError = static_cast<const wchar_t*>(g_strLastError);
        }
        outcome.extracted += extracted ? 1 : 0;
        CByteBuffer out;
        outcome.buffered += zip.ExtractItemTo(i, out) ? 1 : 0;
        EXPECT_LE(out.GetCapacity(), kLargestHonestBuffer) << "item " << i;
    }
    return outcome;
}

TEST(ZipHostile, CorpusStaysInsideTheFolderAndFailsCleanly)
{
    auto corpus = ZipManifest(L"hostile.txt");
    ASSERT_GE(corpus.size(), 30u);
    for (const auto& row : corpus) {
        std::wstring archive = ZipWide(row[0]);
        const std::string& expectation = row[1];
        SCOPED_TRACE(archive);
        ScratchFolder scratch;
        std::wstring box = scratch.Path(L"in\\box");
        CreateDirectoryW(scratch.Path(L"in").c_str(), nullptr);
        CreateDirectoryW(box.c_str(), nullptr);
        std::string bytes = ReadBytes(ZipFixture(L"hostile\\" + archive));
        for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
            CZipArchive zip;
            BOOL opened = fromMemory
                              ? zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr)
                              : zip.Open(ZipFixture(L"hostile\\" + archive).c_str(), nullptr);
            zip.SetExtractFolder(box.c_str());
            Outcome outcome = opened ? WalkArchive(zip) : Outcome();
            if (expectation == "refuse") {
                EXPECT_FALSE(outcome.firstExtracted);
                EXPECT_EQ(outcome.firstError, L"Couldn't create/open file");
            } else if (expectation.compare(0, 7, "inside:") == 0) {
                EXPECT_TRUE(outcome.firstExtracted) << outcome.firstError;
                EXPECT_EQ(ReadBytes(box + L"\\" + ZipWide(expectation.substr(7))), "hostile bytes\r\n");
            } else if (expectation == "fail") {
                EXPECT_EQ(outcome.extracted, 0);
                EXPECT_EQ(outcome.buffered, 0);
            }
        }
        for (const std::wstring& entry : scratch.Entries())
            EXPECT_TRUE(entry == L"in\\" || entry.compare(0, 7, L"in\\box\\") == 0) << "written outside: " << entry;
        if (expectation == "refuse") {
            EXPECT_EQ(scratch.Entries().size(), 2u) << "a refused item leaves nothing behind";
        }
    }
}

// A directory that claims 65535 items but holds two: the walk over all of them stops at the damage
// once, instead of walking towards each later item again.
TEST(ZipHostile, ClaimedItemsBeyondTheDamageFailAtOnce)
{
    std::wstring archive;
    for (const auto& row : ZipManifest(L"hostile.txt")) {
        if (row[0].find("-count-too-big.zip") != std::string::npos)
            archive = ZipFixture(L"hostile\\" + ZipWide(row[0]));
    }
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(archive.c_str(), nullptr));
    int count = zip.GetItemCount();
    EXPECT_EQ(count, 0xFFFF);
    int described = 0;
    for (int i = 0; i < count; ++i)
        described += zip.GetItem(i) ? 1 : 0;
    EXPECT_EQ(described, 2);
    EXPECT_EQ(zip.FindItem(L"TWO.TXT"), 1);
}

} // namespace
