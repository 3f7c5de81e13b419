/*
 * Reads subtrees of HKEY_CURRENT_USER into a RegistryState map and makes the writes and removals
 * the registry tests need. CollectKey walks a key depth first. DeleteKeyTree and DeleteIfEmpty
 * decide what to remove from what it collected. StringData and MultiStringData build the same
 * "type:bytes" text that CollectKey stores, so an expected state compares with == against a
 * collected one.
 */
#include "UserRegistry.h"

#include <gtest/gtest.h>

void CollectKey(const std::wstring& path, RegistryState* state)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    (*state)[path + L"\\"] = "";
    // nameLength is reset on each pass because RegEnumValueW overwrites it; the loop ends at the
    // first index that fails, normally with ERROR_NO_MORE_ITEMS.
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        BYTE data[4096];
        DWORD size = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        (*state)[path + L"|" + name] = std::to_string(type) + ":"
            + std::string(reinterpret_cast<char*>(data), size);
    }
    // Subkey names are gathered and the handle is closed before recursing, so only one key is open
    // at a time.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(name);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys)
        CollectKey(path + L"\\" + subkey, state);
}

void DeleteKeyTree(const std::wstring& path)
{
    RegistryState below;
    CollectKey(path, &below);
    // Deepest keys first: a map orders a key's subkeys after it.
    for (auto entry = below.rbegin(); entry != below.rend(); ++entry)
        if (entry->first.back() == L'\\')
            RegDeleteKeyW(HKEY_CURRENT_USER, entry->first.substr(0, entry->first.size() - 1).c_str());
}

void DeleteIfEmpty(const std::wstring& path)
{
    RegistryState below;
    CollectKey(path, &below);
    // One entry means only the key's own "path\" marker is there: it has no values and no subkeys.
    if (below.size() == 1)
        RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

void SetString(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                             nullptr, &key, nullptr));
    // The byte count includes the terminating null, as StringData's does, so a value written here
    // compares equal to StringData(text).
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::string StringData(const std::wstring& text)
{
    return "1:" + std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

std::string MultiStringData(const std::vector<std::wstring>& entries)
{
    std::wstring data;
    for (const std::wstring& entry : entries)
        data += entry + L'\0';
    // The extra null ends the list: {"a","b"} gives a\0b\0\0, which is five characters or ten
    // bytes after the "7:" prefix of REG_MULTI_SZ.
    data += L'\0';
    return "7:" + std::string(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(wchar_t));
}
