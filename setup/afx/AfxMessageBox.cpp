#include "afx/AfxMessageBox.h"

#include "afx/AfxWinApp.h"
#include "afx/AfxWnd.h"

namespace {

// Where a box looks for its owner: the main window, or else the window active on this thread (a
// program without a main window). The active window alone will not do: once the user has clicked
// another program it is null, and an unowned box leaves the dialog behind it open to clicks.
HWND OwnerSearchStart()
{
    CWnd* main = AfxGetMainWnd();
    HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
    return hwnd && ::IsWindow(hwnd) ? hwnd : ::GetActiveWindow();
}

// The windows a box needs: its owner and the top-level window to keep disabled while it is up.
struct BoxOwner {
    HWND owner = nullptr;
    HWND topLevel = nullptr;
};

BoxOwner FindBoxOwner()
{
    BoxOwner found;
    HWND window = OwnerSearchStart();
    // A child window cannot own a popup: its first ancestor that is no child stands in for it.
    while (window && (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = ::GetParent(window);
    if (!window)
        return found;
    // A popup of that window that the user last worked in (an About box, say) stays above the box.
    found.owner = ::GetLastActivePopup(window);
    found.topLevel = ::GetAncestor(window, GA_ROOTOWNER);
    return found;
}

int SystemMessageBox(const wchar_t* text, UINT type)
{
    const BoxOwner box = FindBoxOwner();
    // The box disables its owner itself; a top-level window above the owner is disabled here, and
    // enabled again only if it was enabled before.
    const bool disable = box.topLevel && box.topLevel != box.owner && ::IsWindowEnabled(box.topLevel);
    if (disable)
        ::EnableWindow(box.topLevel, FALSE);
    const int answer = ::MessageBoxW(box.owner, text, AfxGetAppName(), type);
    if (disable)
        ::EnableWindow(box.topLevel, TRUE);
    return answer;
}

AfxMessageBoxPresenter g_presenter = SystemMessageBox;

} // namespace

int AfxMessageBox(const wchar_t* text, UINT type, UINT)
{
    return g_presenter(text ? text : L"", type);
}

AfxMessageBoxPresenter AfxSetMessageBoxPresenter(AfxMessageBoxPresenter presenter)
{
    AfxMessageBoxPresenter previous = g_presenter;
    g_presenter = presenter ? presenter : SystemMessageBox;
    return previous;
}
