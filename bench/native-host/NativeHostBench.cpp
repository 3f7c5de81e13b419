// NativeHostBench: one token call through the running native-messaging host (a frame written to
// its stdin, the answer read from its stdout) against the same call through the plug-in in the
// browser stand-in, in-process; and the host's start, from CreateProcess to its first answer.
//   NativeHostBench PLUGIN HOST [CALLS] [STARTS]
// Run it in a folder that holds the token module. For the calls the host is asked with an origin
// that it puts on the user's allow-list for the run; the earlier list is put back at the end.
#include "FakeBrowser.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t kListKey[] = L"Software\\KeyBridge\\NativeHost";
const wchar_t kListValue[] = L"AllowedOrigins";
const wchar_t kBenchOrigin[] = L"https://bench.example\0";
const char kCountRequest[] = R"({"id":1,"method":"zqGetCount","origin":"https://bench.example"})";
// Parsed and refused before any token or registry work: the protocol's own cost.
const char kProtocolOnlyRequest[] = R"({"id":1,"method":"none","origin":"https://bench.example"})";
const int kUntimedCalls = 20;

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / frequency.QuadPart;
}

// The allow-list for the run, and the earlier one back afterwards.
class AllowListForRun {
public:
    AllowListForRun()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kListKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_key,
                        nullptr);
        DWORD size = 0;
        m_had = RegQueryValueExW(m_key, kListValue, nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS;
        m_old.resize(size);
        if (m_had && size)
            RegQueryValueExW(m_key, kListValue, nullptr, &m_type, m_old.data(), &size);
        RegSetValueExW(m_key, kListValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kBenchOrigin),
                       sizeof kBenchOrigin);
    }
    ~AllowListForRun()
    {
        if (m_had)
            RegSetValueExW(m_key, kListValue, 0, m_type, m_old.data(), static_cast<DWORD>(m_old.size()));
        else
            RegDeleteValueW(m_key, kListValue);
        RegCloseKey(m_key);
    }

private:
    HKEY m_key = nullptr;
    bool m_had = false;
    DWORD m_type = REG_NONE;
    std::vector<BYTE> m_old;
};

class RunningHost {
public:
    explicit RunningHost(const std::wstring& exe)
    {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        CreatePipe(&childIn, &m_toHost, &inherit, 0);
        CreatePipe(&m_fromHost, &childOut, &inherit, 0);
        SetHandleInformation(m_toHost, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(m_fromHost, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        // Its log goes nowhere, as a browser that keeps no log of its hosts would have it.
        m_log = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                            nullptr);
        startup.hStdError = m_log;
        std::wstring command = L"\"" + exe + L"\" chrome-extension://fcooaifacoankchekdeibpfjaimeahoi/";
        PROCESS_INFORMATION info = {};
        m_started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
        CloseHandle(childIn);
        CloseHandle(childOut);
        if (m_started) {
            CloseHandle(info.hThread);
            m_process = info.hProcess;
        }
    }
    ~RunningHost()
    {
        CloseHandle(m_toHost);
        if (m_process) {
            WaitForSingleObject(m_process, 10000);
            CloseHandle(m_process);
        }
        CloseHandle(m_fromHost);
        CloseHandle(m_log);
    }
    bool Started() const { return m_started; }

    // One request and its answer; the answer's text.
    std::string Call(const char* request)
    {
        uint32_t size = static_cast<uint32_t>(strlen(request));
        std::string frame(reinterpret_cast<const char*>(&size), 4);
        frame += request;
        DWORD done = 0;
        if (!WriteFile(m_toHost, frame.data(), static_cast<DWORD>(frame.size()), &done, nullptr))
            return std::string();
        uint32_t length = 0;
        if (!ReadAll(&length, 4))
            return std::string();
        std::string answer(length, '\0');
        return length && ReadAll(&answer[0], length) ? answer : std::string();
    }

private:
    bool ReadAll(void* buffer, DWORD size)
    {
        char* bytes = static_cast<char*>(buffer);
        while (size > 0) {
            DWORD got = 0;
            if (!ReadFile(m_fromHost, bytes, size, &got, nullptr) || got == 0)
                return false;
            bytes += got;
            size -= got;
        }
        return true;
    }

    HANDLE m_toHost = nullptr;
    HANDLE m_fromHost = nullptr;
    HANDLE m_process = nullptr;
    HANDLE m_log = nullptr;
    bool m_started = false;
};

bool Expect(const std::string& answer, const char* part)
{
    if (answer.find(part) != std::string::npos)
        return true;
    std::printf("unexpected answer: %s (wanted %s)\n", answer.c_str(), part);
    return false;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The plug-in loaded in the browser stand-in, with one page's scriptable object.
class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::wstring& path)
    {
        std::string error;
        if (!m_browser.Load(path, error)) {
            std::printf("cannot load the plug-in: %s\n", error.c_str());
            return;
        }
        m_npp = m_browser.NewInstance();
        m_object = m_npp ? m_browser.ScriptableObject(m_npp) : nullptr;
    }
    ~LoadedPlugin()
    {
        if (m_object)
            m_browser.Release(m_object);
        if (m_npp)
            m_browser.Destroy(m_npp);
        m_browser.Unload();
    }
    bool Ready() const { return m_object != nullptr; }

    bool CountIsOne()
    {
        NPVariant result = {NPVariantType_Void, {}};
        return m_object->_class->invoke(m_object, FakeBrowser::Id("zqGetCount"), nullptr, 0, &result) &&
               result.type == NPVariantType_Int32 && result.value.intValue == 1;
    }

private:
    FakeBrowser m_browser;
    NPP m_npp = nullptr;
    NPObject* m_object = nullptr;
};

// Runs `call` and adds its time in seconds; false when it failed.
template <class Call>
bool Timed(std::vector<double>& times, Call call)
{
    double start = Now();
    bool ok = call();
    times.push_back(Now() - start);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::printf("usage: NativeHostBench PLUGIN HOST [CALLS] [STARTS]\n");
        return 2;
    }
    int calls = argc > 3 ? _wtoi(argv[3]) : 2000;
    int starts = argc > 4 ? _wtoi(argv[4]) : 15;
    AllowListForRun list;

    LoadedPlugin plugin(argv[1]);
    if (!plugin.Ready())
        return 1;

    std::vector<double> startTimes;
    for (int i = 0; i < starts; ++i) {
        double start = Now();
        RunningHost host(argv[2]);
        if (!host.Started() || !Expect(host.Call(kCountRequest), "\"result\":1"))
            return 1;
        startTimes.push_back(Now() - start);
    }

    // The three kinds of call take turns, so that the machine's other work weighs on each alike;
    // the medians leave most of it out.
    RunningHost host(argv[2]);
    std::vector<double> pluginTimes, countTimes, protocolTimes;
    bool ok = host.Started();
    for (int i = 0; ok && i < calls + kUntimedCalls; ++i) {
        ok = Timed(pluginTimes, [&] { return plugin.CountIsOne(); }) &&
             Timed(countTimes, [&] { return Expect(host.Call(kCountRequest), "\"result\":1"); }) &&
             Timed(protocolTimes, [&] { return Expect(host.Call(kProtocolOnlyRequest), "unknown_method"); });
        if (i + 1 == kUntimedCalls) {
            pluginTimes.clear();
            countTimes.clear();
            protocolTimes.clear();
        }
    }
    if (!ok)
        return 1;
    double pluginCall = Median(pluginTimes), count = Median(countTimes), protocol = Median(protocolTimes);

    // The in-process call runs the same token module code as the host's, so the difference is
    // what the trip through the host adds.
    std::printf("zqGetCount through the plug-in, in-process: %9.1f us a call (median of %d)\n", pluginCall * 1e6,
                calls);
    std::printf("zqGetCount through the running host:        %9.1f us a round trip (median of %d)\n", count * 1e6,
                calls);
    std::printf("  of which the trip through the host:       %9.1f us\n", (count - pluginCall) * 1e6);
    std::printf("a request refused before the token:         %9.1f us a round trip (the protocol alone)\n",
                protocol * 1e6);
    std::printf("ratio, host round trip / plug-in call:      %9.0f x\n", count / pluginCall);
    std::printf("host start to its first answer:             %9.1f ms median, %.1f ms best (%d starts)\n",
                Median(startTimes) * 1e3, *std::min_element(startTimes.begin(), startTimes.end()) * 1e3, starts);
    return 0;
}
