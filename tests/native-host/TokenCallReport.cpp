// Test build of the host only: at its end it prints on stderr every call the substitute token
// module received and the process's peak working set, so that a test sees from outside whether
// the token was touched and how much memory a request took.
#include <windows.h>
#include <psapi.h>

#include <string>

typedef int (*SubstituteRecordFunc)(char* buffer, int size);

namespace {

std::string TokenCalls()
{
    HMODULE module = GetModuleHandleW(L"OMRAEnterprise.dll");
    auto record = module ? reinterpret_cast<SubstituteRecordFunc>(
                               reinterpret_cast<void*>(GetProcAddress(module, "SubstituteRecord")))
                         : nullptr;
    if (!record)
        return std::string();
    std::string calls(record(nullptr, 0) + 1, '\0');
    record(&calls[0], static_cast<int>(calls.size()));
    return calls.c_str();
}

} // namespace

void ReportTokenCalls()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::string text = "token calls:\n" + TokenCalls() + "end of token calls\npeak working set KiB " +
                       std::to_string(counters.PeakWorkingSetSize / 1024) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
