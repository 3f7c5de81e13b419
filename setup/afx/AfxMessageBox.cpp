#include "afx/AfxMessageBox.h"

#include "afx/AfxWinApp.h"

namespace {

int SystemMessageBox(const wchar_t* text, UINT type)
{
    return MessageBoxW(GetActiveWindow(), text, AfxGetAppName(), type);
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
