// The fixed records of a created archive, as bytes: an item's local header, data descriptor and
// central-directory record, and the end record. All integers are little-endian.
#pragma once

#include <windows.h>

#include <string>

#include "zip/ZipCreateTime.h"

const WORD ZIP_FLAG_ENCRYPTED = 0x0001;
const WORD ZIP_FLAG_DESCRIPTOR = 0x0008;
const WORD ZIP_FLAG_UTF8 = 0x0800;
const WORD ZIP_METHOD_STORED = 0;
const WORD ZIP_METHOD_DEFLATED = 8;
const DWORD ZIP_DESCRIPTOR_SIZE = 16;

// One item as its headers describe it.
struct ZipCreateEntry {
    std::string name; // UTF-8 with forward slashes
    WORD flags = 0;
    WORD method = ZIP_METHOD_DEFLATED;
    ZipDosTime dosTime = {0, 0};
    DWORD crc = 0;
    DWORD compressedSize = 0;
    DWORD uncompressedSize = 0;
    DWORD externalAttributes = 0;
    DWORD localOffset = 0;
    // Unix seconds for the extended-timestamp fields.
    DWORD modifyTime = 0;
    DWORD accessTime = 0;
    DWORD createTime = 0;
};

// These allocate and so may throw std::bad_alloc.
std::string LocalHeader(const ZipCreateEntry& entry);
std::string DataDescriptor(const ZipCreateEntry& entry);
std::string CentralRecord(const ZipCreateEntry& entry);
std::string EndRecord(DWORD itemCount, DWORD directorySize, DWORD directoryOffset);
