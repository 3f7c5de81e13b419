/*
 * Maps result codes to English messages and holds the last result of the reading and creating
 * sides in two process-wide globals. FormatZipResult swaps ZR_RECENT for the creating side's last
 * result, finds the text in a table by a linear scan, and copies it, cut short and terminated,
 * into the caller's buffer.
 */
#include "zip/ZipResult.h"

#include <cwchar>

DWORD g_dwZipReadResult = ZR_OK;
DWORD g_dwZipCreateResult = ZR_OK;

namespace {

struct ZipMessage {
    DWORD code;
    const wchar_t* text;
};

// Any code that has no entry here gets the fallback text from MessageOf.
const ZipMessage kMessages[] = {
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
};

const wchar_t* MessageOf(DWORD code)
{
    for (const ZipMessage& message : kMessages) {
        if (message.code == code)
            return message.text;
    }
    return L"unknown zip result code";
}

} // namespace

int FormatZipResult(DWORD code, wchar_t* dst, int capacity)
{
    if (code == ZR_RECENT)
        code = g_dwZipCreateResult;
    const wchar_t* text = MessageOf(code);
    int length = static_cast<int>(wcslen(text));
    if (dst == nullptr || capacity <= 0)
        return length;
    // One slot is kept for the terminator. "Success" (7) into capacity 8 copies all 7; into
    // capacity 4 it copies 3 and still returns 7, so the caller can call again with length + 1.
    int copied = length < capacity - 1 ? length : capacity - 1;
    wmemcpy(dst, text, copied);
    dst[copied] = L'\0';
    return length;
}
