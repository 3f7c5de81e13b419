// CSetupApp: the installer's application object. It refuses Windows versions before XP, shows the
// main dialog once and then ends the program.
#pragma once

#include "afx/AfxWinApp.h"

class CSetupApp : public CWinApp {
public:
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CSetupApp theApp;
