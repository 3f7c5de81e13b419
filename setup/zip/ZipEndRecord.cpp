/*
 * Finds and parses the end-of-central-directory record by scanning the archive's tail backwards.
 * Any exception from the source becomes a recorded read error.
 */
#include "zip/ZipEndRecord.h"

#include <cstring>
#include <vector>

#include "zip/ZipSource.h"

namespace {

const int kSearchedBytes = 0xFFFF;
const BYTE kSignature[4] = {'P', 'K', 5, 6};

// Zip fields are stored little-endian.
int Word(const BYTE* p)
{
    return p[0] | (p[1] << 8);
}

DWORD Long(const BYTE* p)
{
    return static_cast<DWORD>(Word(p)) | (static_cast<DWORD>(Word(p + 2)) << 16);
}

} // namespace

namespace {

BOOL Search(CZipSource* source, ZipEndRecord* record)
{
    // Seeking to the end answers with the size; an archive smaller than one record has no end
    // record.
    int size = source->Seek(0, FILE_END);
    if (size < ZIP_END_RECORD_SIZE)
        return FALSE;
    // Only the last 65535 bytes are read: a 100000-byte archive is searched from offset 34465.
    int start = size > kSearchedBytes ? size - kSearchedBytes : 0;
    std::vector<BYTE> tail(size - start);
    if (source->Seek(start, FILE_BEGIN) != start ||
        source->Read(tail.data(), static_cast<int>(tail.size())) != static_cast<int>(tail.size()))
        return FALSE;
    // Scanning from the end finds the last signature first, and its position in the archive is
    // start plus its offset in the tail. A match too close to the end to hold 22 bytes returns
    // FALSE rather than trying an earlier one.
    for (int at = static_cast<int>(tail.size()) - 4; at >= 0; --at) {
        const BYTE* p = tail.data() + at;
        if (memcmp(p, kSignature, 4) != 0)
            continue;
        if (at + ZIP_END_RECORD_SIZE > static_cast<int>(tail.size()))
            return FALSE;
        *record = {start + at, Word(p + 4), Word(p + 6), Word(p + 8), Word(p + 10), Long(p + 12), Long(p + 16),
                   Word(p + 20)};
        return TRUE;
    }
    return FALSE;
}

} // namespace

// A file source raises CFileException when the disk refuses.
BOOL FindZipEndRecord(CZipSource* source, ZipEndRecord* record)
{
    try {
        return Search(source, record);
    } catch (...) {
        source->MarkReadError();
        return FALSE;
    }
}

BOOL IsEmptyZipEndRecord(const ZipEndRecord& record)
{
    // Every field except the comment length must be zero, position included, so only a record at
    // offset 0 counts.
    return record.position == 0 && record.disk == 0 && record.directoryDisk == 0 && record.entriesHere == 0 &&
           record.entries == 0 && record.directorySize == 0 && record.directoryOffset == 0;
}
