// Item names as the reader shows and extracts them: decoded from UTF-8 or the OEM code page, cleaned of drive letters,
// leading separators and parent-folder steps, and checked before anything is written under them.
#pragma once

#include <windows.h>

#include <string>

// Decodes at most `bytes` bytes (up to a zero byte) into `name`, which holds MAX_PATH characters;
// longer names are cut. The bytes are UTF-8 when the item's UTF-8 flag is set or when they are
// valid UTF-8; otherwise they are in the OEM code page, as Windows' own zip folder and older tools
// store them (936 on Chinese Windows).
void DecodeZipItemName(const char* bytes, int count, BOOL flagged, wchar_t* name);

// The name in that code page as an archive stores it; empty when it does not fit in MAX_PATH
// bytes or a character has no form there.
std::string EncodeZipItemName(const wchar_t* name, UINT codePage);

// Applies the cleaning rules in place until none applies: "C:x" loses "C:", a leading '\' or '/'
// goes, and everything up to the first "\..\", "\../", "/../" or "/..\" goes.
void CleanZipItemName(wchar_t* name);

// Whether a cleaned name stays inside the extraction folder and names an ordinary file there:
// not absolute, no parent-folder step (or a component of only dots and spaces), no device name
// (CON, NUL, COM1, aux.txt, ...), no stream colon, no wildcard or control character.
BOOL IsSafeZipItemName(const wchar_t* name);
