// Helpers of the zip reading tests: the archives made at build time (by Info-ZIP, 7-Zip, Python's
// zipfile and byte by byte), their expectation lists, scratch folders and the files in them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

inline std::wstring ZipWide(const std::string& utf8)
{
    std::wstring wide(utf8.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), &wide[0],
                                static_cast<int>(wide.size()));
    wide.resize(n);
    return wide;
}

inline std::wstring ZipFixture(const std::wstring& relative)
{
    std::wstring path = ZipWide(ZIP_FIXTURES) + L"\\" + relative;
    for (wchar_t& ch : path) {
        if (ch == L'/')
            ch = L'\\';
    }
    return path;
}

inline std::string ZipReadBytes(const std::wstring& path)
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

inline void ZipWriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// One line of a generated expectation list, split at '|'.
inline std::vector<std::vector<std::string>> ZipManifest(const wchar_t* name)
{
    std::istringstream lines(ZipReadBytes(ZipFixture(name)));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '|'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

inline ULONGLONG ZipTicks(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// "U:<unix seconds>" or "L:<year-month-day-hour-minute-second>" in local time, as UTC ticks.
inline ULONGLONG ZipExpectedTicks(const std::string& stamp)
{
    if (stamp.compare(0, 2, "U:") == 0)
        return (std::stoll(stamp.substr(2)) + 11644473600LL) * 10000000ULL;
    int f[6] = {};
    sscanf(stamp.c_str() + 2, "%d-%d-%d-%d-%d-%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
    SYSTEMTIME local = {};
    local.wYear = static_cast<WORD>(f[0]);
    local.wMonth = static_cast<WORD>(f[1]);
    local.wDay = static_cast<WORD>(f[2]);
    local.wHour = static_cast<WORD>(f[3]);
    local.wMinute = static_cast<WORD>(f[4]);
    local.wSecond = static_cast<WORD>(f[5]);
    FILETIME localTime, utc;
    SystemTimeToFileTime(&local, &localTime);
    LocalFileTimeToFileTime(&localTime, &utc);
    return ZipTicks(utc);
}

// A fresh folder under the temporary folder, removed with all it holds (read-only files too).
class ZipScratch {
public:
    ZipScratch()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        for (unsigned n = GetCurrentProcessId() * 1000u + GetTickCount() % 1000u;; ++n) {
            m_path = std::wstring(temp) + L"zipread-" + std::to_wstring(n);
            if (CreateDirectoryW(m_path.c_str(), nullptr))
                break;
        }
    }
    ~ZipScratch() { Remove(m_path); }
    ZipScratch(const ZipScratch&) = delete;
    ZipScratch& operator=(const ZipScratch&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring Path(const std::wstring& relative) const { return m_path + L"\\" + relative; }

    // Every file and folder below, as relative paths with backslashes (folders end in one).
    std::set<std::wstring> Entries() const
    {
        std::set<std::wstring> entries;
        Collect(m_path, L"", &entries);
        return entries;
    }

private:
    static void Collect(const std::wstring& folder, const std::wstring& prefix, std::set<std::wstring>* entries)
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                entries->insert(prefix + name + L"\\");
                Collect(folder + L"\\" + name, prefix + name + L"\\", entries);
            } else {
                entries->insert(prefix + name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    static void Remove(const std::wstring& folder)
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                std::wstring path = folder + L"\\" + name;
                if (name == L"." || name == L"..")
                    continue;
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path);
                else
                    DeleteFileW(path.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_path;
};
