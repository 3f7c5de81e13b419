// Archives whose items share their bytes with each other or with the central directory (the
// small archives that expand to gigabytes): every item is still listed, none is extracted, to a
// file or into memory, from a file or from memory.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"
#include "ZipReadTesting.h"

namespace {

TEST(ZipOverlap, ItemsThatShareBytesAreListedButNeverExtracted)
{
    const struct {
        const wchar_t* archive;
        int items;
    } cases[] = {{L"full-overlap.zip", 12}, {L"quoted-overlap.zip", 12}, {L"data-over-directory.zip", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        std::wstring path = ZipFixture(std::wstring(L"overlap\\") + c.archive);
        std::string bytes = ReadBytes(path);
        for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
            ScratchFolder folder;
            CZipArchive zip;
            ASSERT_TRUE(fromMemory ? zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr)
                                   : zip.Open(path.c_str(), nullptr));
            zip.SetExtractFolder(folder.Path().c_str());
            ASSERT_EQ(zip.GetItemCount(), c.items);
            for (int i = 0; i < c.items; ++i) {
                ASSERT_NE(zip.GetItem(i), nullptr) << i;
                g_strLastError = L"";
                EXPECT_FALSE(zip.ExtractItem(i)) << i;
                EXPECT_EQ(g_strLastError, L"Zipfile is corrupt or not a zipfile") << i;
                CByteBuffer out;
                EXPECT_FALSE(zip.ExtractItemTo(i, out)) << i;
                EXPECT_EQ(out.GetLength(), 0);
            }
            EXPECT_TRUE(folder.Entries().empty());
        }
    }
}

} // namespace
