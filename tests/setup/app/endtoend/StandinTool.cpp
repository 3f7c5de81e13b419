// A stand-in for the package's command-line tools: wherever it runs it leaves a marker file beside
// itself (its own path followed by ".ran", to which each run adds its command line and CR LF, in
// UTF-16LE) and fails with exit code 1.
// Planted where the installer must not look, it shows whether the installer ran it; packed in
// place of a real tool, it is a tool that fails. Built with STANDIN_WRITES_GARBAGE, it also writes
// a line of text into the file its last argument names, as a tool that leaves a broken output.
#include <windows.h>

#include <shellapi.h>

namespace {

bool AppendTo(const wchar_t* path, DWORD disposition, const wchar_t* const* lines, int count)
{
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    for (int i = 0; i < count; ++i) {
        DWORD written = 0;
        WriteFile(file, lines[i], lstrlenW(lines[i]) * sizeof(wchar_t), &written, nullptr);
    }
    CloseHandle(file);
    return true;
}

#ifdef STANDIN_WRITES_GARBAGE
bool WriteGarbageOutput()
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    const wchar_t* const garbage[] = {L"This is not a zip archive.\r\n"};
    bool written = args && count > 1 && AppendTo(args[count - 1], CREATE_ALWAYS, garbage, 1);
    LocalFree(args);
    return written;
}
#endif

} // namespace

int wmain()
{
    wchar_t path[MAX_PATH + 8] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    lstrcatW(path, L".ran");
    const wchar_t* const lines[] = {GetCommandLineW(), L"\r\n"};
    if (!AppendTo(path, OPEN_ALWAYS, lines, 2))
        return 3;
#ifdef STANDIN_WRITES_GARBAGE
    if (!WriteGarbageOutput())
        return 4;
#endif
    return 1;
}
