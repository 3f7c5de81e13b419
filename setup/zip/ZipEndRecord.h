// The archive's end-of-central-directory record as the reader finds it for itself: minizip takes a
// record at the very start of the data (an archive of no items) for none, and does not say where
// it found one, which the check for items sharing bytes with the directory needs.
#pragma once

#include <windows.h>

class CZipSource;

struct ZipEndRecord {
    int position;
    int disk;
    int directoryDisk;
    int entriesHere;
    int entries;
    DWORD directorySize;
    DWORD directoryOffset;
    int commentLength;
};

const int ZIP_END_RECORD_SIZE = 22;

// Finds the last record signature in the archive's final 65535 bytes, as minizip searches, but
// including the first byte; FALSE when there is none or the record there is cut short.
BOOL FindZipEndRecord(CZipSource* source, ZipEndRecord* record);

// Whether the record describes an archive of no items that holds nothing but the record (and its
// comment).
BOOL IsEmptyZipEndRecord(const ZipEndRecord& record);
