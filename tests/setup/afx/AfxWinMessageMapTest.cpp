// Windows whose messages run through a message map: handlers, the chain to the base class's map,
// the window's own processing for the rest, and exceptions that never leave the window procedure.
#include "afx/AfxWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const UINT kBaseCommand = 0x8101;
const UINT kDerivedCommand = 0x8102;
const UINT kThrowingCommand = 0x8103;

class ProbeWnd : public CWnd {
public:
    std::vector<UINT> handled;
    bool throwOnPaint = false;

protected:
    afx_msg void OnPaint()
    {
        handled.push_back(WM_PAINT);
        if (throwOnPaint)
            throw std::runtime_error("paint failed");
        CPaintDC dc(this);
    }
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam)
    {
        handled.push_back(nID);
        CWnd::OnSysCommand(nID, lParam);
    }
    void OnBaseCommand() { handled.push_back(kBaseCommand); }
    void OnThrowingCommand() { throw std::runtime_error("command failed"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(kBaseCommand, &ProbeWnd::OnBaseCommand)
    ON_COMMAND(kThrowingCommand, &ProbeWnd::OnThrowingCommand)
END_MESSAGE_MAP()

class DerivedWnd : public ProbeWnd {
protected:
    void OnDerivedCommand() { handled.push_back(kDerivedCommand); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, ProbeWnd)
    ON_COMMAND(kDerivedCommand, &DerivedWnd::OnDerivedCommand)
END_MESSAGE_MAP()

// A plain top-level window of the system's default processing, hooked by `wnd`.
HWND CreateHooked(CWnd& wnd)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"AfxWinProbe";
    RegisterClassW(&wc);
    HWND hWnd = CreateWindowExW(0, L"AfxWinProbe", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(wnd.SubclassWindow(hWnd));
    return hWnd;
}

} // namespace

TEST(AfxMessageMap, HandlersOfTheClassAndItsBaseAndTheWindowsOwnProcessing)
{
    DerivedWnd wnd;
    HWND hWnd = CreateHooked(wnd);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    SendMessageW(hWnd, WM_COMMAND, kDerivedCommand, 0);
    SendMessageW(hWnd, WM_COMMAND, kBaseCommand, 0);
    // A control's notification other than a click is no command.
    SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(kBaseCommand, EN_CHANGE), reinterpret_cast<LPARAM>(hWnd));
    EXPECT_EQ(std::vector<UINT>({kDerivedCommand, kBaseCommand}), wnd.handled);
    // Not in the map: the window's own procedure sets the text.
    SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\u6807\u9898"));
    wchar_t text[16] = {};
    GetWindowTextW(hWnd, text, 16);
    EXPECT_STREQ(L"\u6807\u9898", text);
    DestroyWindow(hWnd);
}

TEST(AfxMessageMap, DefaultGivesTheMessageBeingHandledToTheWindow)
{
    ProbeWnd wnd;
    HWND hWnd = CreateHooked(wnd);
    ShowWindow(hWnd, SW_SHOW);
    // SC_MINIMIZE reaches the handler, whose Default lets the window minimise.
    SendMessageW(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(std::vector<UINT>{SC_MINIMIZE}, wnd.handled);
    EXPECT_TRUE(wnd.IsIconic());
    DestroyWindow(hWnd);
}

TEST(AfxMessageMap, NoExceptionLeavesTheWindowProcedure)
{
    ProbeWnd wnd;
    HWND hWnd = CreateHooked(wnd);
    EXPECT_EQ(0, SendMessageW(hWnd, WM_COMMAND, kThrowingCommand, 0));
    wnd.throwOnPaint = true;
    ShowWindow(hWnd, SW_SHOW);
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
    // The failed paint was not left pending: it does not come back.
    EXPECT_FALSE(GetUpdateRect(hWnd, nullptr, FALSE));
    EXPECT_EQ(1, std::count(wnd.handled.begin(), wnd.handled.end(), WM_PAINT));
    // The window still works.
    SendMessageW(hWnd, WM_COMMAND, kBaseCommand, 0);
    EXPECT_EQ(kBaseCommand, wnd.handled.back());
    DestroyWindow(hWnd);
}

TEST(AfxMessageMap, TheLastMessageDetachesTheWindow)
{
    ProbeWnd wnd;
    HWND hWnd = CreateHooked(wnd);
    EXPECT_FALSE(ProbeWnd().SubclassWindow(hWnd));
    DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(AfxMenu, AppendsToAWindowsSystemMenu)
{
    ProbeWnd wnd;
    HWND hWnd = CreateHooked(wnd);
    CMenu* menu = wnd.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, menu);
    const int before = GetMenuItemCount(menu->m_hMenu);
    EXPECT_TRUE(menu->AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(menu->AppendMenu(MF_STRING, 0x0010, L"\u5173\u4e8e"));
    HMENU system = GetSystemMenu(hWnd, FALSE);
    EXPECT_EQ(before + 2, GetMenuItemCount(system));
    wchar_t text[16] = {};
    GetMenuStringW(system, 0x0010, text, 16, MF_BYCOMMAND);
    EXPECT_STREQ(L"\u5173\u4e8e", text);
    DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, ProbeWnd().GetSystemMenu(FALSE));
}
