/*
 * Clicks a control the way a user would, by moving the cursor to its centre and injecting button
 * down and up through SendInput, but only after checking that the window seen at that point
 * belongs to the control's top-level window. ForegroundWindow lazily creates a small visible popup
 * in the screen's bottom-right corner and brings it to the foreground.
 */
#include "UserInput.h"

namespace {

const int kCornerWindowSize = 40;

bool SendButton(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return SendInput(1, &input, sizeof input) == 1;
}

} // namespace

bool ClickWithMouse(HWND control, std::string& reason)
{
    RECT rect = {};
    if (!GetWindowRect(control, &rect)) {
        reason = "the control is gone";
        return false;
    }
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HWND seen = WindowFromPoint(centre);
    // WindowFromPoint usually yields a child window, so the top-level ancestors are compared;
    // another child of the same dialog lying at the centre still passes.
    if (!seen || GetAncestor(seen, GA_ROOT) != GetAncestor(control, GA_ROOT)) {
        reason = "another window covers the control";
        return false;
    }
    if (!SetCursorPos(centre.x, centre.y) || !SendButton(MOUSEEVENTF_LEFTDOWN) || !SendButton(MOUSEEVENTF_LEFTUP)) {
        reason = "the mouse input could not be sent (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

ForegroundWindow::~ForegroundWindow()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

bool ForegroundWindow::Activate()
{
    if (!m_hwnd) {
        const int x = GetSystemMetrics(SM_CXSCREEN) - kCornerWindowSize;
        const int y = GetSystemMetrics(SM_CYSCREEN) - kCornerWindowSize;
        m_hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"ui-driver", WS_POPUP | WS_VISIBLE, x, y,
                                 kCornerWindowSize, kCornerWindowSize, nullptr, nullptr, nullptr, nullptr);
    }
    return m_hwnd && SetForegroundWindow(m_hwnd) && GetForegroundWindow() == m_hwnd;
}

void PumpOwnMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
