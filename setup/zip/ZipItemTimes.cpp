/*
 * Fills an item's three times, first from the directory entry's DOS date and time and then from an
 * extended timestamp block whose Unix seconds replace the times it carries. SetDosTimes overwrites
 * all three times, so it has to run before ApplyExtendedTimestamp for the override to hold.
 */
#include "zip/ZipItemTimes.h"

namespace {

const int kBlockHeader = 4;

int ReadWord(const BYTE* p)
{
    return p[0] | (p[1] << 8);
}

FILETIME FileTimeOfUnix(const BYTE* p)
{
    // Four little-endian bytes are read as signed seconds, so a time before 1970 is negative.
    LONG seconds = static_cast<LONG>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
    // 11644473600 seconds lie between the FILETIME epoch (1601) and the Unix epoch, and each
    // second is 10,000,000 ticks of 100 ns. Seconds 0 gives 116444736000000000 ticks.
    ULONGLONG ticks = (static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) + 11644473600LL)) * 10000000ULL;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

// The flags byte says which times follow, in this order.
void ApplyTimestampBlock(ZipItemInfo* info, const BYTE* data, int size)
{
    if (size < 1)
        return;
    FILETIME* const targets[] = {&info->modifyTime, &info->accessTime, &info->createTime};
    int flags = data[0];
    int at = 1;
    for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        // A time that does not fit ends the block, and the times before it are kept.
        if (at + 4 > size)
            return;
        *targets[bit] = FileTimeOfUnix(data + at);
        at += 4;
    }
}

} // namespace

void SetDosTimes(ZipItemInfo* info, DWORD dosDateTime)
{
    WORD date = HIWORD(dosDateTime);
    WORD time = LOWORD(dosDateTime);
    SYSTEMTIME local = {};
    // DOS dates store the year from 1980 in bits 9–15, the month in bits 5–8 and the day in bits
    // 0–4. Seconds are stored halved.
    local.wYear = static_cast<WORD>(1980 + (date >> 9));
    local.wMonth = (date >> 5) & 0x0F;
    local.wDay = date & 0x1F;
    local.wHour = time >> 11;
    local.wMinute = (time >> 5) & 0x3F;
    local.wSecond = static_cast<WORD>(2 * (time & 0x1F));
    FILETIME localTime = {};
    FILETIME utc = {};
    // A field out of range, such as month 0, fails the conversion and leaves all three times zero.
    if (!SystemTimeToFileTime(&local, &localTime) || !LocalFileTimeToFileTime(&localTime, &utc))
        utc = FILETIME();
    info->accessTime = utc;
    info->createTime = utc;
    info->modifyTime = utc;
}

void ApplyExtendedTimestamp(ZipItemInfo* info, const BYTE* extra, int length)
{
    int at = 0;
    // Each block is a two-byte id, a two-byte size, then data. The walk stops when a header no
    // longer fits.
    while (at + kBlockHeader <= length) {
        int size = ReadWord(extra + at + 2);
        const BYTE* data = extra + at + kBlockHeader;
        int available = length - at - kBlockHeader;
        if (extra[at] == 'U' && extra[at + 1] == 'T') {
            // The block's stated size is cut to the bytes actually left in the field.
            ApplyTimestampBlock(info, data, size < available ? size : available);
            return;
        }
        at += kBlockHeader + size;
    }
}
