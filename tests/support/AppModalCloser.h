// Answers the modal windows (dialogs and message boxes: class #32770) that code under test opens on
// this thread, for as long as it lives: each one is recorded when it becomes active and then sent a
// command (IDOK unless told otherwise), which ends it.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct ModalWindow {
    std::wstring title;
    std::wstring className;
    std::wstring message; // a message box's text (its static control 0xFFFF)
    HWND owner;
    std::map<int, std::wstring> items; // the controls' texts by id
};

class AppModalCloser {
public:
    explicit AppModalCloser(WORD command = IDOK)
    {
        Active() = this;
        m_command = command;
        m_hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~AppModalCloser()
    {
        UnhookWindowsHookEx(m_hook);
        Active() = nullptr;
    }
    AppModalCloser(const AppModalCloser&) = delete;
    AppModalCloser& operator=(const AppModalCloser&) = delete;

    const std::vector<ModalWindow>& Seen() const { return m_seen; }
    // Leaves this window alone (the test's own dialog, which it ends itself).
    void Ignore(HWND hWnd) { m_ignored = hWnd; }

private:
    static AppModalCloser*& Active()
    {
        static AppModalCloser* active = nullptr;
        return active;
    }

    static std::wstring Text(HWND hWnd)
    {
        wchar_t text[512] = {};
        if (hWnd)
            GetWindowTextW(hWnd, text, 512);
        return text;
    }

    static BOOL CALLBACK AddItem(HWND child, LPARAM items)
    {
        (*reinterpret_cast<std::map<int, std::wstring>*>(items))[GetDlgCtrlID(child)] = Text(child);
        return TRUE;
    }

    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        AppModalCloser* self = Active();
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        wchar_t className[64] = {};
        if (code == HCBT_ACTIVATE && self && hWnd != self->m_ignored && GetClassNameW(hWnd, className, 64) &&
            std::wstring(className) == L"#32770") {
            ModalWindow seen = {Text(hWnd), className, Text(GetDlgItem(hWnd, 0xFFFF)), GetWindow(hWnd, GW_OWNER), {}};
            EnumChildWindows(hWnd, AddItem, reinterpret_cast<LPARAM>(&seen.items));
            self->m_seen.push_back(seen);
            PostMessageW(hWnd, WM_COMMAND, self->m_command, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK m_hook;
    WORD m_command;
    HWND m_ignored = nullptr;
    std::vector<ModalWindow> m_seen;
};
