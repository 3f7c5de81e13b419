// CZipWriteItem: writes one item of a created archive: its local header, the encryption header
// when there is a password, the data stored or deflated, and then the final CRC and sizes, in a
// data descriptor or by rewriting the local header in place.
#pragma once

#include <windows.h>

#include "zip/ZipWriteRecords.h"

class CZipCreateSource;
class CZipCrypt;
class CZipWriteOutput;

const DWORD ZIP_TRANSFER_SIZE = 16384;

class CZipWriteItem {
public:
    // entry holds the announced values (its size is the source's); crypt, when given, has its
    // keys set for this item.
    CZipWriteItem(CZipWriteOutput& output, CZipCreateSource& source, ZipCreateEntry& entry,
                  CZipCrypt* crypt);
    CZipWriteItem(const CZipWriteItem&) = delete;
    CZipWriteItem& operator=(const CZipWriteItem&) = delete;

    // On success the entry holds the final CRC, sizes and flags.
    DWORD Write();

private:
    DWORD WriteRecord(const std::string& bytes);
    DWORD WriteEncryptionHeader();
    DWORD WriteStored();
    DWORD WriteDeflated();
    // Reads the next block of the source into m_in, keeping CRC and count; ZR_MISSIZE as soon
    // as the source gives more than it announced.
    DWORD ReadSource(DWORD* got);
    // Encodes (with a password) and writes data that belongs to the item's compressed bytes.
    DWORD WriteData(BYTE* data, DWORD count);
    DWORD WriteFinalSizes();

    CZipWriteOutput& m_output;
    CZipCreateSource& m_source;
    ZipCreateEntry& m_entry;
    CZipCrypt* m_pCrypt;
    DWORD m_dwAnnounced;
    DWORD m_dwCrc = 0;
    DWORD m_dwRead = 0;
    DWORD m_dwWritten = 0;
    BYTE m_in[ZIP_TRANSFER_SIZE];
    BYTE m_out[ZIP_TRANSFER_SIZE];
};
