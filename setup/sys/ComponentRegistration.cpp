#include "sys/Process.h"

#include "sys/LastError.h"

namespace {

typedef HRESULT(STDAPICALLTYPE* SelfRegistration)();

BOOL IsAbsolutePath(LPCTSTR path)
{
    BOOL drive = ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                 path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    BOOL unc = path[0] == L'\\' && path[1] == L'\\';
    return drive || unc;
}

HMODULE LoadComponent(LPCTSTR path)
{
    // Searching the component's own folder first keeps a same-named DLL in setup's folder, the
    // current folder or PATH from standing in for one of its dependencies.
    // That search takes the folder from the path as written, so it must use backslashes only.
    if (IsAbsolutePath(path)) {
        CString full(path);
        full.Replace(L"/", L"\\");
        return LoadLibraryExW(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return LoadLibraryW(path);
}

SelfRegistration EntryPoint(HMODULE module, const char* name)
{
    return reinterpret_cast<SelfRegistration>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

BOOL RegisterComponent(LPCTSTR path)
{
    if (!path)
        path = L"";
    HMODULE module = *path ? LoadComponent(path) : nullptr;
    if (!module) {
        SetLastErrorFormat(L"File %s is not a DLL/OCX file!\t", path);
        return FALSE;
    }
    SelfRegistration unregisterServer = EntryPoint(module, "DllUnregisterServer");
    SelfRegistration registerServer = EntryPoint(module, "DllRegisterServer");
    if (!unregisterServer || !registerServer) {
        SetLastErrorFormat(L"File %s is not a register-able DLL/OCX file, or file has been damaged!\t", path);
        FreeLibrary(module);
        return FALSE;
    }
    unregisterServer();
    registerServer();
    FreeLibrary(module);
    return TRUE;
}
