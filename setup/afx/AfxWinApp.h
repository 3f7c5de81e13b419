// CWinApp: the one application object of a program. Its constructor makes it the object that
// AfxGetApp returns; AfxWinMain (called by the program's entry point) runs its InitInstance and,
// only when that returns TRUE, its message loop. It also keeps the counted wait cursor.
#pragma once

#include "afx/AfxCmdTarget.h"
#include "afx/AfxString.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // Without a name the application is named by its AFX_IDS_APP_TITLE string, or else by its
    // module's file name without the extension.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The message loop, until WM_QUIT; its result is the program's exit code.
    virtual int Run();
    virtual int ExitInstance();

    // The wait cursor is shown from the first Begin until the matching last End; each End
    // undoes one Begin, and an End without a Begin changes nothing.
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    // nCode 1 begins, -1 ends, 0 shows the wait cursor again while waiting.
    virtual void DoWaitCursor(int nCode);

    // The help command's handler; the installer ships no help file, so there is nothing to show.
    afx_msg void OnHelp();

    // Three-dimensional controls are the system's own look now; kept for the usual start-up code.
    BOOL Enable3dControls() { return TRUE; }

    HINSTANCE m_hInstance;
    LPCTSTR m_pszAppName;
    CWnd* m_pMainWnd = nullptr;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
    MSG m_msgCur = {};

private:
    CString m_strAppName;
};

// Shows the application's wait cursor for the lifetime of the object, also when an exception ends
// that lifetime early.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application's name (its message boxes' title); the module's name when there is no application.
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module that holds the resource: the program keeps all its resources in its own module.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// Hosting ActiveX controls in dialogs needs no preparation here; kept for the usual start-up code.
class COccManager;
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);

// The body of the program's entry point: runs the application object.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
