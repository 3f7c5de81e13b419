// Reads back the records of an archive that the creator made, field by field, so that tests can
// compare every header value: the end record, each central-directory record, the local header it
// points to and the data descriptor after the item's data, when there is one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The fields that a central record and a local header share, in the order they follow the flags in
// both.
struct ZipCreatedHeader {
    WORD flags = 0;
    WORD method = 0;
    WORD time = 0;
    WORD date = 0;
    DWORD crc = 0;
    DWORD compressedSize = 0;
    DWORD uncompressedSize = 0;
    std::string name;
    std::string extra;
};

// One item as seen from both ends: the central record's values, then the local header that
// localOffset points at, with the data's offset and any descriptor found after compressedSize
// bytes of data.
struct ZipCreatedItem {
    WORD madeBy = 0;
    WORD needed = 0;
    ZipCreatedHeader central;
    DWORD externalAttributes = 0;
    DWORD localOffset = 0;
    WORD localNeeded = 0;
    ZipCreatedHeader local;
    DWORD dataOffset = 0;
    bool hasDescriptor = false;
    DWORD descriptorCrc = 0;
    DWORD descriptorCompressed = 0;
    DWORD descriptorUncompressed = 0;
    // Where the item's local part (header, data, descriptor) ends.
    DWORD localEnd = 0;
};

// count and countTotal come from the end record; items holds one entry for each record read before
// any error.
struct ZipCreatedArchive {
    std::string error; // empty when every record was where it belongs
    WORD count = 0;
    WORD countTotal = 0;
    DWORD directorySize = 0;
    DWORD directoryOffset = 0;
    std::vector<ZipCreatedItem> items;
};

namespace zipcreate_records {

inline bool Has(const std::string& bytes, size_t at, size_t size)
{
    // Written as a subtraction so that at + size cannot overflow; an at past the end is refused
    // first, so the subtraction never wraps.
    return at <= bytes.size() && size <= bytes.size() - at;
}

inline WORD Get16(const std::string& bytes, size_t at)
{
    // Little-endian; each char goes through BYTE so that a byte of 0x80 or more is not
    // sign-extended into the high bits.
    return static_cast<WORD>(static_cast<BYTE>(bytes[at]) | static_cast<BYTE>(bytes[at + 1]) << 8);
}

inline DWORD Get32(const std::string& bytes, size_t at)
{
    return Get16(bytes, at) | static_cast<DWORD>(Get16(bytes, at + 2)) << 16;
}

inline bool IsSignature(const std::string& bytes, size_t at, char third, char fourth)
{
    // Bounds are checked first; the last two signature bytes are passed as values such as 3 and 4,
    // not as digits.
    return Has(bytes, at, 4) && bytes.compare(at, 4, std::string("PK") + third + fourth) == 0;
}

// The fields from the flags to the name and extra field; `at` points at the flags.
inline bool ReadHeader(const std::string& bytes, size_t at, size_t nameAt, ZipCreatedHeader* h)
{
    if (!Has(bytes, at, 22))
        return false;
    h->flags = Get16(bytes, at);
    h->method = Get16(bytes, at + 2);
    h->time = Get16(bytes, at + 4);
    h->date = Get16(bytes, at + 6);
    h->crc = Get32(bytes, at + 8);
    h->compressedSize = Get32(bytes, at + 12);
    h->uncompressedSize = Get32(bytes, at + 16);
    // Both lengths sit at the same distance from the flags in both record kinds, but the name
    // starts at a different offset in each, hence the separate nameAt.
    const WORD nameLength = Get16(bytes, at + 20);
    const WORD extraLength = Get16(bytes, at + 22);
    if (!Has(bytes, nameAt, nameLength + extraLength))
        return false;
    h->name = bytes.substr(nameAt, nameLength);
    h->extra = bytes.substr(nameAt + nameLength, extraLength);
    return true;
}

inline bool ReadLocalPart(const std::string& bytes, ZipCreatedItem* item)
{
    const size_t at = item->localOffset;
    // A local header holds the signature, then the version needed at +4, the flags at +6 and the
    // name at +30.
    if (!IsSignature(bytes, at, 3, 4) || !ReadHeader(bytes, at + 6, at + 30, &item->local))
        return false;
    item->localNeeded = Get16(bytes, at + 4);
    item->dataOffset = static_cast<DWORD>(at + 30 + item->local.name.size() + item->local.extra.size());
    // Steps over the data by the central record's compressed size, so the local header's own sizes
    // play no part in finding what follows.
    const size_t after = item->dataOffset + item->central.compressedSize;
    item->localEnd = static_cast<DWORD>(after);
    // A descriptor is recognised only by its signature; it then takes 16 bytes: the signature, the
    // CRC, the compressed size and the uncompressed size.
    item->hasDescriptor = IsSignature(bytes, after, 7, 8) && Has(bytes, after, 16);
    if (item->hasDescriptor) {
        item->descriptorCrc = Get32(bytes, after + 4);
        item->descriptorCompressed = Get32(bytes, after + 8);
        item->descriptorUncompressed = Get32(bytes, after + 12);
        item->localEnd += 16;
    }
    return Has(bytes, item->dataOffset, item->central.compressedSize);
}

} // namespace zipcreate_records

inline ZipCreatedArchive ReadCreatedArchive(const std::string& bytes)
{
    using namespace zipcreate_records;
    ZipCreatedArchive archive;
    // The end record must be exactly the last 22 bytes, so an archive with a comment after it is
    // reported here.
    if (bytes.size() < 22 || !IsSignature(bytes, bytes.size() - 22, 5, 6)) {
        archive.error = "no end record in the last 22 bytes";
        return archive;
    }
    const size_t end = bytes.size() - 22;
    archive.count = Get16(bytes, end + 8);
    archive.countTotal = Get16(bytes, end + 10);
    archive.directorySize = Get32(bytes, end + 12);
    archive.directoryOffset = Get32(bytes, end + 16);
    // The disk numbers (four bytes at +4) and the comment length (+20) must be zero, and the
    // directory must end where the end record starts: an offset of 100 with a size of 50 needs the
    // end record at 150.
    if (Get32(bytes, end + 4) != 0 || Get16(bytes, end + 20) != 0 ||
        archive.directoryOffset + static_cast<size_t>(archive.directorySize) != end) {
        archive.error = "end record does not describe the directory before it";
        return archive;
    }
    size_t at = archive.directoryOffset;
    // Walks count records from directoryOffset; countTotal is only reported, never checked.
    for (WORD i = 0; i < archive.count; ++i) {
        ZipCreatedItem item;
        if (!IsSignature(bytes, at, 1, 2) || !Has(bytes, at, 46) ||
            !ReadHeader(bytes, at + 8, at + 46, &item.central)) {
            archive.error = "bad central record " + std::to_string(i);
            return archive;
        }
        item.madeBy = Get16(bytes, at + 4);
        item.needed = Get16(bytes, at + 6);
        item.externalAttributes = Get32(bytes, at + 38);
        item.localOffset = Get32(bytes, at + 42);
        // The comment length (+32), the disk start (+34) and the internal attributes (+36) must
        // all be zero.
        if (Get16(bytes, at + 32) != 0 || Get16(bytes, at + 34) != 0 || Get16(bytes, at + 36) != 0) {
            archive.error = "comment, disk or internal attributes set in record " + std::to_string(i);
            return archive;
        }
        at += 46 + item.central.name.size() + item.central.extra.size();
        if (!ReadLocalPart(bytes, &item)) {
            archive.error = "bad local part of item " + std::to_string(i);
            return archive;
        }
        archive.items.push_back(item);
    }
    // The records read must fill the directory exactly, up to the end record.
    if (at != end)
        archive.error = "directory size does not match its records";
    return archive;
}
