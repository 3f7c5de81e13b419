// CMenu: a menu handle with MFC's names. An attached menu is destroyed with the object; detach a
// menu that belongs to someone else (a window's system menu) before that.
#pragma once

#include <windows.h>

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);

    HMENU m_hMenu = nullptr;
};
