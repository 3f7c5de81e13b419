// Where an extracted item goes: its cleaned name is checked and joined to the extraction folder,
// the folders it needs are created, and the finished file takes the place of an existing one.
#pragma once

#include <windows.h>

#include <string>

// A folder item: creates extractDir + name (with missing parents). A file item: creates the
// folders above it and gives its full path in `path`. ZR_NOFILE for an unsafe name or a folder
// that cannot be created. extractDir ends in a separator.
DWORD PrepareZipTarget(const std::wstring& extractDir, const wchar_t* name, BOOL folder,
                       std::wstring* path);

// Creates an empty temporary file for the item's bytes in the folder of `path` and opens it for
// writing; INVALID_HANDLE_VALUE on failure, with no file left.
HANDLE CreateZipTempFile(const std::wstring& path, std::wstring* temp);

// Puts the closed temporary file in the place of `path`, replacing an existing file there even when
// it is read-only, hidden or system, and gives it the item's attributes. FALSE when the place is
// taken (a folder, a file open elsewhere): an existing file keeps its attributes, and the
// temporary file is left for the caller to delete.
BOOL PlaceZipTarget(const std::wstring& temp, const std::wstring& path, DWORD attributes);
