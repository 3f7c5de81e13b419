// A component with the self-registration entry points that the build switches on: each call is
// appended as a line to the file that the environment variable SYS_SELFREG_LOG names.
//   SYS_HAS_UNREGISTER, SYS_HAS_REGISTER  which entry points exist
//   SYS_REGISTER_RESULT                   what DllRegisterServer reports
//   SYS_USES_HELPER                       the calls go through a function of sys_selfreg_helper.dll
#include <windows.h>

#include <string>

#ifdef SYS_USES_HELPER
extern "C" __declspec(dllimport) const char* SysHelperTag();
#else
static const char* SysHelperTag()
{
    return "";
}
#endif

namespace {

void Record(const char* call)
{
    wchar_t log[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"SYS_SELFREG_LOG", log, MAX_PATH))
        return;
    HANDLE file = CreateFileW(log, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    std::string line = std::string(call) + SysHelperTag() + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

#ifdef SYS_HAS_UNREGISTER
extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer()
{
    Record("unregister");
    return S_OK;
}
#endif

#ifdef SYS_HAS_REGISTER
extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    Record("register");
    return SYS_REGISTER_RESULT;
}
#endif
