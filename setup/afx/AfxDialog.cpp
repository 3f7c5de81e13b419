#include "afx/AfxDialog.h"

#include "afx/AfxWinApp.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    return ::DialogBoxParamW(module, m_lpszTemplateName, GetOwnerForModal(), &CDialog::AfxDlgProc,
                             reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnCmdMsg(UINT nID)
{
    if (CWnd::OnCmdMsg(nID))
        return TRUE;
    // Only application commands (not control ids, not system commands) go on to the application.
    CWinApp* app = AfxGetApp();
    return nID >= 0x8000 && nID < 0xF000 && app && app->OnCmdMsg(nID);
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnHelpInfo(HELPINFO*)
{
    if (OnCmdMsg(ID_HELP))
        return TRUE;
    return static_cast<BOOL>(Default());
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // Every later message reaches the object through its hooked window procedure; the dialog
    // manager's own processing comes here only to be told "not handled".
    if (message != WM_INITDIALOG)
        return FALSE;
    return reinterpret_cast<CDialog*>(lParam)->InitDialogSafely(hWnd);
}

BOOL CDialog::InitDialogSafely(HWND hWnd)
{
    try {
        if (SubclassWindow(hWnd))
            return OnInitDialog();
    } catch (...) {
        // A dialog that could not finish its set-up is not shown: DoModal reports −1.
    }
    ::EndDialog(hWnd, -1);
    return TRUE;
}

HWND CDialog::GetOwnerForModal() const
{
    if (m_pParentWnd)
        return m_pParentWnd->GetSafeHwnd();
    // Without a parent the dialog belongs to the main window (the About box to the main dialog),
    // or else to the window that is active when it opens.
    CWnd* main = AfxGetMainWnd();
    if (main && main != this && main->GetSafeHwnd())
        return main->GetSafeHwnd();
    return ::GetActiveWindow();
}
