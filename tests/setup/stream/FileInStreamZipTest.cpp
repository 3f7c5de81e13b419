// The zip reader over the file stream: an archive with traditional encryption, made by 7-Zip, whose
// reads move back and forth across blocks of the read-ahead. Every item must come out whole, to
// disk and into memory, in either order, from the file as from the same bytes in memory.
#include "ScratchFolder.h"
#include "TestFiles.h"
#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kPassword[] = "Stream7";

std::wstring FixturePath(const std::wstring& relative)
{
    const std::string root = STREAM_ZIP_FIXTURE;
    std::wstring path(root.begin(), root.end());
    path += L"\\" + relative;
    for (wchar_t& ch : path) {
        if (ch == L'/')
            ch = L'\\';
    }
    return path;
}

std::string Bytes(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// The archive opened from its file, or from its bytes in memory (which must then outlive it), with
// the names and original bytes of its items.
class EncryptedArchive : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const std::wstring path = FixturePath(L"encrypted.zip");
        m_bytes = ReadBytes(path);
        ASSERT_GT(m_bytes.size(), 70000u);
        if (GetParam())
            ASSERT_TRUE(m_zip.Open(path.c_str(), kPassword));
        else
            ASSERT_TRUE(m_zip.OpenFromMemory(m_bytes.data(), static_cast<int>(m_bytes.size()), kPassword));
        m_zip.SetExtractFolder(m_folder.Path().c_str());
        ASSERT_EQ(4, m_zip.GetItemCount());
        for (int index = 0; index < m_zip.GetItemCount(); ++index) {
            const ZipItemInfo* item = m_zip.GetItem(index);
            ASSERT_NE(nullptr, item) << index;
            m_names.push_back(item->name);
            m_originals.push_back(ReadBytes(FixturePath(L"files\\" + m_names.back())));
        }
        ASSERT_EQ(70000u, m_originals.back().size()) << "the large item comes last";
    }

    void ExtractToDisk(int index)
    {
        EXPECT_TRUE(m_zip.ExtractItem(index)) << Describe(index);
        ExpectOriginal(index, ReadBytes(m_folder.Path(m_names[index])));
    }

    void ExtractToMemory(int index)
    {
        CByteBuffer out;
        EXPECT_TRUE(m_zip.ExtractItemTo(index, out)) << Describe(index);
        ExpectOriginal(index, Bytes(out));
    }

    // Compared whole, without printing 70 kB on a difference.
    void ExpectOriginal(int index, const std::string& bytes)
    {
        EXPECT_EQ(m_originals[index].size(), bytes.size()) << Describe(index);
        EXPECT_TRUE(m_originals[index] == bytes) << Describe(index);
    }

    std::string Describe(int index) const
    {
        return testing::PrintToString(m_names[index]) + ", last error " +
               testing::PrintToString(std::wstring(g_strLastError.GetString()));
    }

    std::string m_bytes;
    ScratchFolder m_folder;
    CZipArchive m_zip;
    std::vector<std::wstring> m_names;
    std::vector<std::string> m_originals;
};

TEST_P(EncryptedArchive, EveryItemToDiskThenEveryItemIntoMemory)
{
    for (int index = 0; index < 4; ++index)
        ExtractToDisk(index);
    for (int index = 0; index < 4; ++index)
        ExtractToMemory(index);
}

TEST_P(EncryptedArchive, EveryItemIntoMemoryThenEveryItemToDisk)
{
    for (int index = 0; index < 4; ++index)
        ExtractToMemory(index);
    for (int index = 0; index < 4; ++index)
        ExtractToDisk(index);
}

TEST_P(EncryptedArchive, EveryItemTwiceInReverseOrder)
{
    for (int round = 0; round < 2; ++round) {
        for (int index = 3; index >= 0; --index)
            ExtractToMemory(index);
    }
}

INSTANTIATE_TEST_SUITE_P(FromFileAndFromMemory, EncryptedArchive, ::testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "File" : "Memory"; });

} // namespace
