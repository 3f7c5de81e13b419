// CZipArchive: the installer's one class for zip archives. An object either reads an archive
// (opened from a file or from memory: list, find, extract) or creates one (on disk or in memory).
// Its virtual operations keep a fixed order because derived classes override them by position.
#pragma once

#include <windows.h>

#include "afx/AfxString.h"

class CByteBuffer;
class COutStream;
class CZipReader;
class CZipCreator;

// One item's description. For the item −1, index holds the number of items.
struct ZipItemInfo {
    int index;
    wchar_t name[MAX_PATH];
    DWORD attributes;
    FILETIME accessTime;
    FILETIME createTime;
    FILETIME modifyTime;
    int compressedSize;
    int uncompressedSize;
};

const DWORD ZIP_HANDLE_READ = 1;
const DWORD ZIP_HANDLE_CREATE = 2;

// The open archive: a reader (kind 1) or a creator (kind 2).
struct ZipHandle {
    DWORD kind;
    void* object;
};

class CZipArchive {
public:
    CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    virtual ~CZipArchive();
    virtual BOOL CreateInMemory(int maxSize, const char* password);
    virtual BOOL CreateOnDisk(const wchar_t* path, const char* password);
    virtual BOOL AddFromMemory(const wchar_t* name, const void* data, int size);
    virtual BOOL AddFromFile(const wchar_t* name, const wchar_t* path);
    virtual BOOL AddFolder(const wchar_t* name);
    virtual int GetMemory(CByteBuffer& buffer);
    virtual int WriteMemoryTo(COutStream& stream);
    virtual BOOL OpenFromMemory(const void* data, int size, const char* password);
    virtual BOOL Open(const wchar_t* path, const char* password);
    virtual int GetItemCount();
    virtual const ZipItemInfo* GetItem(int index);
    virtual int FindItem(const wchar_t* name);
    virtual void SetExtractFolder(const wchar_t* path);
    virtual const wchar_t* GetExtractFolder();
    virtual BOOL ExtractItem(int index);
    virtual BOOL ExtractItemTo(int index, CByteBuffer& out);

    void Close();
    // Makes the code's message the last-error text.
    void SetLastResult(DWORD code);

protected:
    // ZR_OK when the handle is open and of the given kind, else ZR_ARGS (closed) or ZR_ZMODE.
    DWORD CheckHandle(DWORD kind) const;
    // The object behind the handle when it is of that kind, else null.
    CZipReader* GetReader() const;
    CZipCreator* GetCreator() const;

    CString m_strZipPath;
    CString m_strExtractDir;
    ZipHandle* m_hZip = nullptr;
    ZipItemInfo m_item;
};
