// CZipReader: one archive opened for reading through minizip. It describes items (caching the
// last description), finds them by name, and extracts an item's data to a file under its
// extraction folder or into a byte buffer. Every operation returns a ZR_ code and also leaves it
// in g_dwZipReadResult.
#pragma once

#include <unzip.h>

#include <string>
#include <vector>

#include "zip/ZipArchive.h"
#include "zip/ZipEndRecord.h"
#include "zip/ZipItemSpans.h"

class CZipSource;

class CZipReader {
public:
    CZipReader();
    ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // The three kinds of archive source: a caller's open handle (left open), a file by name, a
    // memory block (read in place, not copied).
    DWORD OpenHandle(HANDLE handle, const char* password);
    DWORD OpenFile(const wchar_t* path, const char* password);
    DWORD OpenMemory(const void* data, int size, const char* password);
    // Takes the source, also when the open fails.
    DWORD OpenSource(CZipSource* source, const char* password);
    DWORD Close();

    // An archive of no items is open without a minizip state.
    BOOL IsOpen() const { return m_pSource != nullptr; }
    // Item −1 gives the number of items in `index` and zero elsewhere.
    DWORD Describe(int index, ZipItemInfo* info);
    // Case-insensitive (ASCII letters) lookup of the name as stored; ZR_NOTFOUND when absent.
    DWORD Find(const wchar_t* name, int* index);
    // Always ends in a backslash or slash.
    void SetExtractDir(const wchar_t* path);
    const wchar_t* GetExtractDir() const { return m_strExtractDir.c_str(); }

    // Writes the item under the extraction folder with the cleaned name `name`.
    DWORD ExtractToFile(int index, const wchar_t* name);
    // Replaces `out` with up to `size` bytes of the item's data, continuing a stream left open on
    // the same item: ZR_OK at the end of the data, ZR_MORE when more is left. `out` grows with
    // the data, never by `size` alone.
    DWORD ExtractToBuffer(int index, CByteBuffer& out, int size);

private:
    // Each operation starts with a clean source; a failure while the source could not be read is
    // reported as a read error, whatever minizip made of it. Both set g_dwZipReadResult.
    void Begin();
    DWORD Finish(DWORD code);
    DWORD MoveTo(int index);
    void MarkUnreachable(int index);
    // Moves minizip to the item of that stored name (ASCII letters in any case).
    BOOL Locate(const std::string& name);
    // Describes the item into the cache unless it is there already.
    DWORD CacheRecord(int index);
    DWORD ReadRecord(int index, ZipItemInfo* info);
    DWORD ReadLocalExtra(std::vector<BYTE>* extra);
    // ZR_CORRUPT when the item's bytes overlap another item's or the central directory's.
    DWORD CheckItemAlone(int index);
    void FindItemSpans();
    void AddItemSpan(int index, CZipItemSpans* spans);
    void AddDirectorySpan(CZipItemSpans* spans);
    DWORD OpenItemStream(int index);
    // Reads up to `count` bytes; `*got` 0 at the end of the data.
    DWORD ReadItemStream(void* dst, int count, int* got);
    DWORD CloseItemStream();
    DWORD StreamFailure() const;
    DWORD CopyItemToFile(HANDLE file);

    unzFile m_zip = nullptr;
    CZipSource* m_pSource = nullptr;
    int m_nItems = 0;
    int m_nCommentLength = 0;
    // The end record as the reader found it at open, and each item's place in the source.
    BOOL m_bEndFound = FALSE;
    ZipEndRecord m_end;
    CZipItemSpans m_spans;
    // The item minizip stands on (−1: unknown), and the first item it could not reach.
    int m_nPosition = -1;
    int m_nUnreachable = 0;
    int m_nCurrentItem = -1;
    BOOL m_bEncryptedItem = FALSE;
    int m_nCachedIndex = -1;
    ZipItemInfo m_cached;
    // How the cached item's data is stored: its method and general flags.
    uLong m_nCachedMethod = 0;
    uLong m_nCachedFlags = 0;
    std::string m_strPassword;
    BOOL m_bPassword = FALSE;
    std::wstring m_strExtractDir;
    std::vector<BYTE> m_transfer;
};
