// Helpers of the zip reading tests: the archives made at build time (by Info-ZIP, 7-Zip, Python's
// zipfile and byte by byte) and their expectation lists.
#pragma once

#include <windows.h>

#include "TestFiles.h"
#include "stream/ByteBuffer.h"

#include <gtest/gtest.h>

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

// One line of a generated expectation list, split at '|'.
inline std::vector<std::vector<std::string>> ZipManifest(const wchar_t* name)
{
    std::istringstream lines(ReadBytes(ZipFixture(name)));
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

// The hostile corpus file made for this tag (its name is the number, a dash and the tag).
inline std::wstring Hostile(const char* tag)
{
    std::string suffix = std::string("-") + tag + ".zip";
    for (const auto& row : ZipManifest(L"hostile.txt")) {
        const std::string& name = row[0];
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return ZipFixture(L"hostile\\" + ZipWide(name));
    }
    ADD_FAILURE() << "no hostile archive " << tag;
    return L"";
}

inline std::string ZipBytes(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}
