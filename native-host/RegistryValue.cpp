/*
 * Wraps the registry calls used by registration and the allow-list. Each call opens its own key
 * through OpenKey, whose destructor closes the handle on every return path. Missing keys and
 * values become ERROR_FILE_NOT_FOUND, or success with *changed false, so callers can repeat a
 * command and report it as unchanged. SetRegistryValue reads through ReadRegistryValue before
 * writing. The byte helpers convert between wide strings and REG_SZ or REG_MULTI_SZ data.
 */
#include "RegistryValue.h"

#include <algorithm>
#include <cstring>

namespace {

// Closes the key when it goes out of scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // Not copyable, so only one object closes a given handle.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    LONG Open(HKEY root, const std::wstring& path, REGSAM access)
    {
        return RegOpenKeyExW(root, path.c_str(), 0, access, &m_key);
    }
    LONG Create(HKEY root, const std::wstring& path, REGSAM access)
    {
        return RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, access, nullptr, &m_key, nullptr);
    }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool IsMissing(LONG result)
{
    // Both codes count as missing, so callers need to test only one.
    return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND;
}

std::wstring WideFromBytes(const std::vector<BYTE>& data)
{
    // Whole wide characters only: an odd trailing byte is dropped, so 7 bytes give 3 characters.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        memcpy(&text[0], data.data(), text.size() * sizeof(wchar_t));
    return text;
}

} // namespace

LONG ReadRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD* type,
                       std::vector<BYTE>* data)
{
    OpenKey open;
    LONG result = open.Open(root, key, KEY_QUERY_VALUE);
    if (result != ERROR_SUCCESS)
        return IsMissing(result) ? ERROR_FILE_NOT_FOUND : result;
    // The value may grow between the two calls: ask again until it fits.
    for (;;) {
        DWORD size = 0;
        // A null buffer asks only for the size; a missing value fails here and its code is
        // returned.
        result = RegQueryValueExW(open.Get(), name, nullptr, type, nullptr, &size);
        if (result != ERROR_SUCCESS)
            return result;
        data->resize(size);
        result = RegQueryValueExW(open.Get(), name, nullptr, type, data->data(), &size);
        // ERROR_MORE_DATA means the value grew after its size was read, so the loop asks again. On
        // any other result the vector is cut to the bytes actually returned, which can be fewer.
        if (result != ERROR_MORE_DATA) {
            data->resize(size);
            return result;
        }
    }
}

LONG SetRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type,
                      const std::vector<BYTE>& data, bool* changed)
{
    *changed = false;
    DWORD oldType = REG_NONE;
    std::vector<BYTE> oldData;
    // A read failure, a different type or different bytes leads to a write; an identical value
    // returns success with *changed false and creates no key.
    if (ReadRegistryValue(root, key, name, &oldType, &oldData) == ERROR_SUCCESS && oldType == type && oldData == data)
        return ERROR_SUCCESS;
    OpenKey open;
    // Opens the key if it exists, or makes it together with any missing parents.
    LONG result = open.Create(root, key, KEY_SET_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegSetValueExW(open.Get(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    *changed = result == ERROR_SUCCESS;
    return result;
}

LONG DeleteRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, bool* changed)
{
    *changed = false;
    OpenKey open;
    LONG result = open.Open(root, key, KEY_SET_VALUE);
    if (result == ERROR_SUCCESS)
        result = RegDeleteValueW(open.Get(), name);
    // Covers both a key missing at open and a value missing at delete.
    if (IsMissing(result))
        return ERROR_SUCCESS;
    *changed = result == ERROR_SUCCESS;
    return result;
}

LONG DeleteRegistryKey(HKEY root, const std::wstring& key, bool* changed)
{
    *changed = false;
    // RegDeleteKeyW fails on a key that still has subkeys, and that error is returned with
    // *changed false.
    const LONG result = RegDeleteKeyW(root, key.c_str());
    if (IsMissing(result))
        return ERROR_SUCCESS;
    *changed = result == ERROR_SUCCESS;
    return result;
}

LONG CountRegistryEntries(HKEY root, const std::wstring& key, DWORD* count)
{
    OpenKey open;
    LONG result = open.Open(root, key, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
    if (result != ERROR_SUCCESS)
        return IsMissing(result) ? ERROR_FILE_NOT_FOUND : result;
    DWORD subkeys = 0;
    DWORD values = 0;
    result = RegQueryInfoKeyW(open.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr);
    *count = subkeys + values;
    return result;
}

std::vector<BYTE> StringBytes(const std::wstring& text)
{
    const BYTE* begin = reinterpret_cast<const BYTE*>(text.c_str());
    // Includes the terminating NUL: "ab" gives 6 bytes.
    return std::vector<BYTE>(begin, begin + (text.size() + 1) * sizeof(wchar_t));
}

std::vector<BYTE> MultiStringBytes(const std::vector<std::wstring>& strings)
{
    std::wstring joined;
    for (const std::wstring& s : strings)
        joined += s + L'\0';
    return StringBytes(joined);
}

std::wstring StringFromBytes(const std::vector<BYTE>& data)
{
    const std::wstring text = WideFromBytes(data);
    // Stops at the first NUL; with none, find's npos keeps the whole text.
    return text.substr(0, text.find(L'\0'));
}

std::vector<std::wstring> MultiStringFromBytes(const std::vector<BYTE>& data)
{
    const std::wstring text = WideFromBytes(data);
    std::vector<std::wstring> strings;
    size_t start = 0;
    while (start < text.size()) {
        // min maps npos to the end, so a last string without its NUL is still taken.
        const size_t end = std::min(text.find(L'\0', start), text.size());
        // An empty string in the middle also ends the list here: a\0\0b\0\0 reads back as {"a"}.
        if (end == start)
            break; // the empty string that ends the list
        strings.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}
