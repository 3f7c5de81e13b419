// A program planted where the installer must not look for its tools (beside it, on PATH): when it
// runs, it appends its own file name to the file that KIT_PLANTED_MARKER names.
#include <windows.h>

#include "PlantedMarker.h"

int wmain()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    AppendPlantedMarker(path);
    return 0;
}
