/*
 * Owns one menu handle: Attach takes it, Detach gives it back, and the destructor destroys
 * whatever is still attached.
 */
#include "afx/AfxMenu.h"

CMenu::~CMenu()
{
    if (m_hMenu)
        DestroyMenu(m_hMenu);
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Refuses a second handle, which would otherwise be leaked, and refuses a null one.
    if (m_hMenu || !hMenu)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // Clearing the field keeps the destructor from destroying a menu that now belongs to the
    // caller.
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
