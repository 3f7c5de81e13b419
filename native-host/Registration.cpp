/*
 * Runs the --register and --unregister commands. RunRegistrationCommand first decides whether the
 * command line is one of them. ParseCommand and CanonicalOrigins check it before anything is
 * touched, and ProgramPath finds the folder the manifests go in. Register writes the two manifest
 * files, then the per-user host keys that name them, then the allow-list. Unregister removes them
 * in the same order but keeps keys that name another folder's manifest. Every step reports through
 * one Report, which carries on after a failure and turns any failure into the exit code.
 */
#include "Registration.h"

#include "AllowList.h"
#include "CommandOutput.h"
#include "Manifest.h"
#include "Origin.h"
#include "RegistryValue.h"
#include "WideUtf8.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Words are compared whole and case-sensitively: "--Register" is not taken as an action.
const wchar_t kRegister[] = L"--register";
const wchar_t kUnregister[] = L"--unregister";
const wchar_t kAllowOrigin[] = L"--allow-origin";
const wchar_t kMessagePrefix[] = L"keybridge-host: ";
// Largest buffer ProgramPath may try, in characters; doubling from MAX_PATH, the last size not
// over it is 16640.
const DWORD kMaxPath = 32768;

// Both manifests are written and removed, whichever browsers are installed.
const ManifestKind kManifestKinds[] = {ManifestKind::Chromium, ManifestKind::Firefox};

// The per-user keys under which each browser looks for the host, and the manifest each reads.
struct HostKey {
    const wchar_t* parent;
    ManifestKind manifest;
};
// The three entries with ManifestKind::Chromium name the same manifest path, so Register writes
// two files but four keys.
const HostKey kHostKeys[] = {
    {L"Software\\Google\\Chrome\\NativeMessagingHosts", ManifestKind::Chromium},
    {L"Software\\Chromium\\NativeMessagingHosts", ManifestKind::Chromium},
    {L"Software\\Microsoft\\Edge\\NativeMessagingHosts", ManifestKind::Chromium},
    {L"Software\\Mozilla\\NativeMessagingHosts", ManifestKind::Firefox},
};

std::wstring HostKeyPath(const HostKey& key)
{
    return std::wstring(key.parent) + L"\\" + kHostName;
}

std::wstring UserKeyName(const std::wstring& path)
{
    // Only for messages: the calls below take the path without the root and open it under
    // HKEY_CURRENT_USER.
    return L"HKCU\\" + path;
}

std::wstring AllowListName()
{
    return UserKeyName(kAllowListKey) + L", value " + kAllowListValue;
}

std::wstring Ascii(const std::string& text)
{
    // Each byte becomes one wide character, which reads right only for ASCII text.
    return std::wstring(text.begin(), text.end());
}

// Prints one line for each thing a command dealt with and remembers whether any step failed.
class Report {
public:
    void Line(const std::wstring& thing, const std::wstring& what)
    {
        PrintLine(STD_OUTPUT_HANDLE, thing + L": " + what);
    }
    // A failure goes to stderr with the system's text for the code and marks the report failed,
    // but the caller goes on with the next step. On success, `changed` picks the wording, so a
    // repeated run prints the alreadySo text.
    void Result(const std::wstring& thing, DWORD error, bool changed, const std::wstring& done,
                const std::wstring& alreadySo)
    {
        if (error != ERROR_SUCCESS) {
            PrintLine(STD_ERROR_HANDLE, thing + L": failed, " + SystemErrorText(error));
            m_failed = true;
            return;
        }
        Line(thing, changed ? done : alreadySo);
    }
    // One failed step makes the whole command exit with kRegistrationFailed, even when the other
    // steps were done.
    int ExitCode() const { return m_failed ? kRegistrationFailed : kRegistrationDone; }

private:
    bool m_failed = false;
};

// `unregister` holds whichever action came last; ParseCommand refuses a line with more than one.
struct Command {
    bool unregister = false;
    std::vector<std::wstring> origins;
};

bool IsAction(const wchar_t* arg)
{
    return wcscmp(arg, kRegister) == 0 || wcscmp(arg, kUnregister) == 0;
}

bool Usage(const std::wstring& problem)
{
    PrintLine(STD_ERROR_HANDLE, kMessagePrefix + problem);
    PrintLine(STD_ERROR_HANDLE,
              L"usage: keybridge-host.exe --register --allow-origin ORIGIN [--allow-origin ORIGIN ...]");
    PrintLine(STD_ERROR_HANDLE, L"       keybridge-host.exe --unregister");
    return false;
}

// False, after saying why, for a command line that is neither of the two forms.
bool ParseCommand(int argc, wchar_t** argv, Command* command)
{
    int actions = 0;
    // An --allow-origin consumes the next argument whatever it is, so "--allow-origin --register"
    // takes "--register" as an origin and then finds no action.
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (IsAction(argv[i])) {
            command->unregister = arg == kUnregister;
            ++actions;
        } else if (arg == kAllowOrigin && i + 1 < argc) {
            command->origins.push_back(argv[++i]);
        } else {
            // Reached for an unknown word, or for an --allow-origin with nothing after it, which
            // is the only way arg can equal kAllowOrigin here.
            return Usage(arg == kAllowOrigin ? L"--allow-origin needs an origin"
                                             : L"unknown argument \"" + arg + L"\"");
        }
    }
    // Actions are counted rather than flagged, so a repeated "--register --register" is refused
    // too.
    if (actions != 1)
        return Usage(L"give either --register or --unregister, once");
    if (command->unregister && !command->origins.empty())
        return Usage(L"--unregister takes no origins");
    if (!command->unregister && command->origins.empty())
        return Usage(L"--register needs at least one --allow-origin");
    return true;
}

// The allow-list's entries in canonical form, in the order given, without repeats. False when any
// origin is refused; every refused one is named with the reason.
bool CanonicalOrigins(const std::vector<std::wstring>& given, std::vector<std::string>* entries)
{
    bool allTaken = true;
    for (const std::wstring& wide : given) {
        std::string text;
        // Preset because Utf8FromWide gives no reason; ParseOrigin may put its own reason here
        // when it refuses the text.
        std::string error = "not an origin: expected https://host[:port]";
        Origin origin;
        if (Utf8FromWide(wide, &text) && ParseOrigin(text, &origin, &error)) {
            const std::string canonical = OriginText(origin);
            // Duplicates are judged on the canonical text, so two spellings that OriginText
            // renders alike are stored once, at the place of the first.
            if (std::find(entries->begin(), entries->end(), canonical) == entries->end())
                entries->push_back(canonical);
            continue;
        }
        PrintLine(STD_ERROR_HANDLE,
                  kMessagePrefix + std::wstring(L"refused origin \"") + wide + L"\": " + Ascii(error));
        // Checking goes on after a refusal, so every bad origin is named in one run.
        allTaken = false;
    }
    return allTaken;
}

bool ProgramPath(std::wstring* path)
{
    // GetModuleFileNameW truncates silently on Windows XP: a result that fills the buffer is retried.
    for (DWORD size = MAX_PATH; size <= kMaxPath; size *= 2) {
        std::vector<wchar_t> buffer(size);
        // With a null module the running program's path is returned. Sizes tried are 260, 520 and
        // so on up to 16640. A result of size-1 or more may have been cut, e.g. a 259-character
        // path in the 260 buffer is read again with 520.
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0)
            return false;
        if (length < size - 1) {
            path->assign(buffer.data(), length);
            return true;
        }
    }
    // Reached when even 16640 characters were filled; the caller prints GetLastError's text, so
    // the code is set here.
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
}

std::wstring Folder(const std::wstring& program)
{
    // Keeps the trailing backslash so that file names can be appended: "C:\kit\host.exe" gives
    // "C:\kit\". With no backslash, npos plus one wraps to 0 and the folder is empty.
    return program.substr(0, program.rfind(L'\\') + 1);
}

std::wstring JoinEntries(const std::vector<std::string>& entries)
{
    std::wstring joined;
    for (const std::string& entry : entries)
        joined += (joined.empty() ? L"" : L" ") + Ascii(entry);
    return joined;
}

int Register(const std::vector<std::string>& entries, const std::wstring& program)
{
    std::string programUtf8;
    // Checked before anything is written, so a path that cannot go into a manifest leaves the
    // files and registry untouched.
    if (!Utf8FromWide(program, &programUtf8)) {
        PrintLine(STD_ERROR_HANDLE, kMessagePrefix + std::wstring(L"the program's path has no UTF-8 form: ") + program);
        return kRegistrationFailed;
    }
    const std::wstring folder = Folder(program);
    Report report;
    // Manifests are written before the keys that name them; a failed write is reported, but the
    // keys are still set.
    for (ManifestKind kind : kManifestKinds) {
        const std::wstring path = folder + ManifestFileName(kind);
        bool changed = false;
        const DWORD error = WriteManifestFile(path, ManifestText(kind, programUtf8), &changed);
        report.Result(path, error, changed, L"written", L"already up to date");
    }
    for (const HostKey& key : kHostKeys) {
        const std::wstring manifest = folder + ManifestFileName(key.manifest);
        bool changed = false;
        // nullptr names the key's default value, set to the manifest path as REG_SZ with its
        // terminating NUL.
        const LONG error = SetRegistryValue(HKEY_CURRENT_USER, HostKeyPath(key), nullptr, REG_SZ,
                                            StringBytes(manifest), &changed);
        report.Result(UserKeyName(HostKeyPath(key)), error, changed, L"set to " + manifest,
                      L"already set to " + manifest);
    }
    bool changed = false;
    // The allow-list comes last, from the canonical entries in the order given.
    const LONG error = WriteAllowList(entries, &changed);
    const std::wstring list = JoinEntries(entries);
    report.Result(AllowListName(), error, changed, L"set to " + list, L"already set to " + list);
    return report.ExitCode();
}

// The manifest that a host key names when it is not this copy's: the host registered again from
// another folder, whose registration this copy leaves alone.
bool PointsElsewhere(const HostKey& key, const std::wstring& manifest, std::wstring* other)
{
    // A missing key or value, a read error or a non-string value all give false, so Unregister
    // deletes such a key. A REG_EXPAND_SZ path is compared as stored, without expanding it.
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (ReadRegistryValue(HKEY_CURRENT_USER, HostKeyPath(key), nullptr, &type, &data) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    *other = StringFromBytes(data);
    // Compared without regard to case, so "C:\Kit\x.json" and "c:\kit\X.json" both count as this
    // copy's.
    return lstrcmpiW(other->c_str(), manifest.c_str()) != 0;
}

// Removes a key of the allow-list's path once nothing else is kept in it.
void RemoveIfEmpty(const std::wstring& path, Report* report)
{
    DWORD entries = 0;
    LONG error = CountRegistryEntries(HKEY_CURRENT_USER, path, &entries);
    // A key with anything left in it is kept; a count error other than a missing key is reported
    // as a failure below.
    if (error == ERROR_SUCCESS && entries > 0) {
        report->Line(UserKeyName(path), L"kept: it holds other values or keys");
        return;
    }
    bool changed = false;
    // A missing key becomes success with changed false, printed as "not present".
    if (error == ERROR_SUCCESS)
        error = DeleteRegistryKey(HKEY_CURRENT_USER, path, &changed);
    else if (error == ERROR_FILE_NOT_FOUND)
        error = ERROR_SUCCESS;
    report->Result(UserKeyName(path), error, changed, L"removed", L"not present");
}

int Unregister(const std::wstring& program)
{
    const std::wstring folder = Folder(program);
    Report report;
    for (ManifestKind kind : kManifestKinds) {
        const std::wstring path = folder + ManifestFileName(kind);
        bool changed = false;
        // This folder's manifests are removed first, whether or not another copy is registered.
        const DWORD error = RemoveManifestFile(path, &changed);
        report.Result(path, error, changed, L"removed", L"not present");
    }
    bool registeredElsewhere = false;
    for (const HostKey& key : kHostKeys) {
        std::wstring other;
        // Only a key naming a different manifest is kept; one naming this folder's manifest, or
        // holding nothing readable, is deleted.
        if (PointsElsewhere(key, folder + ManifestFileName(key.manifest), &other)) {
            report.Line(UserKeyName(HostKeyPath(key)), L"kept: it points at " + other);
            registeredElsewhere = true;
            continue;
        }
        bool changed = false;
        const LONG error = DeleteRegistryKey(HKEY_CURRENT_USER, HostKeyPath(key), &changed);
        report.Result(UserKeyName(HostKeyPath(key)), error, changed, L"removed", L"not present");
    }
    // One key kept for another copy is enough to keep the shared allow-list and its keys.
    if (registeredElsewhere) {
        report.Line(AllowListName(), L"kept: the host registered from another folder uses it");
        return report.ExitCode();
    }
    bool changed = false;
    const LONG error = DeleteRegistryValue(HKEY_CURRENT_USER, kAllowListKey, kAllowListValue, &changed);
    report.Result(AllowListName(), error, changed, L"removed", L"not present");
    const std::wstring key = kAllowListKey;
    // The allow-list key goes first, then its parent: DeleteRegistryKey removes only keys without
    // subkeys, so the parent can be empty only once its child is gone.
    RemoveIfEmpty(key, &report);
    RemoveIfEmpty(key.substr(0, key.rfind(L'\\')), &report);
    return report.ExitCode();
}

} // namespace

int RunRegistrationCommand(int argc, wchar_t** argv, bool* handled)
{
    *handled = argc > 1 && std::any_of(argv + 1, argv + argc, IsAction);
    if (!*handled)
        return kRegistrationDone;
    Command command;
    if (!ParseCommand(argc, argv, &command))
        return kRegistrationRefused;
    std::vector<std::string> entries;
    // Origins are checked before the program's path is looked up, so a refused command writes
    // nothing.
    if (!command.unregister && !CanonicalOrigins(command.origins, &entries))
        return kRegistrationRefused;
    std::wstring program;
    if (!ProgramPath(&program)) {
        PrintLine(STD_ERROR_HANDLE, kMessagePrefix + std::wstring(L"cannot find the program's own path, ")
                  + SystemErrorText(GetLastError()));
        return kRegistrationFailed;
    }
    return command.unregister ? Unregister(program) : Register(entries, program);
}
