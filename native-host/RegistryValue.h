// The registry operations of registration and the allow-list: read a value, set one only when
// it differs, remove a value or a key; each says whether it changed anything, so that running
// a command twice reports "unchanged" the second time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// ERROR_FILE_NOT_FOUND when the key or the value is missing.
LONG ReadRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD* type,
                       std::vector<BYTE>* data);
// Creates the key as needed; leaves a value that already holds this type and these bytes.
LONG SetRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type,
                      const std::vector<BYTE>& data, bool* changed);
// A missing key or value is success with *changed false.
LONG DeleteRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, bool* changed);
// Deletes a key that has no subkeys (values go with it); a missing key is success unchanged.
LONG DeleteRegistryKey(HKEY root, const std::wstring& key, bool* changed);
// How many values and subkeys the key holds; ERROR_FILE_NOT_FOUND when it is missing.
LONG CountRegistryEntries(HKEY root, const std::wstring& key, DWORD* count);

// REG_SZ and REG_MULTI_SZ data as stored; reading stops at the terminating NULs and tolerates
// their absence.
std::vector<BYTE> StringBytes(const std::wstring& text);
std::vector<BYTE> MultiStringBytes(const std::vector<std::wstring>& strings);
std::wstring StringFromBytes(const std::vector<BYTE>& data);
std::vector<std::wstring> MultiStringFromBytes(const std::vector<BYTE>& data);
