// Files and bytes for the archive-creation tests: last-write times given as local clock times,
// bytes that do not compress, and the finished bytes of an archive created in memory.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "stream/ByteBuffer.h"
#include "zip/ZipArchive.h"

// Sets the last-write time of a file to a local clock time.
inline void ZipCreateSetLocalWriteTime(const std::wstring& path, const SYSTEMTIME& local)
{
    FILETIME localTime, utc;
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
    ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_TRUE(SetFileTime(file, NULL, NULL, &utc));
    CloseHandle(file);
}

// Bytes that deflate does not shrink, the same for the same seed.
inline std::string ZipCreateNoise(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The bytes of an archive created in memory, finished; GetMemory must answer with their count.
inline std::string ZipCreateFinished(CZipArchive& zip)
{
    CByteBuffer buffer;
    const int size = zip.GetMemory(buffer);
    EXPECT_EQ(buffer.GetLength(), size);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}
