// The trace that planted programs leave: one line with their path in the file that the
// environment variable KIT_PLANTED_MARKER names.
#pragma once

#include <windows.h>

#include <cwchar>

inline void AppendPlantedMarker(const wchar_t* who)
{
    wchar_t marker[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"KIT_PLANTED_MARKER", marker, MAX_PATH))
        return;
    HANDLE file = CreateFileW(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, who, static_cast<DWORD>(wcslen(who) * sizeof(wchar_t)), &written, nullptr);
    WriteFile(file, L"\n", sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
}
