/*
 * Builds and maintains the browsers' manifest files. ManifestText renders the JSON for one browser
 * family. WriteManifestFile compares that text with the file on disk and rewrites the file only
 * when they differ. RemoveManifestFile deletes the file and treats its absence as success. Both
 * file calls report through *changed whether the disk was touched.
 */
#include "Manifest.h"

#include "Caller.h"

#include <nlohmann/json.hpp>

#include <cwchar>

const wchar_t kHostName[] = L"keybridge.host";

namespace {

const char kDescription[] = "KeyBridge token service for web pages";

// Closes the handle when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (IsOpen())
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so that is the value
    // checked.
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// The host's name and its extension's identities are ASCII.
std::string Ascii(const wchar_t* text)
{
    // Converts each wchar_t to a char one by one; only ASCII text comes through unchanged.
    return std::string(text, text + wcslen(text));
}

bool HoldsExactly(const std::wstring& path, const std::string& text)
{
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // A size mismatch answers no without reading; a missing or unreadable file also counts as
    // different, so the write path then meets and reports any real error.
    if (!file.IsOpen() || GetFileSize(file.Get(), nullptr) != text.size())
        return false;
    std::string held(text.size(), '\0');
    DWORD read = 0;
    return ReadFile(file.Get(), &held[0], static_cast<DWORD>(held.size()), &read, nullptr)
        && read == held.size() && held == text;
}

} // namespace

std::wstring ManifestFileName(ManifestKind kind)
{
    return std::wstring(kHostName) + (kind == ManifestKind::Chromium ? L".chromium.json" : L".firefox.json");
}

std::string ManifestText(ManifestKind kind, const std::string& programPath)
{
    // Keys in the order people expect to read them.
    nlohmann::ordered_json manifest;
    manifest["name"] = Ascii(kHostName);
    manifest["description"] = kDescription;
    manifest["path"] = programPath;
    manifest["type"] = "stdio";
    if (kind == ManifestKind::Chromium)
        manifest["allowed_origins"] = {Ascii(kOwnChromiumOrigin)};
    else
        manifest["allowed_extensions"] = {Ascii(kOwnFirefoxId)};
    return manifest.dump(2, ' ', true) + "\n";
}

DWORD WriteManifestFile(const std::wstring& path, const std::string& text, bool* changed)
{
    *changed = false;
    if (HoldsExactly(path, text))
        return ERROR_SUCCESS;
    // CREATE_ALWAYS truncates an existing file; share mode 0 keeps other openers out while it is
    // written.
    FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return GetLastError();
    DWORD written = 0;
    if (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        return GetLastError();
    *changed = true;
    return written == text.size() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

DWORD RemoveManifestFile(const std::wstring& path, bool* changed)
{
    *changed = false;
    if (DeleteFileW(path.c_str())) {
        *changed = true;
        return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    // Either not-found code means the file is already gone, so there is nothing to do.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : error;
}
