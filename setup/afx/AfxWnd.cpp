/*
 * Maps each attached window handle to its object in one table, and replaces the window procedure
 * with AfxWndProc, which finds the object and calls Dispatch. Dispatch records the current message
 * for Default and catches any exception from WindowProc. After WM_NCDESTROY it unhooks the window
 * and calls PostNcDestroy. WindowProc tries the message map through OnWndMsg and otherwise calls
 * the procedure that was replaced.
 */
#include "afx/AfxWnd.h"

#include "afx/AfxWinApp.h"

#include <map>

namespace {

// The windows attached to objects; everything runs on the one user-interface thread.
std::map<HWND, CWnd*>& PermanentMap()
{
    static std::map<HWND, CWnd*> map;
    return map;
}

// A destroyed window no longer serves as the application's main window.
void ForgetMainWindow(CWnd* wnd)
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == wnd)
        app->m_pMainWnd = nullptr;
}

} // namespace

CWnd::~CWnd()
{
    // Releases the system menu handle from m_menuSystem, since that menu belongs to the window.
    m_menuSystem.Detach();
    if (m_hWnd)
        UnsubclassWindow();
    ForgetMainWindow(this);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto found = PermanentMap().find(hWnd);
    return found == PermanentMap().end() ? nullptr : found->second;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd || !::IsWindow(hWnd) || FromHandlePermanent(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    // The table entry is made before the procedure swap, so AfxWndProc finds the object from the
    // first message on.
    PermanentMap()[hWnd] = this;
    // SetWindowLongPtrW returns the procedure it replaces; it is kept for DefWindowProc and for
    // UnsubclassWindow to put back.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (m_pfnSuper)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    PermanentMap().erase(hWnd);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    ::SetDlgItemTextW(m_hWnd, nID, lpszString);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert)
{
    // Each call drops the previous handle, so the object holds only the menu just returned.
    m_menuSystem.Detach();
    HMENU hMenu = ::GetSystemMenu(m_hWnd, bRevert);
    return m_menuSystem.Attach(hMenu) ? &m_menuSystem : nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A command goes to OnCommand, and the result reported to the system is 0 whether or not a
    // handler took it.
    if (message == WM_COMMAND) {
        *pResult = 0;
        return OnCommand(wParam, lParam);
    }
    // Window-message entries carry 0 as their id, as the ON_WM_ macros show.
    const AfxMessageEntry* entry = FindMessageEntry(message, 0);
    if (!entry)
        return FALSE;
    *pResult = entry->call(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control's notification other than a click is not a command.
    if (lParam && HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    // A click of button 1 arrives with BN_CLICKED in the high word and 1 in the low word, and
    // becomes OnCmdMsg(1); a menu or accelerator command has lParam 0.
    return OnCmdMsg(LOWORD(wParam));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_msgCurrent.message, m_msgCurrent.wParam, m_msgCurrent.lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hWnd);
    // A handle with no object, such as one already unhooked, gets only the system's default
    // processing.
    if (!wnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return wnd->Dispatch(message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Saving the outer message lets a message sent during another's handling restore it
    // afterwards, so Default in the outer handler still repeats its own message.
    const MSG outer = m_msgCurrent;
    m_msgCurrent = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try {
        result = WindowProc(message, wParam, lParam);
    } catch (...) {
        result = RecoverFromException(message);
    }
    m_msgCurrent = outer;
    // Detaching only after the handler has run lets it still reach the replaced procedure through
    // Default.
    if (message == WM_NCDESTROY)
        DetachAfterLastMessage();
    return result;
}

void CWnd::DetachAfterLastMessage()
{
    UnsubclassWindow();
    ForgetMainWindow(this);
    try {
        PostNcDestroy();
    } catch (...) {
        // Nothing is left to clean up for a window that no longer exists.
    }
}

LRESULT CWnd::RecoverFromException(UINT message)
{
    // The handler gave up half-way: the message counts as handled, and a paint that did not end
    // must not come back for ever.
    if (message == WM_PAINT)
        ::ValidateRect(m_hWnd, nullptr);
    return 0;
}
