// A program for the peer checks: creates one archive of fixed items (files of a source folder,
// folders, memory blocks, an empty item, a Chinese name) in the way the first argument names.
//   ZipCreatePeerTest disk|memory|stream ARCHIVE SOURCE_FOLDER [PASSWORD]
// disk: CreateOnDisk; memory: CreateInMemory and GetMemory, whose bytes this program writes to
// ARCHIVE; stream: CreateInMemory and WriteMemoryTo a file stream on ARCHIVE.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "stream/ByteBuffer.h"
#include "stream/FileOutStream.h"
#include "sys/LastError.h"
#include "zip/ZipArchive.h"

namespace {

const int kMemoryArchiveSize = 64 << 20;

// The memory block item: 5000 bytes, byte i being i * 7 mod 251.
std::string Block()
{
    std::string block(5000, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7 % 251);
    return block;
}

bool AddItems(CZipArchive& zip, const std::wstring& source)
{
    const std::string block = Block();
    const char chinese[] = "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\r\n";
    const wchar_t* files[] = {L"text.txt", L"random.bin", L"inner.gz", L"ro.txt"};
    for (const wchar_t* name : files) {
        if (!zip.AddFromFile(name, (source + L"\\" + name).c_str()))
            return false;
    }
    return zip.AddFolder(L"docs") && zip.AddFolder(L"docs\\sub\\") &&
           zip.AddFromMemory(L"mem\\block.dat", block.data(), static_cast<int>(block.size())) &&
           zip.AddFromMemory(L"empty.txt", nullptr, 0) &&
           zip.AddFromMemory(L"\u4E2D\u6587\\\u540D\u5B57.txt", chinese, sizeof(chinese) - 1) &&
           zip.AddFromFile(L"empty-file.txt", (source + L"\\empty-file.txt").c_str());
}

bool SaveBytes(const wchar_t* path, const CByteBuffer& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.GetData(), bytes.GetLength(), &written, nullptr);
    CloseHandle(file);
    return ok && static_cast<int>(written) == bytes.GetLength();
}

bool Make(const std::wstring& mode, const wchar_t* archive, const std::wstring& source,
          const char* password)
{
    CZipArchive zip;
    if (mode == L"disk")
        return zip.CreateOnDisk(archive, password) && AddItems(zip, source);
    if (!zip.CreateInMemory(kMemoryArchiveSize, password) || !AddItems(zip, source))
        return false;
    if (mode == L"memory") {
        CByteBuffer bytes;
        return zip.GetMemory(bytes) > 0 && SaveBytes(archive, bytes);
    }
    CFileOutStream out(archive, FALSE);
    return zip.WriteMemoryTo(out) > 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: ZipCreatePeerTest disk|memory|stream ARCHIVE SOURCE [PASSWORD]\n");
        return 2;
    }
    std::string password;
    for (const wchar_t* c = argc > 4 ? argv[4] : L""; *c; ++c)
        password += static_cast<char>(*c);
    if (!Make(argv[1], argv[2], argv[3], argc > 4 ? password.c_str() : nullptr)) {
        fprintf(stderr, "creation failed: %ls\n", static_cast<const wchar_t*>(g_strLastError));
        return 1;
    }
    return 0;
}
