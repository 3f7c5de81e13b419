/*
 * Prints the paths of a few shell special folders and the system folder, and lists one folder's
 * entries with their raw attributes, size and times. ReportFolder walks the folder with
 * FindFirstFileW and FindNextFileW and skips the "." and ".." entries. Each remaining entry goes
 * through Describe, which quotes the name with report::Quote and appends the numbers as one JSON
 * object line.
 */
#include "Folders.h"

#include "Report.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdio>

namespace {

struct SpecialFolder {
    const char* name;
    int csidl;
};

const SpecialFolder kSpecialFolders[] = {
    {"personal", CSIDL_PERSONAL},
    {"appdata", CSIDL_APPDATA},
    {"templates", CSIDL_TEMPLATES},
    {"common_favorites", CSIDL_COMMON_FAVORITES},
};

// Joins the two 32-bit halves into the one 64-bit count of 100 ns units that Windows keeps for
// file times. For example, high 1 and low 5 give 4294967301.
unsigned long long Ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::string Describe(const WIN32_FIND_DATAW& found)
{
    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  ", \"attributes\": %lu, \"size\": %llu, \"write\": %llu, \"create\": %llu, \"access\": %llu}",
                  found.dwFileAttributes,
                  (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                  Ticks(found.ftLastWriteTime), Ticks(found.ftCreationTime), Ticks(found.ftLastAccessTime));
    // The numbers string starts with a comma and ends with the closing brace, so prefixing the
    // quoted name completes the object.
    return "{\"name\": " + report::Quote(found.cFileName) + numbers;
}

bool IsDotEntry(const wchar_t* name)
{
    // Matches exactly "." and ".."; a name such as ".git" fails the terminator check and is
    // listed.
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

} // namespace

void ReportSpecialFolders()
{
    for (const SpecialFolder& folder : kSpecialFolders) {
        wchar_t path[MAX_PATH] = {};
        // A failed lookup reports an empty path rather than whatever the call left in the buffer.
        if (SHGetFolderPathW(nullptr, folder.csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
            path[0] = L'\0';
        report::Text(std::string("folder.") + folder.name, path);
    }
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    report::Text("folder.system", system);
}

void ReportFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    // The pattern folder\* matches every entry. A missing or unreadable folder makes this first
    // call fail, which is reported as nofolder.
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        report::Text("nofolder", folder);
        return;
    }
    report::Text("folder", folder);
    do {
        if (!IsDotEntry(found.cFileName))
            report::Line("entry", Describe(found));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
