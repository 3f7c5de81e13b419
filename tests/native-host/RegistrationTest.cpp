// keybridge-host.exe --register / --unregister run as a user would, under Wine: the manifests
// beside the program and the per-user registry are read back after each run.
#include "RegistrationFixture.h"

namespace {

// Written in other case, with the default port, and twice: the list holds each once, canonical.
const std::vector<std::wstring> kOrigins = {
    L"--allow-origin", L"https://Example.com:443", L"--allow-origin", L"http://127.0.0.1",
    L"--allow-origin", L"https://example.com", L"--allow-origin", L"https://app.example:8443"};
const std::vector<std::wstring> kEntries = {L"https://example.com", L"http://127.0.0.1", L"https://app.example:8443"};
const wchar_t kListText[] = L"https://example.com http://127.0.0.1 https://app.example:8443";

std::vector<std::wstring> Register(const std::vector<std::wstring>& origins = kOrigins)
{
    std::vector<std::wstring> args = {L"--register"};
    args.insert(args.end(), origins.begin(), origins.end());
    return args;
}

} // namespace

TEST_F(Registration, RegisterWritesBothManifestsTheFourKeysAndTheList)
{
    const HostRun run = Start(a, Register());
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(RegisterLines(a, kListText, true), run.out);
    EXPECT_TRUE(run.err.empty()) << Utf8(run.err.front());
    ExpectManifest(a, kChromiumManifest);
    ExpectManifest(a, kFirefoxManifest);
    ExpectRegisteredFrom(a, kEntries);
    EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe", kChromiumManifest, kFirefoxManifest}), Files(a));
    EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe"}), Files(b));
    EXPECT_EQ(0u, Files(temp).count(kChromiumManifest)) << "written into the working folder";
}

TEST_F(Registration, RegisterAgainChangesNothingAndSaysSo)
{
    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    const RegistryState before = Registry();
    const std::string chromium = ReadBytes(a + kChromiumManifest);
    WIN32_FILE_ATTRIBUTE_DATA written;
    GetFileAttributesExW((a + kChromiumManifest).c_str(), GetFileExInfoStandard, &written);
    Sleep(20);

    const HostRun run = Start(a, Register());
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(RegisterLines(a, kListText, false), run.out);
    EXPECT_EQ(before, Registry());
    EXPECT_EQ(chromium, ReadBytes(a + kChromiumManifest));
    WIN32_FILE_ATTRIBUTE_DATA again;
    GetFileAttributesExW((a + kChromiumManifest).c_str(), GetFileExInfoStandard, &again);
    EXPECT_EQ(0, CompareFileTime(&written.ftLastWriteTime, &again.ftLastWriteTime)) << "rewritten";
}

TEST_F(Registration, RegisterAgainReplacesTheList)
{
    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    const HostRun run = Start(a, Register({L"--allow-origin", L"http://localhost"}));
    EXPECT_EQ(0u, run.exitCode);
    std::vector<std::wstring> expected = RegisterLines(a, L"", false);
    expected.back() = L"HKCU\\Software\\KeyBridge\\NativeHost, value AllowedOrigins: set to http://localhost";
    EXPECT_EQ(expected, run.out);
    ExpectRegisteredFrom(a, {L"http://localhost"});
}

TEST_F(Registration, UnregisterRemovesExactlyWhatRegisterWrote)
{
    // Other hosts beside ours, another value beside the list and another file beside the program.
    for (const HostKey& key : kHostKeys)
        SetString(std::wstring(key.parent) + L"\\other.host", nullptr, L"C:\\other\\other.host.json");
    SetString(kListKey, L"Other", L"kept");
    const std::wstring otherFile = a + L"keybridge.host.json";
    ASSERT_TRUE(CopyFileW((a + L"keybridge-host.exe").c_str(), otherFile.c_str(), FALSE));
    const RegistryState before = Registry();
    const std::set<std::wstring> files = Files(a);

    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    HostRun run = Start(a, {L"--unregister"});
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(UnregisterLines(a, L": removed"), run.out);
    EXPECT_TRUE(run.err.empty());
    EXPECT_EQ(before, Registry());
    EXPECT_EQ(files, Files(a));

    run = Start(a, {L"--unregister"});
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(UnregisterLines(a, L": not present"), run.out);
    EXPECT_EQ(before, Registry());
}

TEST_F(Registration, UnregisterRemovesTheListsKeysWhenNothingElseIsInThem)
{
    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    const HostRun run = Start(a, {L"--unregister"});
    EXPECT_EQ(0u, run.exitCode);
    ASSERT_EQ(9u, run.out.size());
    EXPECT_EQ(L"HKCU\\Software\\KeyBridge\\NativeHost: removed", run.out[7]);
    EXPECT_EQ(L"HKCU\\Software\\KeyBridge: removed", run.out[8]);
    // The browsers' own NativeMessagingHosts keys stay, empty.
    RegistryState expected;
    for (const HostKey& key : kHostKeys)
        expected[std::wstring(key.parent) + L"\\"] = "";
    expected[L"Software\\Google\\Chrome\\"] = "";
    expected[L"Software\\Google\\"] = "";
    expected[L"Software\\Chromium\\"] = "";
    expected[L"Software\\Microsoft\\Edge\\"] = "";
    expected[L"Software\\Mozilla\\"] = "";
    EXPECT_EQ(expected, Registry());
    EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe"}), Files(a));
}

TEST_F(Registration, AnotherCopyLeavesTheRegistrationOfTheFirstAlone)
{
    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    const RegistryState registered = Registry();

    HostRun run = Start(b, {L"--unregister"});
    EXPECT_EQ(0u, run.exitCode);
    std::vector<std::wstring> expected = {b + kChromiumManifest + L": not present",
                                          b + kFirefoxManifest + L": not present"};
    for (const HostKey& key : kHostKeys)
        expected.push_back(L"HKCU\\" + HostKeyPath(key) + L": kept: it points at " + a + key.manifest);
    expected.push_back(L"HKCU\\Software\\KeyBridge\\NativeHost, value AllowedOrigins: "
                       L"kept: the host registered from another folder uses it");
    EXPECT_EQ(expected, run.out);
    EXPECT_EQ(registered, Registry());
    EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe", kChromiumManifest, kFirefoxManifest}), Files(a));

    // Registered from the second copy, the keys follow it; the first copy's files are its own.
    run = Start(b, Register());
    EXPECT_EQ(0u, run.exitCode);
    expected = RegisterLines(b, kListText, true);
    expected.back() = L"HKCU\\Software\\KeyBridge\\NativeHost, value AllowedOrigins: already set to "
        + std::wstring(kListText);
    EXPECT_EQ(expected, run.out);
    ExpectRegisteredFrom(b, kEntries);
    ExpectManifest(a, kChromiumManifest);

    run = Start(a, {L"--unregister"});
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(a + kChromiumManifest + L": removed", run.out.at(0));
    EXPECT_EQ(L"HKCU\\" + HostKeyPath(kHostKeys[0]) + L": kept: it points at " + b + kChromiumManifest, run.out.at(2));
    ExpectRegisteredFrom(b, kEntries);
    EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe"}), Files(a));
}

TEST_F(Registration, BadOriginsAreRefusedAndNothingIsWritten)
{
    const std::vector<std::vector<std::wstring>> refusedLists = {
        {L"http://example.com"},
        {L"https://example.com", L"https://example.com/"},
        {L"https://user@example.com", L"https://good.example"},
        {L"https://*.example.com"},
        {L"https://example.com:*"},
        {L"null"},
        {L"file:///C:/pages/index.html"},
        {L""},
        {L"https://b\u00FCcher.example"},
        {L"https://\xD800.example"}, // an unpaired surrogate
    };
    auto check = [&](const char* state) {
        const RegistryState before = Registry();
        const std::set<std::wstring> files = Files(a);
        for (const std::vector<std::wstring>& origins : refusedLists) {
            std::vector<std::wstring> args;
            for (const std::wstring& origin : origins)
                args.insert(args.end(), {L"--allow-origin", origin});
            const HostRun run = Start(a, Register(args));
            EXPECT_EQ(2u, run.exitCode) << state << ": " << Utf8(origins[0]);
            EXPECT_TRUE(run.out.empty()) << state << ": " << Utf8(run.out.front());
            ASSERT_FALSE(run.err.empty());
            EXPECT_EQ(0u, run.err.back().find(L"keybridge-host: refused origin \"")) << Utf8(run.err.back());
            EXPECT_EQ(before, Registry()) << state << ": " << Utf8(origins[0]);
            EXPECT_EQ(files, Files(a));
        }
    };
    check("nothing registered");
    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    const std::string chromium = ReadBytes(a + kChromiumManifest);
    check("registered");
    EXPECT_EQ(chromium, ReadBytes(a + kChromiumManifest));
}

TEST_F(Registration, EveryRefusedOriginIsNamed)
{
    const HostRun run = Start(a, Register({L"--allow-origin", L"http://example.com",
                                           L"--allow-origin", L"https://ok.example",
                                           L"--allow-origin", L"https://ok.example/app"}));
    EXPECT_EQ(2u, run.exitCode);
    const std::vector<std::wstring> expected = {
        L"keybridge-host: refused origin \"http://example.com\": "
        L"plain http is allowed only for localhost and 127.0.0.1: use https://",
        L"keybridge-host: refused origin \"https://ok.example/app\": "
        L"an origin has no path, query or fragment: write scheme://host[:port]",
    };
    EXPECT_EQ(expected, run.err);
}

TEST_F(Registration, CommandLinesOfNeitherFormAreRefused)
{
    const std::vector<std::vector<std::wstring>> commandLines = {
        {L"--register"},
        {L"--register", L"--allow-origin"},
        {L"--register", L"--allow-origin", L"https://example.com", L"--verbose"},
        {L"--register", L"--unregister", L"--allow-origin", L"https://example.com"},
        {L"--register", L"--register", L"--allow-origin", L"https://example.com"},
        {L"--unregister", L"--allow-origin", L"https://example.com"},
        {L"--unregister", L"extra"},
        {L"chrome-extension://fcooaifacoankchekdeibpfjaimeahoi/", L"--unregister"},
    };
    ASSERT_EQ(0u, Start(a, Register()).exitCode);
    const RegistryState before = Registry();
    for (const std::vector<std::wstring>& args : commandLines) {
        const HostRun run = Start(a, args);
        EXPECT_EQ(2u, run.exitCode) << Utf8(args.back());
        EXPECT_TRUE(run.out.empty());
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(0u, run.err.at(1).find(L"usage: keybridge-host.exe --register")) << Utf8(run.err[0]);
        EXPECT_EQ(before, Registry()) << Utf8(args.back());
        EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe", kChromiumManifest, kFirefoxManifest}), Files(a));
    }
}

TEST_F(Registration, WithoutEitherCommandNothingIsRegistered)
{
    // Not a registration command: the host treats it as a browser's start and refuses the caller.
    const HostRun run = Start(a, {L"--allow-origin", L"https://example.com"});
    EXPECT_EQ(3u, run.exitCode);
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(Registry().empty());
    EXPECT_EQ((std::set<std::wstring>{L"keybridge-host.exe"}), Files(a));
}

TEST_F(Registration, AFailedStepIsReportedAndTheOthersAreDone)
{
    // A folder where the Chromium-family manifest belongs: it can be neither written nor deleted.
    ASSERT_TRUE(CreateDirectoryW((a + kChromiumManifest).c_str(), nullptr));
    HostRun run = Start(a, Register());
    EXPECT_EQ(1u, run.exitCode);
    ASSERT_EQ(1u, run.err.size());
    EXPECT_EQ(0u, run.err[0].find(a + kChromiumManifest + L": failed, error ")) << Utf8(run.err[0]);
    std::vector<std::wstring> expected = RegisterLines(a, kListText, true);
    expected.erase(expected.begin());
    EXPECT_EQ(expected, run.out);
    ExpectManifest(a, kFirefoxManifest);
    ExpectRegisteredFrom(a, kEntries);

    run = Start(a, {L"--unregister"});
    EXPECT_EQ(1u, run.exitCode);
    ASSERT_EQ(1u, run.err.size());
    EXPECT_EQ(0u, run.err[0].find(a + kChromiumManifest + L": failed, error ")) << Utf8(run.err[0]);
    EXPECT_EQ(8u, run.out.size());
    EXPECT_TRUE(Registry().count(L"Software\\Mozilla\\NativeMessagingHosts\\"));
    EXPECT_FALSE(Registry().count(L"Software\\KeyBridge\\"));
}
