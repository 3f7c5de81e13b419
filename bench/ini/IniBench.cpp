// Times what the installer does with reg.ini on a large file: load it, change one key, save it.
// Two baselines run in the same process: reading the file's bytes and writing them to a new file,
// and Windows' own profile writer changing the same key in a copy of the file.
//   IniBench.exe FOLDER [MEGABYTES [RUNS]]
// Writes FOLDER\reg.ini (default 1 MB: a release section of many versions and further sections,
// Chinese text included) and prints the best of RUNS (default 7) runs of each step.
#include "text/IniDocument.h"
#include "text/TextFile.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

namespace {

double Now()
{
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::wstring RegIniText(size_t bytes)
{
    std::wstring text = L"[Release]\r\n";
    const size_t releaseChars = bytes / 4;
    for (int n = 0; text.size() < releaseChars; ++n)
        text += L"1." + std::to_wstring(n / 1000) + L"." + std::to_wstring(n % 1000) + L".1=Marn1,Tiravo\r\n";
    text += L"\r\n";
    for (int s = 0; text.size() * 2 < bytes; ++s) {
        text += L"[\x7EC4\x4EF6" + std::to_wstring(s) + L"]\r\n";
        for (int k = 0; k < 40; ++k)
            text += L"\x540D\x79F0" + std::to_wstring(k) + L"=\x5BA2\x6237\x7AEF " + std::to_wstring(s * k) + L"\r\n";
        text += L"\r\n";
    }
    return text;
}

bool WriteAll(const std::wstring& path, const void* data, DWORD size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, data, size, &written, NULL) && written == size;
    CloseHandle(file);
    return ok;
}

// Reads the file and writes its bytes to a second file: what any load and save must at least cost.
bool CopyBytes(const std::wstring& from, const std::wstring& to)
{
    HANDLE file = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes(GetFileSize(file, NULL), '\0');
    DWORD read = 0;
    ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, NULL);
    CloseHandle(file);
    return read == bytes.size() && WriteAll(to, bytes.data(), read);
}

struct Times {
    double copy = 1e9, profile = 1e9, read = 1e9, parse = 1e9, load = 1e9, set = 1e9, save = 1e9, total = 1e9;
};

void KeepBest(double& best, double seconds)
{
    best = std::min(best, seconds);
}

// The baselines: the bytes read and written, and the system's profile writer on a fresh copy.
bool TimeBaselines(const std::wstring& path, const std::wstring& copy, const std::wstring& key, Times& best)
{
    const double t0 = Now();
    if (!CopyBytes(path, copy))
        return false;
    const double t1 = Now();
    if (!WritePrivateProfileStringW(L"Release", key.c_str(), L"Marn1,Tiravo", copy.c_str()))
        return false;
    KeepBest(best.copy, t1 - t0);
    KeepBest(best.profile, Now() - t1);
    return true;
}

// The two halves of a load on their own: decoding the file, and parsing the text.
bool TimeLoadParts(const std::wstring& path, Times& best)
{
    const double t0 = Now();
    CString text;
    if (!ReadTextFile(text, path.c_str()))
        return false;
    const double t1 = Now();
    CIniDocument doc;
    doc.Parse(text, text.GetLength());
    KeepBest(best.read, t1 - t0);
    KeepBest(best.parse, Now() - t1);
    return true;
}

bool TimeDocument(const std::wstring& path, const std::wstring& key, Times& best)
{
    const double t0 = Now();
    CIniDocument doc;
    if (!doc.Load(path.c_str()))
        return false;
    const double t1 = Now();
    doc.SetString(L"Release", key.c_str(), L"Marn1,Tiravo");
    const double t2 = Now();
    if (!doc.Save(TRUE, FALSE, NULL))
        return false;
    const double t3 = Now();
    KeepBest(best.load, t1 - t0);
    KeepBest(best.set, t2 - t1);
    KeepBest(best.save, t3 - t2);
    KeepBest(best.total, t3 - t0);
    return true;
}

bool Run(const std::wstring& folder, int run, Times& best)
{
    const std::wstring path = folder + L"\\reg.ini";
    const std::wstring key = L"9.0." + std::to_wstring(run) + L".1";
    return TimeBaselines(path, folder + L"\\copy.ini", key, best) && TimeLoadParts(path, best) &&
           TimeDocument(path, key, best);
}

void Report(const std::wstring& path, double megabytes, int runs, const Times& best)
{
    CIniDocument doc;
    doc.Load(path.c_str());
    int pairs = 0;
    for (int s = 0; s < doc.GetSectionCount(); ++s)
        pairs += doc.GetSectionAt(s)->GetPairs().GetCount();
    wprintf(L"reg.ini of %.2f MB (UTF-16LE): %d sections, %d pairs; best of %d runs, in ms\n", megabytes,
            doc.GetSectionCount(), pairs, runs);
    wprintf(L"  baseline: read and write the bytes     %9.1f\n", best.copy * 1000);
    wprintf(L"  baseline: system profile writer, 1 key %9.1f\n", best.profile * 1000);
    wprintf(L"  Load                                   %9.1f\n", best.load * 1000);
    wprintf(L"    reading the text alone               %9.1f\n", best.read * 1000);
    wprintf(L"    parsing it alone                     %9.1f\n", best.parse * 1000);
    wprintf(L"  SetString                              %9.3f\n", best.set * 1000);
    wprintf(L"  Save                                   %9.1f\n", best.save * 1000);
    wprintf(L"  Load + SetString + Save                %9.1f  (%.1f x the bytes, %.2f x the profile writer)\n",
            best.total * 1000, best.total / best.copy, best.total / best.profile);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: IniBench.exe FOLDER [MEGABYTES [RUNS]]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const double megabytes = argc > 2 ? _wtof(argv[2]) : 1.0;
    const int runs = argc > 3 ? _wtoi(argv[3]) : 7;
    const std::wstring path = folder + L"\\reg.ini";
    const std::wstring text = L"\xFEFF" + RegIniText(static_cast<size_t>(megabytes * 1048576));
    if (!WriteAll(path, text.data(), static_cast<DWORD>(text.size() * 2))) {
        fwprintf(stderr, L"cannot write %ls\n", path.c_str());
        return 1;
    }
    Times best;
    for (int i = 0; i < runs; ++i) {
        if (!Run(folder, i, best)) {
            fwprintf(stderr, L"run %d failed\n", i);
            return 1;
        }
    }
    Report(path, text.size() * 2 / 1048576.0, runs, best);
    return 0;
}
