// The allow-list of page origins the host serves. It is kept per user in the registry, written by
// registration and read afresh for every request, so a new list takes effect at once; a missing
// or empty list serves nobody.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Under HKEY_CURRENT_USER: the key and its REG_MULTI_SZ value.
extern const wchar_t kAllowListKey[];
extern const wchar_t kAllowListValue[];

// Whether a page of this origin (as the browser reported it) may call the host.
bool IsOriginAllowed(const std::string& origin);

// The entries as stored, in order; none when the value is missing or not a REG_MULTI_SZ.
std::vector<std::string> ReadAllowList();
// Replaces the list; *changed is false when it already held exactly these entries.
LONG WriteAllowList(const std::vector<std::string>& entries, bool* changed);
