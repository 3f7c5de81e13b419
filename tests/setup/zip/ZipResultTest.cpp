/*
 * Checks FormatZipResult, which writes the English message for a zip result code into the caller's
 * field and returns the full length of that message whatever the field can hold. When the field is
 * too short it gets the start of the message plus a terminator, and a field of size 0 is left
 * untouched. The table fixes the message of each code, including codes that get the generic
 * unknown text. ZR_RECENT reports the message of whatever g_dwZipCreateResult holds, so that test
 * saves the global and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "zip/ZipResult.h"

namespace {

// 256 wide characters hold every message in the table, so the result is never cut short here.
std::wstring Message(DWORD code)
{
    wchar_t text[256];
    FormatZipResult(code, text, 256);
    return text;
}

struct MessageCase {
    DWORD code;
    const wchar_t* text;
};

const MessageCase kMessages[] = {
    {ZR_OK, L"Success"},
    {ZR_NODUPH, L"Culdn't duplicate handle"},
    {ZR_NOFILE, L"Couldn't create/open file"},
    {ZR_NOALLOC, L"Failed to allocate memory"},
    {ZR_WRITE, L"Error writing to file"},
    {ZR_NOTFOUND, L"File not found in the zipfile"},
    {ZR_MORE, L"Still more data to unzip"},
    {ZR_CORRUPT, L"Zipfile is corrupt or not a zipfile"},
    {ZR_READ, L"Error reading file"},
    {ZR_ARGS, L"Caller: faulty arguments"},
    {ZR_NOTMMAP, L"Caller: can only get memory of a memory zipfile"},
    {ZR_MEMSIZE, L"Caller: not enough space allocated for memory zipfile"},
    {ZR_FAILED, L"Caller: there was a previous error"},
    {ZR_ENDED, L"Caller: additions to the zip have already been ended"},
    {ZR_MISSIZE, L"Zip-bug: the anticipated size turned out wrong"},
    {ZR_PARTIALUNZ, L"Caller: the file had already been partially unzipped"},
    {ZR_ZMODE, L"Caller: mixing creation and opening of zip"},
    {ZR_NOTINITED, L"Zip-bug: internal initialisation not completed"},
    {ZR_SEEK, L"Zip-bug: trying to seek the unseekable"},
    {ZR_NOCHANGE, L"Zip-bug: tried to change mind, but not allowed"},
    {ZR_FLATE, L"Zip-bug: an internal error during flation"},
    {ZR_PASSWORD, L"unknown zip result code"},
    {0x12345, L"unknown zip result code"},
};

TEST(ZipResult, EveryCodeHasItsMessage)
{
    for (const MessageCase& c : kMessages) {
        EXPECT_EQ(Message(c.code), c.text) << std::hex << c.code;
        // With no field the call only measures, giving the length a caller needs before it
        // allocates one.
        EXPECT_EQ(FormatZipResult(c.code, nullptr, 0), static_cast<int>(wcslen(c.text)));
    }
}

TEST(ZipResult, ShortFieldGetsTheStartOfTheMessageAndTheFullLength)
{
    wchar_t text[10];
    wmemset(text, L'#', 10);
    // The ZR_CORRUPT message is 35 characters, so a field of 10 receives its first 9 and the
    // terminator.
    EXPECT_EQ(FormatZipResult(ZR_CORRUPT, text, 10), 35);
    EXPECT_STREQ(text, L"Zipfile i");
    EXPECT_EQ(FormatZipResult(ZR_CORRUPT, nullptr, 10), 35);
    wmemset(text, L'#', 10);
    // A size of 0 writes nothing at all, and a size of 1 has room only for the terminator.
    EXPECT_EQ(FormatZipResult(ZR_CORRUPT, text, 0), 35);
    EXPECT_EQ(text[0], L'#');
    EXPECT_EQ(FormatZipResult(ZR_CORRUPT, text, 1), 35);
    EXPECT_EQ(text[0], L'\0');
}

TEST(ZipResult, MessageThatFitsIsCopiedWhole)
{
    wchar_t text[8];
    EXPECT_EQ(FormatZipResult(ZR_OK, text, 8), 7);
    EXPECT_STREQ(text, L"Success");
}

TEST(ZipResult, CodeOneReportsTheLastCreationResult)
{
    // The global is saved first and restored at the end, so later tests see its original value.
    DWORD saved = g_dwZipCreateResult;
    g_dwZipCreateResult = ZR_MEMSIZE;
    EXPECT_EQ(Message(ZR_RECENT), L"Caller: not enough space allocated for memory zipfile");
    g_dwZipCreateResult = ZR_OK;
    EXPECT_EQ(Message(ZR_RECENT), L"Success");
    g_dwZipCreateResult = saved;
}

} // namespace
