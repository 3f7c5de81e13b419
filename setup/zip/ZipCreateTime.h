// Time stamps of created items: the DOS date and time of the zip headers (local time) and the
// Unix seconds of the extended-timestamp fields, both from a UTC FILETIME.
#pragma once

#include <windows.h>

struct ZipDosTime {
    WORD date;
    WORD time;
};

// Times outside what a DOS stamp can hold (1980 to 2107) are pinned to its first or last value.
ZipDosTime DosTimeFromFileTime(const FILETIME& utc);
// Seconds since 1970, pinned to 0 .. 2^31 − 1 so that readers taking them as signed agree.
DWORD UnixTimeFromFileTime(const FILETIME& utc);
FILETIME CurrentFileTime();
