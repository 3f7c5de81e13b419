/*
 * Checks how ZipItemAttributes turns a host number and a 32-bit attribute word into Windows
 * attribute bits: hosts 0, 7, 11 and 14 keep allowed bits of the low byte, while hosts 3, 1, 19
 * and 30 read the upper 16 bits, so 0x81A40000 gives only 0x20.
 */
#include <gtest/gtest.h>

#include "zip/ZipItemAttributes.h"

namespace {

TEST(ZipItemAttributes, DosLikeHostsUseTheLowByte)
{
    for (int host : {0, 7, 11, 14}) {
        EXPECT_EQ(ZipItemAttributes(host, 0x81800020), 0x20u) << host;
        EXPECT_EQ(ZipItemAttributes(host, 0x21), 0x21u);
        EXPECT_EQ(ZipItemAttributes(host, 0x16), 0x16u);
        EXPECT_EQ(ZipItemAttributes(host, 0xC8), 0u) << "volume and unknown bits are dropped";
    }
}

TEST(ZipItemAttributes, OtherHostsUseTheUnixMode)
{
    for (int host : {3, 1, 19, 30}) {
        EXPECT_EQ(ZipItemAttributes(host, 0x81A40000), 0x20u) << host;   // rw-r--r--
        EXPECT_EQ(ZipItemAttributes(host, 0x81240001), 0x21u);           // r--r--r--: bit 23 clear
        EXPECT_EQ(ZipItemAttributes(host, 0x41ED0010), 0x30u);           // a folder
        EXPECT_EQ(ZipItemAttributes(host, 0x4124001F), 0x31u);           // hidden and system never
    }
}

} // namespace
