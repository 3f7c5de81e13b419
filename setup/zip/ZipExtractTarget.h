// Where an extracted item goes: its cleaned name is checked and joined to the extraction folder,
// the folders it needs are created, and an existing file there is made replaceable.
#pragma once

#include <windows.h>

#include <string>

// A folder item: creates extractDir + name (with missing parents). A file item: creates the
// folders above it and gives its full path in `path`. ZR_NOFILE for an unsafe name or a folder
// that cannot be created. extractDir ends in a separator.
DWORD PrepareZipTarget(const std::wstring& extractDir, const wchar_t* name, BOOL folder,
                       std::wstring* path);

// Creates the file for writing, replacing an existing one even when it is read-only, hidden or
// system; INVALID_HANDLE_VALUE on failure.
HANDLE CreateZipTargetFile(const std::wstring& path, DWORD attributes);

// Gives the closed file the item's attributes: replacing a file may keep the old file's ones.
void SetZipTargetAttributes(const std::wstring& path, DWORD attributes);
