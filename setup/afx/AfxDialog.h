// CDialog: a modal dialog made from a dialog template in the program's resources. OK and Cancel
// end it with IDOK and IDCANCEL; commands its own map does not handle go on to the application.
#pragma once

#include "afx/AfxWnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Shows the dialog and returns when it ends: the value given to EndDialog, or −1 when the
    // dialog could not be made (no such template).
    virtual INT_PTR DoModal();
    // Called once the dialog and its controls exist, before it is shown; TRUE leaves the focus
    // to the system.
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);

    BOOL OnCmdMsg(UINT nID) override;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    // F1: the help command, when someone handles it.
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL InitDialogSafely(HWND hWnd);
    HWND GetOwnerForModal() const;
};
