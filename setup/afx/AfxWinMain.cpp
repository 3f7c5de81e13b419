#include "afx/AfxWinApp.h"

// The installer takes no command line and shows its dialog as the template says.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR, int)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    try {
        return app->InitInstance() ? app->Run() : app->ExitInstance();
    } catch (...) {
        // Nothing may leave the entry point: the program ends with a failure code instead.
        return -1;
    }
}
