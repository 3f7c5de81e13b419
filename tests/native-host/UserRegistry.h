// The current user's registry as the registration tests see it: whole subtrees read into a map
// that compares with ==, and the few writes and removals the tests prepare it with.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// "key\" -> "" for each key, "key|name" -> "type:bytes" for each value ("key|" the default one).
using RegistryState = std::map<std::wstring, std::string>;

// Adds the key under HKEY_CURRENT_USER with everything below it; nothing when it is missing.
void CollectKey(const std::wstring& path, RegistryState* state);
void DeleteKeyTree(const std::wstring& path);
void DeleteIfEmpty(const std::wstring& path);
void SetString(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text);

// The state's text for a REG_SZ and for a REG_MULTI_SZ value.
std::string StringData(const std::wstring& text);
std::string MultiStringData(const std::vector<std::wstring>& entries);
