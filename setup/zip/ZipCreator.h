// CZipCreator: builds one zip archive on disk or in a fixed-size memory block, item by item, and
// finishes it with its central directory. It sits behind a creating CZipArchive handle.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "zip/ZipCrypt.h"

class CZipCreateSource;
class CZipWriteMemory;
class CZipWriteOutput;

class CZipCreator {
public:
    CZipCreator();
    // Closes without finishing when the archive is still open.
    ~CZipCreator();
    CZipCreator(const CZipCreator&) = delete;
    CZipCreator& operator=(const CZipCreator&) = delete;

    // Every operation returns a ZR_ code and also leaves it in g_dwZipCreateResult. The first
    // failed addition is remembered: later ones give ZR_FAILED.
    DWORD CreateOnDisk(const wchar_t* path, const char* password);
    DWORD CreateInMemory(int maxSize, const char* password);
    DWORD AddFromFile(const wchar_t* name, const wchar_t* path);
    DWORD AddFromMemory(const wchar_t* name, const void* data, int size);
    DWORD AddFolder(const wchar_t* name);
    // Finishes the archive if needed and points at its bytes; ZR_NOTMMAP for an archive on disk.
    DWORD GetMemory(const BYTE** data, int* size);
    // Finishes the archive if needed, then releases the mapping and the file it opened.
    DWORD Close();

private:
    DWORD Start(std::unique_ptr<CZipWriteOutput> output, DWORD result, const char* password);
    DWORD CheckCanAdd(const wchar_t* name) const;
    DWORD AddItem(const wchar_t* name, CZipCreateSource& source, bool folder);
    DWORD WriteItem(const wchar_t* name, CZipCreateSource& source, bool folder);
    DWORD Finish();
    DWORD FinishAdd(DWORD result);

    std::unique_ptr<CZipWriteOutput> m_pOutput;
    // The same object as m_pOutput for an archive in memory, else null.
    CZipWriteMemory* m_pMemory = nullptr;
    std::string m_strPassword;
    bool m_bPassword = false;
    CZipCrypt m_crypt;
    // Central-directory records of the items added so far, in the order added.
    std::string m_central;
    DWORD m_dwItems = 0;
    bool m_bFinished = false;
    DWORD m_dwError = 0;
};
