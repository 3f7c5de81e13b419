// A child process that reports how it was started: its current folder, its own path and the show
// settings it received, one per line (UTF-16LE) in OUT_FILE, which appears whole. With GATE_EVENT it waits (at most 30 s) for that event first.
//   sys_child_probe OUT_FILE EXIT_CODE [GATE_EVENT]
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::wstring CurrentFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring ShowSettings()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return std::to_wstring(startup.dwFlags & STARTF_USESHOWWINDOW) + L"," + std::to_wstring(startup.wShowWindow);
}

void WriteWhole(const std::wstring& path, const std::wstring& text)
{
    std::wstring partial = path + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 100;
    if (argc > 3) {
        HANDLE gate = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
        if (gate)
            WaitForSingleObject(gate, 30000);
    }
    std::wstring report = CurrentFolder() + L"\n" + OwnPath() + L"\n" + ShowSettings() + L"\n";
    WriteWhole(argv[1], report);
    return _wtoi(argv[2]);
}
