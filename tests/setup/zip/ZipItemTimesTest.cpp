/*
 * Checks SetDosTimes, which fills all three times from a packed DOS date and time read as local
 * time, and ApplyExtendedTimestamp, which walks extra-field blocks (a 2-byte id and a
 * little-endian 2-byte size) and overrides the times held by the first "UT" block according to its
 * flag byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "zip/ZipItemTimes.h"
#include "ZipReadTesting.h"

namespace {

ULONGLONG UnixTicks(long long seconds)
{
    // Converts Unix seconds to FILETIME ticks: 11644473600 seconds lie between 1601 and 1970, with
    // 10^7 ticks per second, so UnixTicks(0) is 116444736000000000.
    return (seconds + 11644473600LL) * 10000000ULL;
}

// The size is passed apart from the data, so a block can claim a size its data does not match.
std::string Block(const char* id, int size, const std::string& data)
{
    std::string block(id, 2);
    block += static_cast<char>(size & 0xFF);
    block += static_cast<char>(size >> 8);
    return block + data;
}

// Written little-endian through unsigned long, so -86400 is stored as its two's complement.
std::string Le32(long value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<unsigned long>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

ZipItemInfo WithDosTimes()
{
    ZipItemInfo info = {};
    // 2004-05-06 07:08:10
    SetDosTimes(&info, (((2004 - 1980) << 9 | 5 << 5 | 6) << 16) | (7 << 11 | 8 << 5 | 5));
    return info;
}

void Apply(ZipItemInfo* info, const std::string& extra)
{
    ApplyExtendedTimestamp(info, reinterpret_cast<const BYTE*>(extra.data()), static_cast<int>(extra.size()));
}

TEST(ZipItemTimes, DosTimeIsLocalTime)
{
    ZipItemInfo info = WithDosTimes();
    ULONGLONG expected = ZipExpectedTicks("L:2004-5-6-7-8-10");
    EXPECT_EQ(ZipTicks(info.modifyTime), expected);
    EXPECT_EQ(ZipTicks(info.accessTime), expected);
    EXPECT_EQ(ZipTicks(info.createTime), expected);
}

TEST(ZipItemTimes, InvalidDosDateGivesZeroTimes)
{
    ZipItemInfo info = {};
    // A packed value of 0 means month 0 and day 0, which is not a valid date.
    SetDosTimes(&info, 0);  // month 0, day 0
    EXPECT_EQ(ZipTicks(info.modifyTime), 0u);
}

TEST(ZipItemTimes, ExtendedTimestampOverridesWhatItHolds)
{
    const ULONGLONG dos = ZipTicks(WithDosTimes().modifyTime);
    // Flags 1, 2 and 4 select modify, access and create, whose values follow in that order; only
    // times whose bytes fit in the block are read, an unknown block is skipped by its size, a
    // second "UT" block is ignored, and short blocks or other ids keep the DOS times.
    const struct {
        std::string extra;
        ULONGLONG modify, access, create;
    } cases[] = {
        {Block("UT", 13, std::string("\x07") + Le32(1000) + Le32(2000) + Le32(3000)), UnixTicks(1000), UnixTicks(2000),
         UnixTicks(3000)},
        {Block("UT", 5, std::string("\x01") + Le32(1000)), UnixTicks(1000), dos, dos},
        {Block("UT", 5, std::string("\x02") + Le32(2000)), dos, UnixTicks(2000), dos},
        {Block("UT", 5, std::string("\x07") + Le32(1000)), UnixTicks(1000), dos, dos},
        {Block("UT", 9, std::string("\x06") + Le32(2000) + Le32(3000)), dos, UnixTicks(2000), UnixTicks(3000)},
        {Block("\xfe\xca", 2, "ab") + Block("UT", 5, std::string("\x01") + Le32(-86400)), UnixTicks(-86400), dos, dos},
        {Block("UT", 5, std::string("\x01") + Le32(1000)) + Block("UT", 5, std::string("\x01") + Le32(5)),
         UnixTicks(1000), dos, dos},
        {Block("UT", 200, std::string("\x07") + Le32(1000) + Le32(2000)), UnixTicks(1000), UnixTicks(2000), dos},
        {Block("UT", 0, ""), dos, dos, dos},
        {std::string("UT\x05"), dos, dos, dos},
        {Block("ux", 5, std::string("\x01") + Le32(1000)), dos, dos, dos},
    };
    for (const auto& c : cases) {
        ZipItemInfo info = WithDosTimes();
        Apply(&info, c.extra);
        EXPECT_EQ(ZipTicks(info.modifyTime), c.modify);
        EXPECT_EQ(ZipTicks(info.accessTime), c.access);
        EXPECT_EQ(ZipTicks(info.createTime), c.create);
    }
}

} // namespace
