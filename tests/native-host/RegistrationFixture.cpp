#include "RegistrationFixture.h"

#include "RemoveTree.h"

#include <nlohmann/json.hpp>

#include <thread>

const wchar_t kChromiumManifest[] = L"keybridge.host.chromium.json";
const wchar_t kFirefoxManifest[] = L"keybridge.host.firefox.json";
const wchar_t kListKey[] = L"Software\\KeyBridge\\NativeHost";

const HostKey kHostKeys[4] = {
    {L"Software\\Google\\Chrome\\NativeMessagingHosts", kChromiumManifest},
    {L"Software\\Chromium\\NativeMessagingHosts", kChromiumManifest},
    {L"Software\\Microsoft\\Edge\\NativeMessagingHosts", kChromiumManifest},
    {L"Software\\Mozilla\\NativeMessagingHosts", kFirefoxManifest},
};

namespace {

// What these tests may create under HKCU, removed before and after each: the trees, then the
// parents when nothing else is left in them.
const wchar_t* const kTrees[] = {
    L"Software\\Google\\Chrome\\NativeMessagingHosts", L"Software\\Chromium\\NativeMessagingHosts",
    L"Software\\Microsoft\\Edge\\NativeMessagingHosts", L"Software\\Mozilla\\NativeMessagingHosts",
    L"Software\\KeyBridge"};
const wchar_t* const kParents[] = {L"Software\\Google\\Chrome", L"Software\\Google", L"Software\\Chromium",
                                   L"Software\\Microsoft\\Edge", L"Software\\Mozilla"};

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                    static_cast<int>(wide.size())));
    return wide;
}

std::vector<std::wstring> Lines(const std::string& output)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(Wide(output.substr(start, end - start)));
    if (start < output.size())
        lines.push_back(L"(unended) " + Wide(output.substr(start)));
    return lines;
}

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.erase(folder.rfind(L'\\') + 1);
}

// The program under test: the test tree's build, or the one KIT_HOST_EXE names (the shipped build).
std::wstring HostProgram()
{
    wchar_t path[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"KIT_HOST_EXE", path, MAX_PATH) > 0)
        return path;
    return ModuleFolder() + L"keybridge-host.exe";
}

void Drain(HANDLE pipe, std::string* bytes)
{
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes->append(chunk, read);
}

} // namespace

std::wstring HostKeyPath(const HostKey& key)
{
    return std::wstring(key.parent) + L"\\keybridge.host";
}

std::string Utf8(const std::wstring& text)
{
    std::string utf8(text.size() * 4, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0],
                                    static_cast<int>(utf8.size()), nullptr, nullptr));
    return utf8;
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    Drain(file, &bytes);
    CloseHandle(file);
    return bytes;
}

RegistryState Registry()
{
    RegistryState state;
    for (const wchar_t* parent : kParents)
        CollectKey(parent, &state);
    CollectKey(L"Software\\KeyBridge", &state);
    return state;
}

void Registration::SetUp()
{
    ResetRegistry();
    wchar_t tempPath[MAX_PATH];
    GetTempPathW(MAX_PATH, tempPath);
    wchar_t longTemp[MAX_PATH];
    GetLongPathNameW(tempPath, longTemp, MAX_PATH);
    temp = longTemp;
    static int tests = 0;
    root = temp + L"kit-register-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++tests);
    RemoveTree(root);
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    // A space, Chinese and a character beyond the BMP: the manifest must carry them escaped.
    a = MakeCopy(L"A \u76EE\u5F55 \U0001F511");
    b = MakeCopy(L"B");
}

void Registration::TearDown()
{
    ResetRegistry();
    // Wine releases an ended process's image a moment after the process is signalled.
    for (int attempt = 0; attempt < 50 && GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES; ++attempt) {
        RemoveTree(root);
        Sleep(20);
    }
}

void Registration::ResetRegistry()
{
    for (const wchar_t* tree : kTrees)
        DeleteKeyTree(tree);
    for (const wchar_t* parent : kParents)
        DeleteIfEmpty(parent);
}

std::wstring Registration::MakeCopy(const std::wstring& name)
{
    const std::wstring folder = root + L"\\" + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_TRUE(CopyFileW(HostProgram().c_str(), (folder + L"keybridge-host.exe").c_str(), FALSE))
        << Utf8(HostProgram());
    return folder;
}

HostRun Registration::Start(const std::wstring& folder, const std::vector<std::wstring>& args)
{
    std::wstring commandLine = L"\"" + folder + L"keybridge-host.exe\"";
    for (const std::wstring& arg : args)
        commandLine += L" \"" + arg + L"\"";
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                            nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process = {};
    // Started from another folder, so that a program that wrote into its working folder rather than
    // its own would show. (Not one a test removes: Wine lets go of a process's working folder a
    // little after the process ends.)
    const BOOL started = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        temp.c_str(), &startup, &process);
    CloseHandle(in);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    // Read to the end: the pipes close only once the process has let go of everything.
    std::string out;
    std::string err;
    std::thread outReader(Drain, outRead, &out);
    std::thread errReader(Drain, errRead, &err);
    HostRun run;
    run.exitCode = 0xDEAD;
    if (started) {
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 0xDEAD);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    outReader.join();
    errReader.join();
    CloseHandle(outRead);
    CloseHandle(errRead);
    run.out = Lines(out);
    run.err = Lines(err);
    return run;
}

std::set<std::wstring> Registration::Files(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::vector<std::wstring> Registration::RegisterLines(const std::wstring& folder, const std::wstring& list,
                                                      bool changed)
{
    const std::wstring manifestState = changed ? L": written" : L": already up to date";
    const std::wstring set = changed ? L": set to " : L": already set to ";
    std::vector<std::wstring> lines = {folder + kChromiumManifest + manifestState,
                                       folder + kFirefoxManifest + manifestState};
    for (const HostKey& key : kHostKeys)
        lines.push_back(L"HKCU\\" + HostKeyPath(key) + set + folder + key.manifest);
    lines.push_back(L"HKCU\\Software\\KeyBridge\\NativeHost, value AllowedOrigins" + set + list);
    return lines;
}

std::vector<std::wstring> Registration::UnregisterLines(const std::wstring& folder, const std::wstring& outcome)
{
    std::vector<std::wstring> lines = {folder + kChromiumManifest + outcome, folder + kFirefoxManifest + outcome};
    for (const HostKey& key : kHostKeys)
        lines.push_back(L"HKCU\\" + HostKeyPath(key) + outcome);
    lines.push_back(L"HKCU\\Software\\KeyBridge\\NativeHost, value AllowedOrigins" + outcome);
    lines.push_back(L"HKCU\\Software\\KeyBridge\\NativeHost: kept: it holds other values or keys");
    lines.push_back(L"HKCU\\Software\\KeyBridge: kept: it holds other values or keys");
    return lines;
}

void Registration::ExpectManifest(const std::wstring& folder, const wchar_t* name)
{
    const std::string bytes = ReadBytes(folder + name);
    ASSERT_FALSE(bytes.empty()) << Utf8(folder + name);
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "not ASCII: " << bytes;
    const nlohmann::json manifest = nlohmann::json::parse(bytes);
    nlohmann::json expected = {
        {"name", "keybridge.host"},
        {"description", "KeyBridge token service for web pages"},
        {"path", Utf8(folder + L"keybridge-host.exe")},
        {"type", "stdio"},
    };
    if (std::wstring(name) == kChromiumManifest)
        expected["allowed_origins"] = {"chrome-extension://fcooaifacoankchekdeibpfjaimeahoi/"};
    else
        expected["allowed_extensions"] = {"keybridge@keybridge.local"};
    EXPECT_EQ(expected, manifest) << bytes;
}

void Registration::ExpectRegisteredFrom(const std::wstring& folder, const std::vector<std::wstring>& entries)
{
    const RegistryState state = Registry();
    for (const HostKey& key : kHostKeys) {
        const std::wstring path = HostKeyPath(key);
        size_t below = 0;
        for (const auto& entry : state)
            below += entry.first.compare(0, path.size() + 1, path + L"\\") == 0
                || entry.first.compare(0, path.size() + 1, path + L"|") == 0;
        EXPECT_EQ(2u, below) << "the key and its default value, nothing else: " << Utf8(path);
        EXPECT_EQ(1u, state.count(path + L"\\")) << Utf8(path);
        auto value = state.find(path + L"|");
        ASSERT_NE(state.end(), value) << Utf8(path);
        EXPECT_EQ(StringData(folder + key.manifest), value->second) << Utf8(path);
    }
    auto list = state.find(std::wstring(kListKey) + L"|AllowedOrigins");
    ASSERT_NE(state.end(), list);
    EXPECT_EQ(MultiStringData(entries), list->second);
}
