// Times the installer's file input stream and its file copy on a large file against the plain
// system calls, in the same process.
//   FileBench.exe FOLDER [MEGABYTES [RUNS]]
// Writes FOLDER\archive.bin (default 50 MB) and prints the best of RUNS (default 9) runs of:
//  - reading it through CFileInStream as the zip reader does (the end-of-directory search, the
//    central directory's records and names, then each item's local header, a skip over its name and
//    its data in 16384-byte reads), against a loop of 16384-byte ReadFile calls over the whole file;
//  - CopyFileToFolder into FOLDER\copy, against CopyFileW to the same target.
#include "afx/AfxFile.h"
#include "stream/FileInStream.h"
#include "sys/FileUtil.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const int CHUNK = 16384;
const int ITEM_SIZE = 256 * 1024;
const int LOCAL_HEADER = 30;
const int CENTRAL_RECORD = 46;
const int NAME_LENGTH = 24;
const int END_RECORD = 22;

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool WriteTestFile(const std::wstring& path, int bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 131 % 251);
    bool ok = true;
    for (int left = bytes; ok && left > 0; left -= static_cast<int>(block.size())) {
        DWORD chunk = static_cast<DWORD>(std::min<int>(left, static_cast<int>(block.size()))), written = 0;
        ok = WriteFile(file, block.data(), chunk, &written, NULL) && written == chunk;
    }
    CloseHandle(file);
    return ok;
}

HANDLE OpenForReading(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

// The baseline: every byte once, in 16384-byte ReadFile calls. Returns the bytes read.
long long ReadFileLoop(const std::wstring& path)
{
    HANDLE file = OpenForReading(path);
    std::vector<char> buffer(CHUNK);
    long long total = 0;
    DWORD read = 0;
    while (ReadFile(file, buffer.data(), CHUNK, &read, NULL) && read > 0)
        total += read;
    CloseHandle(file);
    return total;
}

// Reads `count` bytes in chunks of at most 16384, as the inflate loop asks for them.
long long ReadData(CFileInStream& in, std::vector<char>& buffer, int count)
{
    long long total = 0;
    while (count > 0) {
        int got = in.Read(buffer.data(), std::min(count, CHUNK));
        if (got <= 0)
            break;
        total += got;
        count -= got;
    }
    return total;
}

// The reads of a zip reader over an archive of `items` items of ITEM_SIZE bytes each. Returns the
// bytes delivered.
long long ReadLikeZip(const std::wstring& path, int items)
{
    CFileInStream in;
    in.Open(OpenForReading(path));
    std::vector<char> buffer(CHUNK);
    long long total = 0;
    int length = static_cast<int>(in.GetFile()->GetLength());
    // The end-of-directory search reads the tail backwards in 1 KB steps.
    for (int back = 1024; back <= 4096; back += 1024) {
        in.Skip(length - back - in.GetPosition());
        total += ReadData(in, buffer, 1024 + 4);
    }
    in.Skip(length - END_RECORD - in.GetPosition());
    total += ReadData(in, buffer, END_RECORD);
    // The central directory: one record and its name per item.
    in.Skip(length - END_RECORD - items * (CENTRAL_RECORD + NAME_LENGTH) - in.GetPosition());
    for (int i = 0; i < items; ++i) {
        total += ReadData(in, buffer, CENTRAL_RECORD);
        total += ReadData(in, buffer, NAME_LENGTH);
    }
    // Each item: its local header, a skip over its name, its data.
    for (int i = 0; i < items; ++i) {
        in.Skip(static_cast<int>(static_cast<long long>(i) * ITEM_SIZE) - in.GetPosition());
        total += ReadData(in, buffer, LOCAL_HEADER);
        in.Skip(NAME_LENGTH);
        total += ReadData(in, buffer, ITEM_SIZE - LOCAL_HEADER - NAME_LENGTH);
    }
    in.Close();
    return total;
}

double Time(const std::function<void()>& run)
{
    double t0 = Now();
    run();
    return Now() - t0;
}

// The best of `runs` runs of each of two operations, taken in turns so that both see the same
// state of the machine's caches.
void BestOfEach(int runs, const std::function<void()>& a, const std::function<void()>& b, double& bestA, double& bestB)
{
    bestA = bestB = 1e9;
    for (int i = 0; i < runs; ++i) {
        bestA = std::min(bestA, Time(a));
        bestB = std::min(bestB, Time(b));
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: FileBench.exe FOLDER [MEGABYTES [RUNS]]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const int megabytes = argc > 2 ? _wtoi(argv[2]) : 50;
    const int runs = argc > 3 ? _wtoi(argv[3]) : 9;
    const int items = megabytes * 4;
    const int bytes = items * ITEM_SIZE;
    const std::wstring path = folder + L"\\archive.bin", copies = folder + L"\\copy";
    if (!WriteTestFile(path, bytes) || !CreateDirectoryW(copies.c_str(), NULL)) {
        fwprintf(stderr, L"cannot prepare %ls\n", folder.c_str());
        return 1;
    }
    long long streamed = 0, plain = 0;
    double stream, loop;
    BestOfEach(runs, [&] { streamed = ReadLikeZip(path, items); }, [&] { plain = ReadFileLoop(path); }, stream, loop);
    if (plain != bytes) {
        fwprintf(stderr, L"read %lld of %d bytes\n", plain, bytes);
        return 1;
    }
    CString target;
    const std::wstring system = copies + L"\\system.bin";
    BOOL copied = TRUE;
    double copy, copyW;
    BestOfEach(runs, [&] { copied = copied && CopyFileToFolder(path.c_str(), copies.c_str(), target, FALSE); },
               [&] { copied = copied && CopyFileW(path.c_str(), system.c_str(), FALSE); }, copy, copyW);
    if (!copied) {
        fwprintf(stderr, L"a copy failed\n");
        return 1;
    }
    wprintf(L"file of %d MB (%d items of %d KB); best of %d runs\n", megabytes, items, ITEM_SIZE / 1024, runs);
    wprintf(L"  CFileInStream, zip reader's reads (%lld bytes)  %8.1f ms\n", streamed, stream * 1000);
    wprintf(L"  ReadFile loop, 16384-byte reads                 %8.1f ms\n", loop * 1000);
    wprintf(L"  ratio CFileInStream / ReadFile = %.2f\n", stream / loop);
    wprintf(L"  CopyFileToFolder                                %8.1f ms\n", copy * 1000);
    wprintf(L"  CopyFileW                                       %8.1f ms\n", copyW * 1000);
    wprintf(L"  ratio CopyFileToFolder / CopyFileW = %.2f\n", copy / copyW);
    return 0;
}
