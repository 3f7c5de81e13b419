// Whole files in tests: fixtures read by their narrow path, and files read and written by their
// wide path (std::wstring, or anything that turns into const wchar_t*, such as CString).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or replaces the file; a file that cannot be written fails the test.
inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << "cannot create " << testing::PrintToString(path);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
    ASSERT_EQ(bytes.size(), written) << testing::PrintToString(path);
}

inline void WriteBytes(const wchar_t* path, const std::string& bytes)
{
    WriteBytes(std::wstring(path), bytes);
}

// Creates a file of `size` bytes that holds no data blocks (its bytes read as zero) and returns its
// path.
inline std::wstring WriteSparseFile(const std::wstring& path, LONGLONG size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    LARGE_INTEGER end;
    end.QuadPart = size;
    EXPECT_TRUE(SetFilePointerEx(file, end, NULL, FILE_BEGIN)) << testing::PrintToString(path);
    EXPECT_TRUE(SetEndOfFile(file)) << testing::PrintToString(path);
    CloseHandle(file);
    return path;
}

// The file's bytes, or "<missing>" when it cannot be opened, so that a missing file never passes
// for an empty one.
inline std::string ReadBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char chunk[65536];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, NULL) && read > 0)
        bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
}

inline std::string ReadBytes(const wchar_t* path)
{
    return ReadBytes(std::wstring(path));
}
