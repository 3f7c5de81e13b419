// Files, folders and registry keys whose appearance and disappearance the driver reports while it
// waits: seen from outside, they mark the steps of an install as it runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Watch {
public:
    void AddPath(const std::wstring& path);

    // A key such as HKCR\CLSID\{...}; FALSE for an unknown root.
    bool AddKey(const std::wstring& key);

    // Reports every watched item whose presence changed since the last look.
    void Poll();

private:
    struct Item {
        std::wstring name;
        HKEY root;             // null for a path
        std::wstring subKey;
        bool present;
    };

    bool IsPresent(const Item& item) const;
    void Add(Item item);

    std::vector<Item> m_items;
};
