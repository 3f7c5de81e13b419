// CPaintDC: the device context of one WM_PAINT, from BeginPaint to EndPaint (its destructor).
#pragma once

#include "afx/AfxDC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
