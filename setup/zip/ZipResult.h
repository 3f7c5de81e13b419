// Result codes of the zip archive wrapper, their English messages, and the last result of each
// side (reading and creating), kept process-wide.
#pragma once

#include <windows.h>

const DWORD ZR_OK = 0;
const DWORD ZR_NODUPH = 0x100;
const DWORD ZR_NOFILE = 0x200;
const DWORD ZR_NOALLOC = 0x300;
const DWORD ZR_WRITE = 0x400;
const DWORD ZR_NOTFOUND = 0x500;
const DWORD ZR_MORE = 0x600;
const DWORD ZR_CORRUPT = 0x700;
const DWORD ZR_READ = 0x800;
const DWORD ZR_PASSWORD = 0x1000;
const DWORD ZR_ARGS = 0x10000;
const DWORD ZR_NOTMMAP = 0x20000;
const DWORD ZR_MEMSIZE = 0x30000;
const DWORD ZR_FAILED = 0x40000;
const DWORD ZR_ENDED = 0x50000;
const DWORD ZR_MISSIZE = 0x60000;
const DWORD ZR_PARTIALUNZ = 0x70000;
const DWORD ZR_ZMODE = 0x80000;
const DWORD ZR_NOTINITED = 0x1000000;
const DWORD ZR_SEEK = 0x2000000;
const DWORD ZR_NOCHANGE = 0x4000000;
const DWORD ZR_FLATE = 0x5000000;

// Passed to FormatZipResult, stands for the last result of the creating side.
const DWORD ZR_RECENT = 1;

extern DWORD g_dwZipReadResult;
extern DWORD g_dwZipCreateResult;

// Copies at most capacity − 1 characters of the code's message and terminates them (nothing is
// copied when dst is null or capacity is 0); returns the full length of the message.
int FormatZipResult(DWORD code, wchar_t* dst, int capacity);
