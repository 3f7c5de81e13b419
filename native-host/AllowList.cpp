/*
 * Decides whether a page origin is on the per-user allow-list, a REG_MULTI_SZ value under
 * HKEY_CURRENT_USER converted between UTF-16 and UTF-8. IsOriginAllowed parses the origin and
 * rereads the list on every call, so edits apply at once.
 */
#include "AllowList.h"

#include "Origin.h"
#include "RegistryValue.h"
#include "WideUtf8.h"

const wchar_t kAllowListKey[] = L"Software\\KeyBridge\\NativeHost";
const wchar_t kAllowListValue[] = L"AllowedOrigins";

bool IsOriginAllowed(const std::string& origin)
{
    Origin page;
    std::string error;
    if (!ParseOrigin(origin, &page, &error))
        return false;
    // An entry that does not parse (the list was edited by hand) serves nobody.
    for (const std::string& text : ReadAllowList()) {
        Origin entry;
        if (ParseOrigin(text, &entry, &error) && OriginMatches(entry, page))
            return true;
    }
    return false;
}

std::vector<std::string> ReadAllowList()
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::vector<std::string> entries;
    // A missing value or one of another type reads as an empty list.
    if (ReadRegistryValue(HKEY_CURRENT_USER, kAllowListKey, kAllowListValue, &type, &data) != ERROR_SUCCESS
        || type != REG_MULTI_SZ)
        return entries;
    for (const std::wstring& wide : MultiStringFromBytes(data)) {
        std::string text;
        // Entries that fail UTF-8 conversion are left out.
        if (Utf8FromWide(wide, &text))
            entries.push_back(text);
    }
    return entries;
}

LONG WriteAllowList(const std::vector<std::string>& entries, bool* changed)
{
    *changed = false;
    // Every entry is converted before anything is written, so one bad entry leaves the registry
    // untouched and changed false.
    std::vector<std::wstring> wide(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (!WideFromUtf8(entries[i], &wide[i]))
            return ERROR_NO_UNICODE_TRANSLATION;
    return SetRegistryValue(HKEY_CURRENT_USER, kAllowListKey, kAllowListValue, REG_MULTI_SZ,
                            MultiStringBytes(wide), changed);
}
