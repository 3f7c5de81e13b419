// setup.exe's entry point.
#include "app/SetupStart.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return RunSetup(instance);
}
