#include "afx/AfxMessageBox.h"

#include "afx/AfxString.h"

namespace {

// The program's name: its file name without folder and extension.
CString AppName()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString name(path);
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

int SystemMessageBox(const wchar_t* text, UINT type)
{
    return MessageBoxW(GetActiveWindow(), text, AppName(), type);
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
