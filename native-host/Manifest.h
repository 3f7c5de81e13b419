// The two manifests, written beside the program, through which browsers find the host: one for
// the Chromium family (callers named by extension origin) and one for Firefox (by add-on id).
#pragma once

#include <windows.h>

#include <string>

enum class ManifestKind { Chromium, Firefox };

// The host's name in the manifests and under the browsers' NativeMessagingHosts keys.
extern const wchar_t kHostName[];

// "keybridge.host.chromium.json" or "keybridge.host.firefox.json".
std::wstring ManifestFileName(ManifestKind kind);
// The manifest's JSON (ASCII, non-ASCII characters escaped) for the program at this absolute
// path, given in UTF-8.
std::string ManifestText(ManifestKind kind, const std::string& programPath);

// Writes the file unless it already holds exactly these bytes; *changed says whether it did.
DWORD WriteManifestFile(const std::wstring& path, const std::string& text, bool* changed);
// A missing file is success with *changed false.
DWORD RemoveManifestFile(const std::wstring& path, bool* changed);
