// The reader below the wrapper: its three archive sources, a file source whose reads raise, partial
// reads into a buffer, and the codes it leaves in the last read result.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "afx/AfxFile.h"
#include "stream/ByteBuffer.h"
#include "stream/FileInStream.h"
#include "zip/ZipFileSource.h"
#include "zip/ZipReader.h"
#include "zip/ZipResult.h"
#include "ZipReadTesting.h"

namespace {

std::wstring Interop(const wchar_t* name)
{
    return ZipFixture(std::wstring(L"interop\\") + name);
}

// Gives INVALID_HANDLE_VALUE if the file cannot be opened; FILE_SHARE_READ lets other readers open
// the same fixture meanwhile.
HANDLE OpenForReading(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A file stream whose reads and moves raise CFileException once armed, as a failing disk does.
class FailingInStream : public CFileInStream {
public:
    // Every read of at least kLargeRead bytes counts down m_nLargeReadsLeft while it is not
    // negative; the read that finds it at 0 arms the stream. With 2: the first large read leaves
    // 1, the second 0, the third arms and throws, and the counter stays at -1 afterwards.
    int Read(void* dst, int count) override
    {
        if (count >= kLargeRead && m_nLargeReadsLeft >= 0 && m_nLargeReadsLeft-- == 0)
            m_bArmed = TRUE;
        // Once armed, every read throws, whatever its size, until a test clears m_bArmed.
        if (m_bArmed)
            CFileException::ThrowOsError(ERROR_CRC, L"archive.zip");
        return CFileInStream::Read(dst, count);
    }
    int Skip(int delta) override
    {
        if (m_bArmed)
            throw CFileException(CFileException::badSeek, ERROR_SEEK);
        return CFileInStream::Skip(delta);
    }
    BOOL m_bArmed = FALSE;
    // Reads of an item's data are large; the disk fails on the one after this many (-1: never).
    static const int kLargeRead = 4096;
    int m_nLargeReadsLeft = -1;
};

// The stream pointer is returned so the test can arm it after the archive has been opened while it
// still read normally.
FailingInStream* OpenFailingSource(CZipReader& reader, const wchar_t* archive)
{
    FailingInStream* stream = new FailingInStream();
    stream->Open(OpenForReading(Interop(archive)));
    EXPECT_EQ(reader.OpenSource(new CZipFileSource(stream, 0, TRUE), nullptr), ZR_OK);
    return stream;
}

TEST(ZipReader, FileErrorInsideMinizipBecomesAReadFailure)
{
    CZipReader reader;
    FailingInStream* stream = OpenFailingSource(reader, L"infozip-deflate.zip");
    ZipItemInfo info;
    ASSERT_EQ(reader.Describe(0, &info), ZR_OK);
    // Armed only after Describe(0) succeeded, so each later call below meets the failure and must
    // turn the exception into ZR_READ instead of letting it out.
    stream->m_bArmed = TRUE;
    CByteBuffer out;
    EXPECT_EQ(reader.ExtractToBuffer(0, out, info.uncompressedSize), ZR_READ);
    EXPECT_EQ(g_dwZipReadResult, ZR_READ);
    ScratchFolder folder;
    reader.SetExtractDir(folder.Path().c_str());
    EXPECT_EQ(reader.ExtractToFile(0, info.name), ZR_READ);
    // Describing another item and finding one by name both read the archive again, so they fail
    // the same way.
    EXPECT_EQ(reader.Describe(3, &info), ZR_READ);
    int index = 0;
    EXPECT_EQ(reader.Find(L"random.bin", &index), ZR_READ);
    // Disarmed so that Close is checked without the failure in the way.
    stream->m_bArmed = FALSE;
    EXPECT_EQ(reader.Close(), ZR_OK);
}

// The disk fails in the middle of an item's data: the file that was there stays as it was.
TEST(ZipReader, FileErrorInsideTheDataKeepsTheEarlierFile)
{
    CZipReader reader;
    FailingInStream* stream = OpenFailingSource(reader, L"infozip-store.zip");
    int index = -1;
    ASSERT_EQ(reader.Find(L"random.bin", &index), ZR_OK);
    ZipItemInfo info;
    ASSERT_EQ(reader.Describe(index, &info), ZR_OK);
    ScratchFolder folder;
    reader.SetExtractDir(folder.Path().c_str());
    std::wstring target = folder.Write(L"random.bin", "the earlier file");
    // Two large reads succeed and the third throws, so the failure falls after extraction has
    // started writing the item's data.
    stream->m_nLargeReadsLeft = 2;
    EXPECT_EQ(reader.ExtractToFile(index, info.name), ZR_READ);
    EXPECT_TRUE(stream->m_bArmed) << "the failure came inside the data";
    EXPECT_EQ(ReadBytes(target), "the earlier file");
    // Only the earlier file is in the folder, so the failed extraction left no partial or
    // temporary file beside it.
    EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"random.bin"}));
    stream->m_bArmed = FALSE;
}

TEST(ZipReader, FileErrorWhileOpeningFailsTheOpen)
{
    FailingInStream* stream = new FailingInStream();
    stream->Open(OpenForReading(Interop(L"python-dos.zip")));
    // Armed before OpenSource, so the open itself meets the failure, reports ZR_NOFILE and leaves
    // the reader closed.
    stream->m_bArmed = TRUE;
    CZipReader reader;
    EXPECT_EQ(reader.OpenSource(new CZipFileSource(stream, 0, TRUE), nullptr), ZR_NOFILE);
    EXPECT_FALSE(reader.IsOpen());
}

TEST(ZipReader, CallersHandleIsReadFromItsPositionAndLeftOpen)
{
    ScratchFolder folder;
    std::string archive = ReadBytes(Interop(L"python-unix.zip"));
    std::wstring path = folder.Path(L"embedded.bin");
    // The archive is placed after 1000 'J' bytes, and the handle is positioned at 1000, so the
    // reader must treat the handle's position as the start of the archive.
    WriteBytes(path, std::string(1000, 'J') + archive);
    HANDLE handle = OpenForReading(path);
    SetFilePointer(handle, 1000, nullptr, FILE_BEGIN);
    {
        CZipReader reader;
        ASSERT_EQ(reader.OpenHandle(handle, nullptr), ZR_OK);
        int index = -1;
        ASSERT_EQ(reader.Find(L"unix/readonly.txt", &index), ZR_OK);
        CByteBuffer out;
        EXPECT_EQ(reader.ExtractToBuffer(index, out, 1 << 20), ZR_OK);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()),
                  ReadBytes(ZipFixture(L"content\\unix_readonly.txt")));
    }
    char first = 0;
    DWORD got = 0;
    // The reader is gone at this point; the handle still seeks, reads the first 'J' and closes, so
    // the reader neither closed it nor spoiled it.
    EXPECT_NE(SetFilePointer(handle, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(ReadFile(handle, &first, 1, &got, nullptr));
    EXPECT_EQ(first, 'J');
    EXPECT_TRUE(CloseHandle(handle));
}

TEST(ZipReader, HandleWithoutPositionIsRefused)
{
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    CZipReader reader;
    // A pipe has no file position, so OpenHandle refuses it with ZR_SEEK; INVALID_HANDLE_VALUE
    // gets the same code.
    EXPECT_EQ(reader.OpenHandle(readEnd, nullptr), ZR_SEEK);
    EXPECT_EQ(reader.OpenHandle(INVALID_HANDLE_VALUE, nullptr), ZR_SEEK);
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

TEST(ZipReader, SourceThatCannotSeekCannotBeRead)
{
    CFileInStream* stream = new CFileInStream();
    stream->Open(OpenForReading(Interop(L"python-dos.zip")));
    CZipReader reader;
    // The same stream as in the other tests but with FALSE as the third argument, and the open
    // fails with ZR_NOFILE.
    EXPECT_EQ(reader.OpenSource(new CZipFileSource(stream, 0, FALSE), nullptr), ZR_NOFILE);
}

TEST(ZipReader, OpenReaderIsNotOpenedAgain)
{
    CZipReader reader;
    ASSERT_EQ(reader.OpenFile(Interop(L"python-dos.zip").c_str(), nullptr), ZR_OK);
    // A second open on an open reader returns ZR_NOTINITED; Describe(-1) still reports index 6,
    // the answer python-dos.zip gives, so the first archive stays open.
    EXPECT_EQ(reader.OpenFile(Interop(L"python-unix.zip").c_str(), nullptr), ZR_NOTINITED);
    ZipItemInfo info;
    EXPECT_EQ(reader.Describe(-1, &info), ZR_OK);
    EXPECT_EQ(info.index, 6);
}

TEST(ZipReader, BufferSmallerThanTheItemLeavesTheRestForTheNextCall)
{
    std::string bytes = ReadBytes(Interop(L"infozip-deflate.zip"));
    std::string expected = ReadBytes(ZipFixture(L"content\\text.txt"));
    CZipReader reader;
    ASSERT_EQ(reader.OpenMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr), ZR_OK);
    int index = -1;
    ASSERT_EQ(reader.Find(L"text.txt", &index), ZR_OK);
    CByteBuffer out;
    // 100000 is smaller than text.txt, so the call returns ZR_MORE with the first part; the next
    // call on the same index continues where that one stopped.
    ASSERT_EQ(reader.ExtractToBuffer(index, out, 100000), ZR_MORE);
    std::string joined(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    ASSERT_EQ(reader.ExtractToBuffer(index, out, static_cast<int>(expected.size())), ZR_OK);
    joined.append(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    EXPECT_EQ(joined, expected);
    // An index 100 past the found one is out of range and gives ZR_ARGS.
    EXPECT_EQ(reader.ExtractToBuffer(index + 100, out, 10), ZR_ARGS);
}

TEST(ZipReader, ExtractionFolderAlwaysEndsInASeparator)
{
    CZipReader reader;
    // A trailing backslash is added unless the folder already ends in one or in a forward slash;
    // an empty folder becomes a lone backslash.
    for (const auto& c : {std::pair<const wchar_t*, const wchar_t*>{L"C:\\x", L"C:\\x\\"},
                          {L"C:\\x\\", L"C:\\x\\"}, {L"C:/x/", L"C:/x/"}, {L"", L"\\"}}) {
        reader.SetExtractDir(c.first);
        EXPECT_STREQ(reader.GetExtractDir(), c.second);
    }
}

} // namespace
