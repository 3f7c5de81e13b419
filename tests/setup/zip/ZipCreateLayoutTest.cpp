// The records of created archives read back field by field: names, methods, flags, sizes, CRCs,
// times, attributes, extra fields, data descriptors, the directory and the end record.
#include "ScratchFolder.h"
#include "zip/ZipArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "ZipCreateFiles.h"
#include "ZipCreateRecords.h"
#include "stream/ByteBuffer.h"
#include "stream/FileOutStream.h"
#include "stream/MemOutStream.h"

namespace {

// One mebibyte block, enough for every archive built in these tests.
const int kBlock = 1 << 20;

// Builds size bytes of numbered CRLF lines, cut to length. The repeating wording compresses well,
// which the compressed-size check in SeekableOutputRewritesTheLocalHeader relies on.
std::string Text(size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "line " + std::to_string(line) + " of some text that repeats itself\r\n";
    text.resize(size);
    return text;
}

// Parses an archive and fails the test if the reader reports any error, so every test also checks
// that the whole archive is well formed.
ZipCreatedArchive Read(const std::string& bytes)
{
    ZipCreatedArchive archive = ReadCreatedArchive(bytes);
    EXPECT_EQ("", archive.error);
    return archive;
}

// Inflates one item as raw deflate, since negative window bits expect no zlib header, reading
// exactly compressedSize bytes from dataOffset. The output holds one byte more than the recorded
// size, so surplus data would show as a longer result; Z_STREAM_END proves the stream ends within
// the recorded compressed size.
std::string Inflated(const std::string& bytes, const ZipCreatedItem& item)
{
    std::string out(item.central.uncompressedSize + 1, '\0');
    z_stream z = {};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + item.dataOffset));
    z.avail_in = item.central.compressedSize;
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    EXPECT_EQ(Z_STREAM_END, rc);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// zlib's crc32 seeded with 0 is the CRC-32 that zip records hold.
DWORD Crc(const std::string& data)
{
    return crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
}

// Four bytes, least significant first, the byte order of zip fields: 0x01020304 becomes 04 03 02
// 01.
std::string Le32(DWORD value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// FILETIME counts 100 ns ticks from 1601; subtracting the 1970 offset and dividing by 10^7 gives
// whole Unix seconds, the unit of the UT extra field.
DWORD UnixTime(const FILETIME& time)
{
    const ULONGLONG value = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<DWORD>((value - 116444736000000000ULL) / 10000000ULL);
}

// Current UTC time in Unix seconds, used to bracket the stamps of memory items.
DWORD UnixNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return UnixTime(now);
}

// Local header and central record agree on everything but what the descriptor carries.
void ExpectSameHeaders(const ZipCreatedItem& item)
{
    EXPECT_EQ(item.central.flags, item.local.flags);
    EXPECT_EQ(item.central.method, item.local.method);
    EXPECT_EQ(item.central.time, item.local.time);
    EXPECT_EQ(item.central.date, item.local.date);
    EXPECT_EQ(item.central.name, item.local.name);
    // Both headers of every item record version 20 as the version needed to extract.
    EXPECT_EQ(0x0B17, item.madeBy);
    EXPECT_EQ(20, item.needed);
    EXPECT_EQ(20, item.localNeeded);
}

} // namespace

TEST(ZipCreateLayout, FolderIsStoredEmptyWithFolderAttributes)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFolder(L"docs"));
    ASSERT_TRUE(zip.AddFolder(L"a\\b\\"));
    const ZipCreatedArchive archive = Read(ZipCreateFinished(zip));
    ASSERT_EQ(2u, archive.items.size());
    EXPECT_EQ("docs/", archive.items[0].central.name);
    EXPECT_EQ("a/b/", archive.items[1].central.name);
    for (const ZipCreatedItem& item : archive.items) {
        ExpectSameHeaders(item);
        EXPECT_EQ(0, item.central.method);
        EXPECT_EQ(0, item.central.flags);
        EXPECT_EQ(0u, item.central.compressedSize);
        EXPECT_EQ(0u, item.central.uncompressedSize);
        EXPECT_EQ(0u, item.central.crc);
        // The low 16 bits hold the DOS attributes (0x10 marks a directory) and the high 16 bits a
        // Unix mode, as zip external attributes are laid out.
        EXPECT_EQ(0x41C00010u, item.externalAttributes);
        EXPECT_FALSE(item.hasDescriptor);
    }
}

TEST(ZipCreateLayout, EndRecordCountsItemsAfterTheirLocalParts)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFolder(L"one"));
    ASSERT_TRUE(zip.AddFromMemory(L"two.txt", Text(5000).data(), 5000));
    ASSERT_TRUE(zip.AddFromMemory(L"three.bin", "xyz", 3));
    const std::string bytes = ZipCreateFinished(zip);
    const ZipCreatedArchive archive = Read(bytes);
    ASSERT_EQ(3u, archive.items.size());
    EXPECT_EQ(3, archive.count);
    EXPECT_EQ(3, archive.countTotal);
    // Local parts lie back to back from offset 0, and the directory follows the last one directly.
    EXPECT_EQ(0u, archive.items[0].localOffset);
    EXPECT_EQ(archive.items[0].localEnd, archive.items[1].localOffset);
    EXPECT_EQ(archive.items[1].localEnd, archive.items[2].localOffset);
    EXPECT_EQ(archive.items[2].localEnd, archive.directoryOffset);
    // An end record with no comment is 22 bytes, so nothing follows it: directory offset plus
    // directory size plus 22 equals the file length.
    EXPECT_EQ(bytes.size(), archive.directoryOffset + archive.directorySize + 22u);
}

TEST(ZipCreateLayout, CompressedNamesAreStoredAndOthersDeflated)
{
    const struct {
        const wchar_t* name;
        WORD method;
    } cases[] = {
        {L"data.ZIP", 0}, {L"x.Z", 0},     {L"x.z", 0},       {L"a.zoo", 0},   {L"b.ARC", 0},
        {L"c.lzh", 0},    {L"d.Arj", 0},   {L"e.gz", 0},      {L"f.TGZ", 0},   {L"g.tar.gz", 0},
        {L"h.zipx", 8},   {L"i.txt", 8},   {L"gz", 8},        {L"j.gz.txt", 8}, {L"zip", 8},
    };
    const std::string data = Text(3000);
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    for (const auto& c : cases)
        ASSERT_TRUE(zip.AddFromMemory(c.name, data.data(), static_cast<int>(data.size())));
    const std::string bytes = ZipCreateFinished(zip);
    const ZipCreatedArchive archive = Read(bytes);
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), archive.items.size());
    for (size_t i = 0; i < archive.items.size(); ++i) {
        const ZipCreatedItem& item = archive.items[i];
        SCOPED_TRACE(item.central.name);
        ExpectSameHeaders(item);
        EXPECT_EQ(cases[i].method, item.central.method);
        EXPECT_EQ(Crc(data), item.central.crc);
        // For stored items the bytes at dataOffset are the source itself; deflated items must
        // inflate back to it.
        const std::string stored = bytes.substr(item.dataOffset, item.central.compressedSize);
        EXPECT_EQ(data, cases[i].method == 0 ? stored : Inflated(bytes, item));
    }
}

// The same name rule applies to AddFromFile: a .ZIP source is stored, so its bytes appear verbatim
// at the item's data offset.
TEST(ZipCreateLayout, FileWithACompressedNameIsStored)
{
    ScratchFolder folder;
    const std::string data = Text(2000);
    WriteBytes(folder.Path(L"data.ZIP"), data);
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromFile(L"data.ZIP", folder.Path(L"data.ZIP").c_str()));
    const std::string bytes = ZipCreateFinished(zip);
    const ZipCreatedArchive archive = Read(bytes);
    ASSERT_EQ(1u, archive.items.size());
    EXPECT_EQ(0, archive.items[0].central.method);
    EXPECT_EQ(data, bytes.substr(archive.items[0].dataOffset, data.size()));
}

// Memory output lets the creator fill the CRC and sizes into the local header after compressing,
// so no data descriptor is needed. This holds for text, noise and an empty item, all added under
// one name.
TEST(ZipCreateLayout, SeekableOutputRewritesTheLocalHeader)
{
    const std::string sources[] = {Text(100000), ZipCreateNoise(50000, 7), std::string()};
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    for (const std::string& data : sources)
        ASSERT_TRUE(zip.AddFromMemory(L"item", data.data(), static_cast<int>(data.size())));
    const std::string bytes = ZipCreateFinished(zip);
    const ZipCreatedArchive archive = Read(bytes);
    ASSERT_EQ(3u, archive.items.size());
    for (size_t i = 0; i < 3; ++i) {
        const ZipCreatedItem& item = archive.items[i];
        ExpectSameHeaders(item);
        EXPECT_EQ(0, item.central.flags);
        EXPECT_FALSE(item.hasDescriptor);
        EXPECT_EQ(Crc(sources[i]), item.central.crc);
        EXPECT_EQ(Crc(sources[i]), item.local.crc);
        EXPECT_EQ(sources[i].size(), item.central.uncompressedSize);
        EXPECT_EQ(sources[i].size(), item.local.uncompressedSize);
        EXPECT_EQ(item.central.compressedSize, item.local.compressedSize);
        EXPECT_EQ(sources[i], Inflated(bytes, item));
    }
    // 100000 bytes of repeating lines must shrink below 10000, showing deflate actually ran.
    EXPECT_LT(archive.items[0].central.compressedSize, 10000u);
}

// With a password, file items get flags 9: bit 0 for encryption and bit 3 for a data descriptor,
// which repeats the central CRC and sizes.
TEST(ZipCreateLayout, PasswordItemsHaveFlagsNineAndADescriptor)
{
    const std::string text = Text(20000);
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, "secret"));
    ASSERT_TRUE(zip.AddFromMemory(L"deflated.txt", text.data(), static_cast<int>(text.size())));
    ASSERT_TRUE(zip.AddFromMemory(L"stored.gz", text.data(), static_cast<int>(text.size())));
    ASSERT_TRUE(zip.AddFolder(L"plain"));
    const std::string bytes = ZipCreateFinished(zip);
    const ZipCreatedArchive archive = Read(bytes);
    ASSERT_EQ(3u, archive.items.size());
    for (int i = 0; i < 2; ++i) {
        const ZipCreatedItem& item = archive.items[i];
        SCOPED_TRACE(item.central.name);
        ExpectSameHeaders(item);
        EXPECT_EQ(9, item.central.flags);
        ASSERT_TRUE(item.hasDescriptor);
        EXPECT_EQ(item.central.crc, item.descriptorCrc);
        EXPECT_EQ(item.central.compressedSize, item.descriptorCompressed);
        EXPECT_EQ(item.central.uncompressedSize, item.descriptorUncompressed);
        EXPECT_EQ(Crc(text), item.central.crc);
        // The CRC is unknown until the data is written, so the local header leaves it 0; the
        // uncompressed size of a memory source is known up front and is written.
        EXPECT_EQ(0u, item.local.crc);
        EXPECT_EQ(text.size(), item.local.uncompressedSize);
        // Encrypted data is neither the plain text nor a readable deflate stream.
        EXPECT_EQ(std::string::npos, bytes.find(text.substr(0, 64)));
    }
    const ZipCreatedItem& stored = archive.items[1];
    EXPECT_EQ(0, stored.central.method);
    // Stored encrypted data is the text plus the 12-byte encryption header, a size known before
    // writing, so the local header carries it; the deflated item's local compressed size stays 0.
    EXPECT_EQ(text.size() + 12, stored.central.compressedSize);
    EXPECT_EQ(text.size() + 12, stored.local.compressedSize);
    EXPECT_EQ(0u, archive.items[0].local.compressedSize);
    // The folder has no data and stays unencrypted, with flags 0 and no descriptor.
    EXPECT_EQ(0, archive.items[2].central.flags);
    EXPECT_FALSE(archive.items[2].hasDescriptor);
}

TEST(ZipCreateLayout, FileTimesGoToTheDosStampAndTheTimestampFields)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"times.txt");
    WriteBytes(path, "timed");
    SYSTEMTIME local = {};
    local.wYear = 2021;
    local.wMonth = 5;
    local.wDay = 6;
    local.wHour = 10;
    local.wMinute = 20;
    local.wSecond = 30;
    // Sets 2021-05-06 10:20:30 local time as the write time, then reads back the file times the UT
    // field must match.
    ZipCreateSetLocalWriteTime(path, local);
    WIN32_FILE_ATTRIBUTE_DATA info;
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info));

    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromFile(L"times.txt", path.c_str()));
    const ZipCreatedArchive archive = Read(ZipCreateFinished(zip));
    ASSERT_EQ(1u, archive.items.size());
    const ZipCreatedItem& item = archive.items[0];
    // DOS time packs hour << 11, minute << 5 and seconds halved: 10:20:30 gives 20480 + 640 + 15 =
    // 21135. The date packs years since 1980 << 9, month << 5 and day: 41, 5 and 6 give 20992 +
    // 160 + 6 = 21158.
    EXPECT_EQ((10 << 11) | (20 << 5) | 15, item.central.time);
    EXPECT_EQ(((2021 - 1980) << 9) | (5 << 5) | 6, item.central.date);
    ExpectSameHeaders(item);
    const DWORD modify = UnixTime(info.ftLastWriteTime);
    // Flag byte 7 announces three times, but the central UT copy has data size 5 (flag plus modify
    // time), while the local copy has 13 (flag plus modify, access and creation times).
    EXPECT_EQ(std::string("UT\x05\x00\x07", 5) + Le32(modify), item.central.extra);
    EXPECT_EQ(std::string("UT\x0D\x00\x07", 5) + Le32(modify) + Le32(UnixTime(info.ftLastAccessTime)) +
                  Le32(UnixTime(info.ftCreationTime)),
              item.local.extra);
}

// 1965 lies before the DOS epoch, so the stamp is pinned to 1980-01-01 00:00 (date 33, time 0) and
// the UT modify time to 0.
TEST(ZipCreateLayout, TimesOutsideTheDosRangeArePinned)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"old.txt");
    WriteBytes(path, "old");
    SYSTEMTIME local = {};
    local.wYear = 1965;
    local.wMonth = 3;
    local.wDay = 4;
    ZipCreateSetLocalWriteTime(path, local);
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromFile(L"old.txt", path.c_str()));
    const ZipCreatedArchive archive = Read(ZipCreateFinished(zip));
    ASSERT_EQ(1u, archive.items.size());
    EXPECT_EQ((0 << 9) | (1 << 5) | 1, archive.items[0].central.date);
    EXPECT_EQ(0, archive.items[0].central.time);
    EXPECT_EQ(std::string("UT\x05\x00\x07\0\0\0\0", 9), archive.items[0].central.extra);
}

TEST(ZipCreateLayout, FileAttributesBecomeDosAndUnixBits)
{
    ScratchFolder folder;
    WriteBytes(folder.Path(L"rw.txt"), "rw");
    WriteBytes(folder.Path(L"ro.txt"), "ro");
    ASSERT_TRUE(SetFileAttributesW(folder.Path(L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromFile(L"rw.txt", folder.Path(L"rw.txt").c_str()));
    ASSERT_TRUE(zip.AddFromFile(L"ro.txt", folder.Path(L"ro.txt").c_str()));
    ASSERT_TRUE(zip.AddFromMemory(L"mem.txt", "m", 1));
    const ZipCreatedArchive archive = Read(ZipCreateFinished(zip));
    ASSERT_EQ(3u, archive.items.size());
    // Attributes are read back from the files themselves, so the expectation includes whatever
    // bits they actually hold; 0x37 limits the comparison to the bits checked against the record's
    // low half.
    const DWORD rw = GetFileAttributesW(folder.Path(L"rw.txt").c_str()) & 0x37;
    const DWORD ro = GetFileAttributesW(folder.Path(L"ro.txt").c_str()) & 0x37;
    EXPECT_EQ(0u, rw & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(1u, ro & FILE_ATTRIBUTE_READONLY);
    // The two file records' high halves differ by 0x0080 between the writable and the read-only
    // file, while the memory item carries no DOS bits at all: 0x80000000.
    EXPECT_EQ(0x81800000u | rw, archive.items[0].externalAttributes);
    EXPECT_EQ(0x81000000u | ro, archive.items[1].externalAttributes);
    EXPECT_EQ(0x80000000u, archive.items[2].externalAttributes);
}

// Memory items have no file times, so they take the current time; all three UT times must fall
// between the clock readings taken around the addition.
TEST(ZipCreateLayout, MemoryItemsAreStampedNow)
{
    SYSTEMTIME today;
    GetLocalTime(&today);
    const DWORD before = UnixNow();
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"now.txt", "now", 3));
    const DWORD after = UnixNow();
    const ZipCreatedArchive archive = Read(ZipCreateFinished(zip));
    ASSERT_EQ(1u, archive.items.size());
    const ZipCreatedItem& item = archive.items[0];
    EXPECT_EQ(((today.wYear - 1980) << 9) | (today.wMonth << 5) | today.wDay, item.central.date);
    // 17 bytes: a 2-byte id, a 2-byte size, the flag byte, then three 4-byte times at offsets 5, 9
    // and 13.
    ASSERT_EQ(17u, item.local.extra.size());
    for (size_t at : {5, 9, 13}) {
        const DWORD stamp = zipcreate_records::Get32(item.local.extra, at);
        EXPECT_LE(before, stamp);
        EXPECT_GE(after, stamp);
    }
}

// Backslashes become slashes before UTF-8 encoding, and the folder gains its trailing slash.
TEST(ZipCreateLayout, NamesAreUtf8WithForwardSlashes)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, nullptr));
    ASSERT_TRUE(zip.AddFromMemory(L"\u4E2D\u6587\\\u540D\u5B57.txt", "x", 1));
    ASSERT_TRUE(zip.AddFromMemory(L"dir\\sub/plain.txt", "y", 1));
    ASSERT_TRUE(zip.AddFolder(L"\u6587\u4EF6\u5939"));
    const ZipCreatedArchive archive = Read(ZipCreateFinished(zip));
    ASSERT_EQ(3u, archive.items.size());
    EXPECT_EQ("\xE4\xB8\xAD\xE6\x96\x87/\xE5\x90\x8D\xE5\xAD\x97.txt", archive.items[0].central.name);
    EXPECT_EQ("dir/sub/plain.txt", archive.items[1].central.name);
    EXPECT_EQ("\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9/", archive.items[2].central.name);
    // Peers read a name as UTF-8 only when the language-encoding flag says so.
    EXPECT_EQ(0x800, archive.items[0].central.flags);
    EXPECT_EQ(0, archive.items[1].central.flags);
    EXPECT_EQ(0x800, archive.items[2].central.flags);
    EXPECT_EQ(0x800, archive.items[0].local.flags);
}

// The inner scope lets the archive's destructor finish the file before it is read. On disk the
// file item also needs no descriptor (flags 0), and the 70000-byte file inflates back intact.
TEST(ZipCreateLayout, DiskArchiveHoldsExactlyItsRecords)
{
    ScratchFolder folder;
    const std::string text = Text(70000);
    WriteBytes(folder.Path(L"source.txt"), text);
    const std::wstring path = folder.Path(L"disk.zip");
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.CreateOnDisk(path.c_str(), nullptr));
        ASSERT_TRUE(zip.AddFromFile(L"source.txt", folder.Path(L"source.txt").c_str()));
        ASSERT_TRUE(zip.AddFolder(L"folder"));
        ASSERT_TRUE(zip.AddFromMemory(L"memory.txt", text.data(), 100));
    }
    const std::string bytes = ReadBytes(path);
    const ZipCreatedArchive archive = Read(bytes);
    ASSERT_EQ(3u, archive.items.size());
    EXPECT_EQ(0, archive.items[0].central.flags);
    EXPECT_EQ(text, Inflated(bytes, archive.items[0]));
    EXPECT_EQ(text.substr(0, 100), Inflated(bytes, archive.items[2]));
}

// WriteMemoryTo appends the finished bytes after whatever the stream already holds and returns
// their count; the file stream's scope closes it before ReadBytes.
TEST(ZipCreateLayout, WriteMemoryToAppendsTheArchiveToAStream)
{
    ScratchFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.CreateInMemory(kBlock, "pw"));
    ASSERT_TRUE(zip.AddFromMemory(L"a.txt", Text(3000).data(), 3000));
    const std::string bytes = ZipCreateFinished(zip);

    CMemOutStream memory;
    memory.Write("head", 4);
    EXPECT_EQ(static_cast<int>(bytes.size()), zip.WriteMemoryTo(memory));
    EXPECT_EQ("head" + bytes, std::string(reinterpret_cast<const char*>(memory.GetData()), memory.GetLength()));

    const std::wstring path = folder.Path(L"stream.zip");
    {
        CFileOutStream file(path.c_str(), FALSE);
        EXPECT_EQ(static_cast<int>(bytes.size()), zip.WriteMemoryTo(file));
    }
    EXPECT_EQ(bytes, ReadBytes(path));
}
