// Item names as the reader shows and extracts them: decoded from UTF-8, cleaned of drive letters,
// leading separators and parent-folder steps, and checked before anything is written under them.
#pragma once

#include <windows.h>

// Decodes at most `bytes` bytes of UTF-8 (up to a zero byte) into `name`, which holds MAX_PATH
// characters; longer names are cut.
void DecodeZipItemName(const char* utf8, int bytes, wchar_t* name);

// Applies the cleaning rules in place until none applies: "C:x" loses "C:", a leading '\' or '/'
// goes, and everything up to the first "\..\", "\../", "/../" or "/..\" goes.
void CleanZipItemName(wchar_t* name);

// Whether a cleaned name stays inside the extraction folder and names an ordinary file there:
// not absolute, no parent-folder step (or a component of only dots and spaces), no device name
// (CON, NUL, COM1, aux.txt, ...), no stream colon, no wildcard or control character.
BOOL IsSafeZipItemName(const wchar_t* name);
