// A stand-in for the browser control: loading it leaves a marker file beside it (its own path
// followed by ".ran"). Planted beside the installer or on PATH, it shows whether the installer
// loaded a control other than the one it installed.
#include <windows.h>

namespace {

void LeaveMarker(HINSTANCE module)
{
    wchar_t path[MAX_PATH + 8] = {};
    DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    lstrcatW(path, L".ran");
    HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker != INVALID_HANDLE_VALUE)
        CloseHandle(marker);
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMarker(instance);
    return TRUE;
}

HRESULT WINAPI DllRegisterServer()
{
    return S_OK;
}

HRESULT WINAPI DllUnregisterServer()
{
    return S_OK;
}

} // extern "C"
