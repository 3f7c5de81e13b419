// What the sys tests share: where the build put their programs and components, a scratch folder,
// file times a whole number of seconds apart, and the system's message for an error code.
#pragma once

#include "ScratchFolder.h"
#include "afx/AfxFileException.h"
#include "afx/AfxString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Failure reports show a CString as its text (escaped), not as a pointer.
inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"';
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t ch = text[i];
        if (ch >= 0x20 && ch < 0x7F)
            *out << static_cast<char>(ch);
        else
            *out << "\\x{" << std::hex << static_cast<unsigned>(ch) << std::dec << '}';
    }
    *out << '"';
}

// A file of the build tree, named to the test as Z:/unix/path, in Windows form.
inline CString BuildTreePath(const char* folder, const wchar_t* name)
{
    CString path(folder);
    path.Replace(L"/", L"\\");
    return path + L"\\" + name;
}

inline CString ProgramPath(const wchar_t* name)
{
    return BuildTreePath(SYS_PROGRAM_DIR, name);
}

inline CString ComponentPath(const wchar_t* name)
{
    return BuildTreePath(SYS_COMPONENT_DIR, name);
}

// A whole-second file time, `seconds` after a fixed moment.
inline FILETIME FixedTime(LONGLONG seconds)
{
    SYSTEMTIME moment = {2020, 1, 3, 1, 12, 0, 0, 0};
    FILETIME time;
    SystemTimeToFileTime(&moment, &time);
    ULARGE_INTEGER value = {{time.dwLowDateTime, time.dwHighDateTime}};
    value.QuadPart += static_cast<ULONGLONG>(seconds * 10000000LL);
    return {value.LowPart, value.HighPart};
}

inline void SetModified(const CString& path, LONGLONG seconds)
{
    HANDLE file = CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME time = FixedTime(seconds);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// What a failed file operation leaves in the last-error text (the path shows only in the
// fallback text for a code the system has no message for).
inline CString SystemMessage(LONG osError, LPCTSTR path = nullptr)
{
    wchar_t text[512] = {};
    CFileException(CFileException::OsErrorToException(osError), osError, path).GetErrorMessage(text, 512);
    return text;
}
