// Holds a file open without sharing until told to let go or until a time runs out, so that tests
// see another process keep the installer from deleting or replacing it.
//   sys_file_holder PATH READY_EVENT RELEASE_EVENT MAX_HOLD_MS
// READY_EVENT is set once the file is held. Exit code 0, or 2 when the file can't be opened.
#include <windows.h>

#include <cwchar>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5)
        return 1;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (ready)
        SetEvent(ready);
    DWORD holdMs = static_cast<DWORD>(wcstoul(argv[4], nullptr, 10));
    if (release)
        WaitForSingleObject(release, holdMs);
    else
        Sleep(holdMs);
    CloseHandle(file);
    return 0;
}
