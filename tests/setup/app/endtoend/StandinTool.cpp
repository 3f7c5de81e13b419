// A stand-in for the package's command-line tools: wherever it runs it leaves a marker file beside
// itself (its own path followed by ".ran", to which each run adds its command line and CR LF, in
// UTF-16LE) and fails with exit code 1.
// Planted where the installer must not look, it shows whether the installer ran it; packed in
// place of a real tool, it is a tool that fails.
#include <windows.h>

int wmain()
{
    wchar_t path[MAX_PATH + 8] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    lstrcatW(path, L".ran");
    HANDLE marker = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (marker == INVALID_HANDLE_VALUE)
        return 3;
    const wchar_t* lines[] = {GetCommandLineW(), L"\r\n"};
    for (const wchar_t* line : lines) {
        DWORD written = 0;
        WriteFile(marker, line, lstrlenW(line) * sizeof(wchar_t), &written, nullptr);
    }
    CloseHandle(marker);
    return 1;
}
