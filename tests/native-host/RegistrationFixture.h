// Runs copies of keybridge-host.exe from scratch folders, as a user would from a prompt, and
// reads back what --register and --unregister leave beside them and in the user's registry.
#pragma once

#include "UserRegistry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

extern const wchar_t kChromiumManifest[];
extern const wchar_t kFirefoxManifest[];
extern const wchar_t kListKey[];

// A browser's per-user key for the host and the manifest it names.
struct HostKey {
    const wchar_t* parent;
    const wchar_t* manifest;
};
extern const HostKey kHostKeys[4];

std::wstring HostKeyPath(const HostKey& key);
std::string Utf8(const std::wstring& text);
std::string ReadBytes(const std::wstring& path);
// Every key and value below the trees registration may touch.
RegistryState Registry();

struct HostRun {
    DWORD exitCode = 0;
    std::vector<std::wstring> out; // lines, each ended by CR LF
    std::vector<std::wstring> err;
};

class Registration : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the copy in `folder` (which ends in a backslash) with these arguments.
    HostRun Start(const std::wstring& folder, const std::vector<std::wstring>& args);
    static std::set<std::wstring> Files(const std::wstring& folder);
    // The lines --register prints for the copy in `folder`: all changed or all already so.
    static std::vector<std::wstring> RegisterLines(const std::wstring& folder, const std::wstring& list, bool changed);
    // The lines --unregister prints for the copy in `folder`, each thing `outcome` (": removed" or
    // ": not present"), while the list's key holds another value.
    static std::vector<std::wstring> UnregisterLines(const std::wstring& folder, const std::wstring& outcome);
    static void ExpectManifest(const std::wstring& folder, const wchar_t* name);
    // The four keys name this copy's manifests and hold nothing else; the list is `entries`.
    static void ExpectRegisteredFrom(const std::wstring& folder, const std::vector<std::wstring>& entries);

    std::wstring temp; // the working folder of every run
    std::wstring root; // this test's scratch folder
    std::wstring a;    // two copies of the program, in folders below root
    std::wstring b;

private:
    static void ResetRegistry();
    std::wstring MakeCopy(const std::wstring& name);
};
