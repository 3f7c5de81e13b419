// CAboutDlg: the About box, opened from the main dialog's system menu.
#pragma once

#include "afx/AfxDialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
