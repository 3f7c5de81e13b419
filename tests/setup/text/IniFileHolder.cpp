// Another program that holds a file open without sharing it, so that tests see what the INI
// document does when reg.ini is in use elsewhere.
//   IniFileHolder.exe PATH EVENT
// Opens PATH, sets the event "EVENT.ready", and lets the file go when "EVENT.release" is set (or
// after 60 s). Exit code 0 when it held the file, 1 when it could not open it, 2 for bad usage.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const std::wstring events = argv[2];
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, (events + L".ready").c_str());
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, (events + L".release").c_str());
    if (ready == NULL || release == NULL)
        return 2;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    SetEvent(ready);
    WaitForSingleObject(release, 60000);
    CloseHandle(file);
    return 0;
}
