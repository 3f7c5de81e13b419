// The DLL that a test component depends on; it lies only in that component's own folder. A second
// build with another SYS_HELPER_TAG stands in as a same-named DLL planted elsewhere.
#include <windows.h>

extern "C" __declspec(dllexport) const char* SysHelperTag()
{
    return SYS_HELPER_TAG;
}
