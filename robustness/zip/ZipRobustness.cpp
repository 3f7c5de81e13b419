// Damaged zip archives through the reader: each input is opened from its file and from memory,
// listed, looked up and extracted to a folder and into memory. Prints "FAIL: ..." for anything
// written outside the extraction folder or a buffer sized by a damaged header, the input number
// before each input (so that a crash or a hang can be placed), and a summary line at the end.
//   ZipRobustness.exe INPUT_FOLDER SCRATCH_FOLDER
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RemoveTree.h"
#include "stream/ByteBuffer.h"
#include "zip/ZipArchive.h"

namespace {

const int kMostItemsExtracted = 64;
const int kMostItemsListed = 100000;
// No input holds an item near this; a buffer beyond it was sized by a header.
const int kLargestHonestBuffer = 16 << 20;

struct Totals {
    int inputs = 0;
    int opened = 0;
    long long listed = 0;
    int extracted = 0;
    int failures = 0;
};

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char chunk[65536];
    DWORD got = 0;
    while (h != INVALID_HANDLE_VALUE && ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return bytes;
}

// Lists everything below `folder` (relative names, folders ending in '\').
void Walk(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>* found)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = folder + L"\\" + name;
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        found->push_back(prefix + name + (isFolder ? L"\\" : L""));
        if (isFolder)
            Walk(path, prefix + name + L"\\", found);
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

void Fail(Totals* totals, int input, const wchar_t* what, const std::wstring& detail)
{
    wprintf(L"FAIL: input %d: %ls %ls\n", input, what, detail.c_str());
    ++totals->failures;
}

void Exercise(CZipArchive& zip, int input, Totals* totals)
{
    ++totals->opened;
    int count = zip.GetItemCount();
    for (int i = 0; i < count && i < kMostItemsListed; ++i)
        totals->listed += zip.GetItem(i) ? 1 : 0;
    zip.FindItem(L"TEXT.TXT");
    zip.FindItem(L"sub/dir/deep.txt");
    for (int i = 0; i < count && i < kMostItemsExtracted; ++i) {
        totals->extracted += zip.ExtractItem(i) ? 1 : 0;
        CByteBuffer out;
        zip.ExtractItemTo(i, out);
        if (out.GetCapacity() > kLargestHonestBuffer)
            Fail(totals, input, L"buffer sized by a header:", std::to_wstring(out.GetCapacity()));
    }
}

void RunInput(const std::wstring& inputs, const std::wstring& scratch, int input, Totals* totals)
{
    std::wstring path = inputs + L"\\" + std::to_wstring(input);
    std::string bytes = ReadAll(path);
    std::wstring work = scratch + L"\\work";
    for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
        CreateDirectoryW(work.c_str(), nullptr);
        CZipArchive zip;
        BOOL opened = fromMemory ? zip.OpenFromMemory(bytes.data(), static_cast<int>(bytes.size()), "Secret7")
                                 : zip.Open(path.c_str(), "Secret7");
        zip.SetExtractFolder((work + L"\\box").c_str());
        if (opened)
            Exercise(zip, input, totals);
        zip.Close();
        std::vector<std::wstring> written;
        Walk(work, L"", &written);
        RemoveTree(work);
        for (const std::wstring& entry : written) {
            if (entry.compare(0, 4, L"box\\") != 0)
                Fail(totals, input, L"written outside the extraction folder:", entry);
        }
        std::vector<std::wstring> left;
        Walk(scratch, L"", &left);
        if (!left.empty())
            Fail(totals, input, L"written beside the work folder:", left.back());
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: ZipRobustness.exe INPUT_FOLDER SCRATCH_FOLDER\n");
        return 2;
    }
    Totals totals;
    CreateDirectoryW(argv[2], nullptr);
    for (int input = 1; GetFileAttributesW((std::wstring(argv[1]) + L"\\" + std::to_wstring(input)).c_str()) !=
                        INVALID_FILE_ATTRIBUTES;
         ++input) {
        wprintf(L"%d\n", input);
        fflush(stdout);
        RunInput(argv[1], argv[2], input, &totals);
        ++totals.inputs;
    }
    wprintf(L"%d archives, %d opened, %lld items listed, %d extracted, %d failures\n", totals.inputs,
            totals.opened, totals.listed, totals.extracted, totals.failures);
    return totals.failures ? 1 : 0;
}
