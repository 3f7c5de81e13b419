// Times the creation of one zip archive on disk from the given files (deflate at level 8),
// inside the process, so that the Wine start is not counted.
//   ZipCreateBench.exe ARCHIVE FILE...
// Each file becomes an item named by its path after the last backslash. Prints the seconds from
// CreateOnDisk to the finished archive.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "sys/LastError.h"
#include "zip/ZipArchive.h"

namespace {

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

const wchar_t* BaseName(const wchar_t* path)
{
    const wchar_t* slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: ZipCreateBench.exe ARCHIVE FILE...\n");
        return 2;
    }
    const double start = Now();
    CZipArchive zip;
    bool ok = zip.CreateOnDisk(argv[1], nullptr);
    for (int i = 2; ok && i < argc; ++i)
        ok = zip.AddFromFile(BaseName(argv[i]), argv[i]);
    zip.Close();
    const double seconds = Now() - start;
    if (!ok) {
        fprintf(stderr, "creation failed: %ls\n", static_cast<const wchar_t*>(g_strLastError));
        return 1;
    }
    printf("%.4f\n", seconds);
    return 0;
}
