// setup.exe's entry point: it runs the application object (theApp).
#include "afx/AfxWinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
