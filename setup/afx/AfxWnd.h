// CWnd: a window handle whose messages run through the object's message map. A window is hooked
// (subclassed) when it is attached; what the map does not handle goes to the window's own
// procedure (Default). No C++ exception leaves the window procedure.
#pragma once

#include "afx/AfxCmdTarget.h"
#include "afx/AfxMenu.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to `hWnd`, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Attaches the window and routes its messages through this object; FALSE when either is taken.
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    // The window's system menu (a copy it may change), or null; the object belongs to this window.
    CMenu* GetSystemMenu(BOOL bRevert);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL IsIconic() const;
    void GetClientRect(LPRECT lpRect) const;

    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the map; FALSE when the map has no handler for it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's own processing of the message being handled.
    LRESULT Default();
    // Called after the window's last message (WM_NCDESTROY), once it is detached.
    virtual void PostNcDestroy();

    afx_msg void OnPaint();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();

private:
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT RecoverFromException(UINT message);
    // After WM_NCDESTROY: the window is gone, the object stays.
    void DetachAfterLastMessage();

    WNDPROC m_pfnSuper = nullptr;
    MSG m_msgCurrent = {};
    CMenu m_menuSystem;
};

// Handlers of window messages for a message map.
#define ON_WM_PAINT()                                                          \
    {WM_PAINT, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {           \
         static_cast<ThisClass*>(target)->OnPaint();                           \
         return 0;                                                             \
     }},

#define ON_WM_SYSCOMMAND()                                                            \
    {WM_SYSCOMMAND, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         static_cast<ThisClass*>(target)->OnSysCommand(static_cast<UINT>(wParam), lParam); \
         return 0;                                                                    \
     }},

#define ON_WM_QUERYDRAGICON()                                                          \
    {WM_QUERYDRAGICON, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {           \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(target)->OnQueryDragIcon()); \
     }},

#define ON_WM_HELPINFO()                                                        \
    {WM_HELP, 0, [](CCmdTarget* target, WPARAM, LPARAM lParam) -> LRESULT {      \
         return static_cast<ThisClass*>(target)->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)); \
     }},
