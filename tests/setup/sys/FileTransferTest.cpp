#include "sys/FileUtil.h"

#include "SysFileHolder.h"
#include "SysTestSupport.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string BlockText(const BYTE* data, int length)
{
    return std::string(reinterpret_cast<const char*>(data), length);
}

// Reads half of what it is asked for, as a file that shrinks while it is read would give.
class ShrinkingFile : public CFile {
public:
    UINT Read(void* buf, UINT count) override { return CFile::Read(buf, count / 2); }
};

class FileTransfer : public ::testing::Test {
protected:
    void SetUp() override { m_file = m_scratch.Write(L"a.txt", "abcdef").c_str(); }

    ScratchFolder m_scratch;
    CString m_file;
};

TEST_F(FileTransfer, OpeningAMissingFileWithoutCreate)
{
    for (const CString& path : {m_scratch.At(L"missing.txt"), m_scratch.Folder()}) {
        for (UINT mode : {0x0000u, 0x0001u, 0x0002u}) {
            CFile file;
            EXPECT_FALSE(OpenFileChecked(file, path, mode));
            EXPECT_EQ(L"File " + path + L" not exists!\t", g_strLastError);
        }
    }
}

TEST_F(FileTransfer, OpeningWithCreateMakesTheFile)
{
    CFile file;
    CString path = m_scratch.At(L"new.txt");
    EXPECT_TRUE(OpenFileChecked(file, path, CFile::modeCreate | CFile::modeWrite));
    file.Close();
    EXPECT_TRUE(IsExistingFile(path));
}

TEST_F(FileTransfer, ReadingSharesWritingExcludes)
{
    CFile reader;
    ASSERT_TRUE(OpenFileChecked(reader, m_file, CFile::modeRead));
    CFile other;
    EXPECT_TRUE(other.Open(m_file, CFile::modeReadWrite | CFile::shareDenyNone));
    other.Close();
    reader.Close();

    CFile writer;
    ASSERT_TRUE(OpenFileChecked(writer, m_file, CFile::modeWrite));
    EXPECT_FALSE(other.Open(m_file, CFile::modeRead | CFile::shareDenyNone));
}

TEST_F(FileTransfer, RefusedOpenLeavesTheSystemMessage)
{
    SysFileHolder holder(m_file, 30000);
    ASSERT_TRUE(holder.IsHolding());
    CFile file;
    EXPECT_FALSE(OpenFileChecked(file, m_file, CFile::modeRead));
    EXPECT_EQ(SystemMessage(ERROR_SHARING_VIOLATION), g_strLastError);
    EXPECT_FALSE(g_strLastError.IsEmpty());
}

TEST_F(FileTransfer, ReadOnlyFileLosesTheAttributeOnlyForWriting)
{
    ASSERT_TRUE(SetFileAttributesW(m_file, FILE_ATTRIBUTE_READONLY));
    CFile reader;
    EXPECT_TRUE(OpenFileChecked(reader, m_file, CFile::modeRead));
    reader.Close();
    EXPECT_TRUE(IsReadOnlyFile(m_file));
    for (UINT mode : {0x0001u, 0x0002u, 0x1001u}) {
        ASSERT_TRUE(SetFileAttributesW(m_file, FILE_ATTRIBUTE_READONLY));
        CFile writer;
        EXPECT_TRUE(OpenFileChecked(writer, m_file, mode)) << g_strLastError.GetString();
        EXPECT_FALSE(IsReadOnlyFile(m_file));
    }
}

TEST_F(FileTransfer, ShortReadIsSuccessAndCountsTheBytes)
{
    CFile file;
    ASSERT_TRUE(OpenFileChecked(file, m_file, CFile::modeRead));
    char buffer[16] = {};
    UINT read = 99;
    EXPECT_TRUE(ReadFileChecked(file, buffer, sizeof buffer, &read));
    EXPECT_EQ(6u, read);
    EXPECT_EQ(std::string("abcdef"), buffer);
    EXPECT_TRUE(ReadFileChecked(file, buffer, sizeof buffer, nullptr));
}

TEST_F(FileTransfer, TransferErrorsLeaveTheSystemMessage)
{
    CFile file;
    ASSERT_TRUE(OpenFileChecked(file, m_file, CFile::modeRead));
    EXPECT_FALSE(WriteFileChecked(file, "x", 1));
    EXPECT_EQ(SystemMessage(ERROR_ACCESS_DENIED), g_strLastError);
    file.Close();
    ASSERT_TRUE(OpenFileChecked(file, m_file, CFile::modeWrite));
    char buffer[4];
    EXPECT_FALSE(ReadFileChecked(file, buffer, sizeof buffer, nullptr));
    EXPECT_EQ(SystemMessage(ERROR_ACCESS_DENIED), g_strLastError);
}

TEST_F(FileTransfer, WholeFileEndsInFourZeroBytes)
{
    for (const std::string& content : {std::string("abcdef"), std::string(), std::string("\0\1\2", 3)}) {
        CString path = m_scratch.Write(L"whole.bin", content).c_str();
        BYTE* data = nullptr;
        int length = -1;
        ASSERT_TRUE(ReadWholeFile(data, path, length));
        EXPECT_EQ(static_cast<int>(content.size()), length);
        EXPECT_EQ(content + std::string(4, '\0'), BlockText(data, length + 4));
        free(data);
    }
}

TEST_F(FileTransfer, WholeFileThatCantBeReadLeavesDataAlone)
{
    BYTE sentinel = 0;
    BYTE* data = &sentinel;
    int length = 7;
    EXPECT_FALSE(ReadWholeFile(data, m_scratch.At(L"missing.txt"), length));
    EXPECT_EQ(&sentinel, data);
    EXPECT_EQ(7, length);
    EXPECT_EQ(L"File " + m_scratch.At(L"missing.txt") + L" not exists!\t", g_strLastError);
}

TEST_F(FileTransfer, WholeFileTooLargeForMemoryFails)
{
    // 2 GiB less a little can't be had in a 32-bit process (a 64-bit test build can hold it);
    // 3 GiB is past what an int counts in either.
#ifdef _WIN64
    for (LONGLONG size : {3LL << 30}) {
#else
    for (LONGLONG size : {0x7FFFFFF0LL, 3LL << 30}) {
#endif
        CString path = WriteSparseFile(m_scratch.Path(L"huge.bin"), size).c_str();
        BYTE sentinel = 0;
        BYTE* data = &sentinel;
        int length = 7;
        EXPECT_FALSE(ReadWholeFile(data, path, length));
        EXPECT_EQ(&sentinel, data);
        EXPECT_EQ(7, length);
        EXPECT_EQ(L"Not enough memory for file: " + path + L"!\t", g_strLastError);
    }
}

TEST_F(FileTransfer, WholeFileThatGivesFewerBytesThanItsLengthFails)
{
    ShrinkingFile file;
    ASSERT_TRUE(OpenFileChecked(file, m_file, CFile::modeRead));
    BYTE sentinel = 0;
    BYTE* data = &sentinel;
    int length = 7;
    EXPECT_FALSE(ReadWholeOpenFile(file, data, length));
    EXPECT_EQ(&sentinel, data);
    EXPECT_EQ(7, length);
    EXPECT_EQ(L"Out of File length: " + m_file + L"!\t", g_strLastError);
}

TEST_F(FileTransfer, WriteFileBytesCreatesTruncatesAndAppends)
{
    CString path = m_scratch.At(L"out.txt");
    struct Step {
        const char* bytes;
        BOOL append;
        const char* content;
    } steps[] = {
        {"first", TRUE, "first"},    // append to a missing file creates it
        {"+more", TRUE, "first+more"},
        {"new", FALSE, "new"},
        {"", TRUE, "new"},
        {"", FALSE, ""},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(WriteFileBytes(s.bytes, path, static_cast<int>(strlen(s.bytes)), s.append));
        EXPECT_EQ(s.content, ReadBytes(path));
    }
}

TEST_F(FileTransfer, WriteFileBytesOntoAReadOnlyFile)
{
    for (BOOL append : {TRUE, FALSE}) {
        m_scratch.Write(L"a.txt", "abc");
        ASSERT_TRUE(SetFileAttributesW(m_file, FILE_ATTRIBUTE_READONLY));
        EXPECT_TRUE(WriteFileBytes("xyz", m_file, 3, append)) << g_strLastError.GetString();
        EXPECT_EQ(append ? "abcxyz" : "xyz", ReadBytes(m_file));
        EXPECT_FALSE(IsReadOnlyFile(m_file));
    }
}

TEST_F(FileTransfer, WriteFileBytesRefusesANegativeLength)
{
    EXPECT_FALSE(WriteFileBytes("abc", m_file, -1, FALSE));
    EXPECT_EQ(SystemMessage(ERROR_INVALID_PARAMETER), g_strLastError);
    EXPECT_EQ("abcdef", ReadBytes(m_file));
}

} // namespace
