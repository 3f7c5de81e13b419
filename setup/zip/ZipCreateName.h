// Item names of created archives: the stored UTF-8 form and what a name says about the item.
#pragma once

#include <windows.h>

#include <string>

// UTF-8 with backslashes turned into slashes, and a folder's name ending in a slash. ZR_ARGS for
// a name longer than a header can hold. May throw std::bad_alloc.
DWORD MakeItemName(const wchar_t* name, bool folder, std::string* out);
// Names of already compressed archives, whose data is stored rather than deflated again.
bool IsStoredName(const wchar_t* name);
bool IsAsciiName(const std::string& name);
