/*
 * Keeps the application object in a file-local pointer that the Afx accessors read, falling back
 * to the module's own handle and file name when no object exists. Run pumps messages, letting the
 * main window take dialog keys first, and returns what ExitInstance makes of the WM_QUIT code. The
 * wait cursor is a counter: the first Begin saves the cursor it replaces, and the last End
 * restores it.
 */
#include "afx/AfxWinApp.h"

#include "afx/AfxWnd.h"

namespace {

CWinApp* g_pApp = nullptr;

CString ModuleBaseName(HINSTANCE module)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(module, path, MAX_PATH);
    CString name(path);
    // For C:\dir\setup.exe the part after the last backslash is setup.exe, and the dot at index 5
    // leaves setup; a dot at index 0 keeps the whole name.
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

CString DefaultAppName(HINSTANCE module)
{
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE))
        return title;
    return ModuleBaseName(module);
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_hInstance(::GetModuleHandleW(nullptr))
{
    m_strAppName = lpszAppName ? CString(lpszAppName) : DefaultAppName(m_hInstance);
    // Points into m_strAppName, so the pointer stays valid for as long as the object lives.
    m_pszAppName = m_strAppName;
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    while (::GetMessageW(&m_msgCur, nullptr, 0, 0) > 0) {
        HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
        if (main && ::IsDialogMessageW(main, &m_msgCur))
            continue;
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    // After the message loop: the code that WM_QUIT carried; without a loop: 0.
    return static_cast<int>(m_msgCur.wParam);
}

void CWinApp::DoWaitCursor(int nCode)
{
    const int before = m_nWaitCursorCount;
    // The count never drops below 0. From 0, Begin gives 1 and saves the old cursor; a second
    // Begin gives 2 and keeps that saved cursor; two Ends bring it back to 0 and restore it; a
    // further End stays at 0 and changes nothing.
    m_nWaitCursorCount = before + nCode > 0 ? before + nCode : 0;
    if (m_nWaitCursorCount > 0) {
        HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        if (before == 0)
            m_hcurWaitCursorRestore = previous;
    } else if (before > 0) {
        ::SetCursor(m_hcurWaitCursorRestore);
    }
}

void CWinApp::OnHelp() {}

CWaitCursor::CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName()
{
    if (g_pApp)
        return g_pApp->m_pszAppName;
    static CString moduleName;
    moduleName = ModuleBaseName(nullptr);
    return moduleName;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp ? g_pApp->m_hInstance : ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR)
{
    return AfxGetResourceHandle();
}

void AfxEnableControlContainer(COccManager*) {}
