#include "zip/ZipWriteRecords.h"

namespace {

// Made by host 11 with version 2.3; extracting needs version 2.0.
const WORD kVersionMadeBy = 0x0B17;
const WORD kVersionNeeded = 20;
// "UT" extended timestamps: modification, access and creation time in the local header, the
// modification time alone in the central directory.
const WORD kTimestampId = 0x5455;
const BYTE kTimestampFlags = 7;
const WORD kLocalExtraSize = 17;
const WORD kCentralExtraSize = 9;

void Put16(std::string& out, WORD value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, DWORD value)
{
    Put16(out, static_cast<WORD>(value & 0xFFFF));
    Put16(out, static_cast<WORD>(value >> 16));
}

void PutSignature(std::string& out, BYTE third, BYTE fourth)
{
    out += "PK";
    out += static_cast<char>(third);
    out += static_cast<char>(fourth);
}

// From the flags up to the name length: the part that local and central headers share.
void PutCommon(std::string& out, const ZipCreateEntry& entry)
{
    Put16(out, entry.flags);
    Put16(out, entry.method);
    Put16(out, entry.dosTime.time);
    Put16(out, entry.dosTime.date);
    Put32(out, entry.crc);
    Put32(out, entry.compressedSize);
    Put32(out, entry.uncompressedSize);
    Put16(out, static_cast<WORD>(entry.name.size()));
}

void PutTimestampHead(std::string& out, WORD dataSize)
{
    Put16(out, kTimestampId);
    Put16(out, dataSize);
    out += static_cast<char>(kTimestampFlags);
}

} // namespace

std::string LocalHeader(const ZipCreateEntry& entry)
{
    std::string out;
    PutSignature(out, 3, 4);
    Put16(out, kVersionNeeded);
    PutCommon(out, entry);
    Put16(out, kLocalExtraSize);
    out += entry.name;
    PutTimestampHead(out, kLocalExtraSize - 4);
    Put32(out, entry.modifyTime);
    Put32(out, entry.accessTime);
    Put32(out, entry.createTime);
    return out;
}

std::string DataDescriptor(const ZipCreateEntry& entry)
{
    std::string out;
    PutSignature(out, 7, 8);
    Put32(out, entry.crc);
    Put32(out, entry.compressedSize);
    Put32(out, entry.uncompressedSize);
    return out;
}

std::string CentralRecord(const ZipCreateEntry& entry)
{
    std::string out;
    PutSignature(out, 1, 2);
    Put16(out, kVersionMadeBy);
    Put16(out, kVersionNeeded);
    PutCommon(out, entry);
    Put16(out, kCentralExtraSize);
    Put16(out, 0); // comment length
    Put16(out, 0); // disk number
    Put16(out, 0); // internal attributes
    Put32(out, entry.externalAttributes);
    Put32(out, entry.localOffset);
    out += entry.name;
    PutTimestampHead(out, kCentralExtraSize - 4);
    Put32(out, entry.modifyTime);
    return out;
}

std::string EndRecord(DWORD itemCount, DWORD directorySize, DWORD directoryOffset)
{
    std::string out;
    PutSignature(out, 5, 6);
    Put16(out, 0); // this disk
    Put16(out, 0); // disk of the directory
    Put16(out, static_cast<WORD>(itemCount));
    Put16(out, static_cast<WORD>(itemCount));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0); // comment length
    return out;
}
