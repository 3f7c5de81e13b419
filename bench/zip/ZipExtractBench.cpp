// Times the extraction of every item of an archive to a folder through CZipArchive against the
// same work done directly in this process: the archive read whole, each item's data inflated with
// raw zlib (or copied when stored) and written with WriteFile in 16384-byte chunks. Prints each
// run's times, the best of each and their ratio; leaves the last run's folders for comparison.
//   ZipExtractBench.exe ARCHIVE OUT_FOLDER RUNS
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "RemoveTree.h"
#include "zip/ZipArchive.h"

namespace {

// Output buffer size for inflating, and the most bytes handed to one WriteFile call in both
// Inflate and Copy.
const int kChunk = 16384;

double Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Time and result of the wrapper's path: each item is extracted by index in central-directory
// order. An archive with no items counts as a failure, so an empty or unreadable archive cannot
// pass as a fast run.
bool ExtractWithWrapper(const wchar_t* archive, const std::wstring& folder)
{
    CZipArchive zip;
    if (!zip.Open(archive, nullptr))
        return false;
    zip.SetExtractFolder(folder.c_str());
    int count = zip.GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (!zip.ExtractItem(i))
            return false;
    }
    return count > 0;
}

// Loads the whole archive into memory so that the baseline's timing includes reading it. A short
// read shrinks the string to the bytes actually read.
std::string ReadAll(const wchar_t* path)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string bytes(GetFileSize(h, nullptr), '\0');
    DWORD got = 0;
    ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(h);
    bytes.resize(got);
    return bytes;
}

// Reads a little-endian unsigned field of `width` bytes at offset `at`, as zip headers store them;
// bytes 0x50 0x4B read with width 2 give 0x4B50.
unsigned Get(const std::string& d, size_t at, int width)
{
    unsigned value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(d[at + i]);
    return value;
}

bool WriteAll(HANDLE file, const void* data, unsigned size)
{
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Inflates raw deflate data (negative window bits: no zlib header or checksum, as zip stores it).
// Each pass refills the 16384-byte buffer and writes what inflate produced. The loop ends on
// Z_STREAM_END, an error, or Z_BUF_ERROR when the input runs out first; only Z_STREAM_END counts
// as success.
bool Inflate(HANDLE file, const unsigned char* data, unsigned size)
{
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = size;
    unsigned char out[kChunk];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = out;
        z.avail_out = kChunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if ((rc == Z_OK || rc == Z_STREAM_END) && !WriteAll(file, out, kChunk - z.avail_out))
            rc = Z_ERRNO;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// Writes stored data unchanged in chunks of at most kChunk; the last chunk takes the remainder, so
// a size of 40000 gives writes of 16384, 16384 and 7232.
bool Copy(HANDLE file, const unsigned char* data, unsigned size)
{
    for (unsigned at = 0; at < size; at += kChunk) {
        if (!WriteAll(file, data + at, size - at < kChunk ? size - at : kChunk))
            return false;
    }
    return true;
}

// The folders above `path` (which lies below `folder`).
void CreateParents(const std::wstring& folder, const std::wstring& path)
{
    // The search starts past the separator after `folder`, so only folders below it are created.
    // For folder C:\out and path C:\out\a\b\c.txt it creates C:\out\a, then C:\out\a\b. Errors
    // such as an existing folder are ignored.
    for (size_t at = path.find(L'\\', folder.size() + 1); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
}

bool ExtractItem(const std::string& d, size_t entry, const std::wstring& folder)
{
    // Central-directory record fields: method at +10, compressed size at +20, name length at +28,
    // local header offset at +42. The name follows the 46-byte fixed part.
    unsigned method = Get(d, entry + 10, 2), csize = Get(d, entry + 20, 4), nameLength = Get(d, entry + 28, 2);
    size_t local = Get(d, entry + 42, 4);
    // The data starts after the local header's own 30 bytes, its name and its extra field. Those
    // lengths can differ from the central record's, so they are read from the local header.
    size_t data = local + 30 + Get(d, local + 26, 2) + Get(d, local + 28, 2);
    std::string utf8 = d.substr(entry + 46, nameLength);
    std::wstring name(utf8.size(), L'\0');
    name.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &name[0],
                                    static_cast<int>(name.size())));
    for (wchar_t& ch : name)
        ch = ch == L'/' ? L'\\' : ch;
    std::wstring path = folder + L"\\" + name;
    CreateParents(folder, path);
    // A name ending in a separator is a folder entry: it is created, and it also succeeds if the
    // folder already exists.
    if (name.back() == L'\\')
        return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(d.data()) + data;
    // Method 8 is deflate; every other method is written out as stored bytes.
    bool ok = method == 8 ? Inflate(file, bytes, csize) : Copy(file, bytes, csize);
    CloseHandle(file);
    return ok;
}

bool ExtractWithZlib(const wchar_t* archive, const std::wstring& folder)
{
    std::string d = ReadAll(archive);
    // Finds the end-of-central-directory signature by searching backwards, so the last occurrence
    // in the file wins.
    size_t end = d.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        return false;
    CreateDirectoryW(folder.c_str(), nullptr);
    size_t entry = Get(d, end + 16, 4);
    // Offset 16 of that record gives where the central directory starts, and offset 10 gives the
    // total item count.
    for (unsigned i = 0, count = Get(d, end + 10, 2); i < count; ++i) {
        if (!ExtractItem(d, entry, folder))
            return false;
        // Steps to the next record: the 46 fixed bytes plus the name, extra-field and comment
        // lengths.
        entry += 46 + Get(d, entry + 28, 2) + Get(d, entry + 30, 2) + Get(d, entry + 32, 2);
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        fwprintf(stderr, L"usage: ZipExtractBench.exe ARCHIVE OUT_FOLDER RUNS\n");
        return 2;
    }
    std::wstring ours = std::wstring(argv[2]) + L"\\ours";
    std::wstring base = std::wstring(argv[2]) + L"\\zlib";
    double bestOurs = 1e9, bestBase = 1e9;
    for (int run = 0, runs = _wtoi(argv[3]); run < runs; ++run) {
        // Both output folders are emptied before each run, so each run starts from nothing.
        // Because removal happens only here, the last run's output stays behind.
        RemoveTree(ours);
        RemoveTree(base);
        double t0 = Now();
        bool okOurs = ExtractWithWrapper(argv[1], ours);
        double t1 = Now();
        bool okBase = ExtractWithZlib(argv[1], base);
        double t2 = Now();
        if (!okOurs || !okBase) {
            fwprintf(stderr, L"extraction failed (wrapper %d, zlib %d)\n", okOurs, okBase);
            return 1;
        }
        wprintf(L"run %d: CZipArchive %.3f s, zlib and WriteFile %.3f s\n", run + 1, t1 - t0, t2 - t1);
        bestOurs = t1 - t0 < bestOurs ? t1 - t0 : bestOurs;
        bestBase = t2 - t1 < bestBase ? t2 - t1 : bestBase;
    }
    wprintf(L"best: CZipArchive %.3f s, zlib and WriteFile %.3f s, ratio %.2f\n", bestOurs, bestBase,
            bestOurs / bestBase);
    return 0;
}
