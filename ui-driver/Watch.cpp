/*
 * Keeps each watched item's last known presence: Add checks it and reports it once as present or
 * absent, and each Poll reports only the items whose presence has since flipped, as appear or
 * vanish.
 */
#include "Watch.h"

#include "Report.h"

namespace {

struct Root {
    const wchar_t* name;
    HKEY key;
};

const Root kRoots[] = {
    {L"HKCR\\", HKEY_CLASSES_ROOT},
    {L"HKCU\\", HKEY_CURRENT_USER},
    {L"HKLM\\", HKEY_LOCAL_MACHINE},
};

} // namespace

void Watch::AddPath(const std::wstring& path)
{
    Add({path, nullptr, std::wstring(), false});
}

bool Watch::AddKey(const std::wstring& key)
{
    for (const Root& root : kRoots) {
        std::wstring prefix = root.name;
        // The prefix, backslash included, is matched case-sensitively: HKCU\Software gives
        // HKEY_CURRENT_USER and subkey Software, while hkcu\Software or a bare HKCU is refused.
        if (key.compare(0, prefix.size(), prefix) == 0) {
            Add({key, root.key, key.substr(prefix.size()), false});
            return true;
        }
    }
    return false;
}

void Watch::Add(Item item)
{
    item.present = IsPresent(item);
    report::Text(item.present ? "present" : "absent", item.name);
    m_items.push_back(item);
}

void Watch::Poll()
{
    for (Item& item : m_items) {
        bool present = IsPresent(item);
        if (present == item.present)
            continue;
        item.present = present;
        report::Text(present ? "appear" : "vanish", item.name);
    }
}

bool Watch::IsPresent(const Item& item) const
{
    if (!item.root)
        return GetFileAttributesW(item.name.c_str()) != INVALID_FILE_ATTRIBUTES;
    HKEY key = nullptr;
    // A key that exists but cannot be opened for reading counts as absent.
    if (RegOpenKeyExW(item.root, item.subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
