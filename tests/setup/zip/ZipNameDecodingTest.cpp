// Item names without the UTF-8 flag, as Info-ZIP stores the bytes it is given: UTF-8 bytes stay
// UTF-8; other bytes are read in the OEM code page, as archives made on Chinese Windows hold them.
// The case of code page 936 runs in a Chinese locale (zip_read_tests.cp936).
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "zip/ZipArchive.h"
#include "ZipReadTesting.h"

namespace {

const char kCp936Bytes[] = "\xd6\xd0\xce\xc4\xcb\xb5\xc3\xf7.txt";
const wchar_t kChinese[] = L"\u4e2d\u6587\u8bf4\u660e.txt";

std::wstring InOemCodePage(const char* bytes)
{
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_OEMCP, 0, bytes, -1, wide, MAX_PATH);
    return wide;
}

// The item's name as listed; it is found by that name, and extracted under it when `extract`.
std::wstring Listed(const wchar_t* archive, bool extract)
{
    ScratchFolder folder;
    CZipArchive zip;
    EXPECT_TRUE(zip.Open(ZipFixture(std::wstring(L"names\\") + archive).c_str(), nullptr));
    zip.SetExtractFolder(folder.Path().c_str());
    const ZipItemInfo* item = zip.GetItem(0);
    if (!item)
        return L"(not listed)";
    std::wstring name = item->name;
    EXPECT_EQ(zip.FindItem(name.c_str()), 0);
    if (extract) {
        EXPECT_TRUE(zip.ExtractItem(0));
        EXPECT_EQ(ReadBytes(folder.Path(name)), "named in another code page\r\n");
    }
    return name;
}

TEST(ZipNames, UnflaggedUtf8BytesStayUtf8)
{
    EXPECT_EQ(Listed(L"infozip-utf8-noflag.zip", GetOEMCP() != 936), L"\u4e2d\u6587.txt");
}

TEST(ZipNames, UnflaggedOtherBytesAreReadInTheOemCodePage)
{
    EXPECT_EQ(Listed(L"infozip-cp936.zip", GetOEMCP() != 936), InOemCodePage(kCp936Bytes));
}

// Wine in a Chinese locale that the machine has not installed cannot give files Chinese names on
// disk, so there the items are listed and found only; the other locale extracts them.
TEST(ZipNames, ChineseNamesUnderCodePage936)
{
    if (GetOEMCP() != 936)
        GTEST_SKIP() << "needs OEM code page 936 (run with LC_ALL=zh_CN.UTF-8)";
    EXPECT_EQ(Listed(L"infozip-cp936.zip", false), kChinese);
}

} // namespace
