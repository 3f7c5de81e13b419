// The system's message box as the installer shows it from a handler of its main dialog: which
// window owns the box and which windows take no input while it is up, read from inside the box's
// own modal loop, in the situations a user can bring about (another program clicked meanwhile, a
// popup of the dialog open).
#include "AfxWinTestResource.h"
#include "afx/AfxMessageBox.h"
#include "afx/AfxWin.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kMessageBoxTextId = 0xFFFF;

// Reads every message box this thread shows, from a thread timer that the box's own modal loop
// runs, and then answers it with OK.
class BoxReader {
public:
    struct Seen {
        HWND owner;
        std::wstring text;
        std::wstring caption;
        std::vector<bool> enabled; // of the watched windows, while the box was up
    };

    explicit BoxReader(std::vector<HWND> watched) : m_watched(std::move(watched))
    {
        Active() = this;
        m_timer = SetTimer(nullptr, 0, 10, OnTimer);
    }
    ~BoxReader()
    {
        KillTimer(nullptr, m_timer);
        Active() = nullptr;
    }
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;

    std::vector<Seen> seen;

private:
    static BoxReader*& Active()
    {
        static BoxReader* active = nullptr;
        return active;
    }

    static std::wstring Text(HWND hwnd)
    {
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        return text;
    }

    static BOOL CALLBACK ReadBox(HWND hwnd, LPARAM param)
    {
        BoxReader* self = reinterpret_cast<BoxReader*>(param);
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        if (!IsWindowVisible(hwnd) || std::wstring(name) != L"#32770" || !GetDlgItem(hwnd, kMessageBoxTextId) ||
            !self->m_answered.insert(hwnd).second)
            return TRUE;
        Seen box = {GetWindow(hwnd, GW_OWNER), Text(GetDlgItem(hwnd, kMessageBoxTextId)), Text(hwnd), {}};
        for (HWND watched : self->m_watched)
            box.enabled.push_back(IsWindowEnabled(watched) != FALSE);
        self->seen.push_back(box);
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    static VOID CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (Active())
            EnumThreadWindows(GetCurrentThreadId(), ReadBox, reinterpret_cast<LPARAM>(Active()));
    }

    std::vector<HWND> m_watched;
    std::set<HWND> m_answered;
    UINT_PTR m_timer;
};

// A dialog that presses its own OK once it shows, as the user starts the install; `onOk` runs in
// the OK handler, where the installer shows its boxes.
class OkDlg : public CDialog {
public:
    explicit OkDlg(std::function<void(OkDlg&)> onOk) : CDialog(IDD_PROBE), m_onOk(std::move(onOk)) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

protected:
    void OnOK() override
    {
        m_onOk(*this);
        CDialog::OnOK();
    }

private:
    std::function<void(OkDlg&)> m_onOk;
};

// Runs this thread's messages until `done` holds or a second has gone.
bool PumpUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 100 && !done(); ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    return done();
}

// Another program's window that takes the foreground, as when the user clicks another program
// while the install runs: the installer's thread then has no active window.
class ForeignWindow {
public:
    ForeignWindow() : m_ready(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_thread([this] { Run(); })
    {
        WaitForSingleObject(m_ready, 10000);
    }
    ~ForeignWindow()
    {
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
        CloseHandle(m_ready);
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

private:
    void Run()
    {
        m_threadId = GetCurrentThreadId();
        HWND window = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 300,
                                      200, 100, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(window);
        SetEvent(m_ready);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(window);
    }

    HANDLE m_ready;
    DWORD m_threadId = 0;
    std::thread m_thread;
};

const wchar_t kText[] = L"\u6587\u4ef6\u5df2\u635f\u574f!\t";

} // namespace

TEST(AfxMessageBoxOwner, TheMainDialogOwnsTheBoxAndTakesNoInputUnderIt)
{
    // Whether the dialog was still the active window or the user had clicked another program
    // before the box: the box is the dialog's either way.
    for (bool deactivated : {false, true}) {
        CWinApp app(L"probe");
        HWND dialog = nullptr;
        std::vector<BoxReader::Seen> seen;
        bool enabledAfter = false;
        OkDlg main([&](OkDlg& d) {
            dialog = d.m_hWnd;
            std::unique_ptr<ForeignWindow> other;
            if (deactivated) {
                other.reset(new ForeignWindow);
                ASSERT_TRUE(PumpUntil([] { return GetActiveWindow() == nullptr; }));
            }
            BoxReader reader({dialog});
            EXPECT_EQ(IDOK, AfxMessageBox(kText, MB_OK));
            seen = reader.seen;
            enabledAfter = IsWindowEnabled(dialog) != FALSE;
        });
        app.m_pMainWnd = &main;
        EXPECT_EQ(IDOK, main.DoModal());
        ASSERT_EQ(1u, seen.size()) << deactivated;
        EXPECT_EQ(dialog, seen[0].owner) << deactivated;
        EXPECT_EQ(std::vector<bool>{false}, seen[0].enabled) << deactivated;
        EXPECT_EQ(kText, seen[0].text);
        EXPECT_EQ(L"probe", seen[0].caption);
        EXPECT_TRUE(enabledAfter) << deactivated;
    }
}

TEST(AfxMessageBoxOwner, APopupOfTheDialogOwnsTheBoxAndTheDialogIsDisabledToo)
{
    CWinApp app(L"probe");
    HWND dialog = nullptr, popup = nullptr;
    std::vector<BoxReader::Seen> seen;
    bool enabledAfter = false;
    OkDlg main([&](OkDlg& d) {
        dialog = d.m_hWnd;
        popup = CreateWindowExW(0, L"STATIC", L"popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 50, dialog,
                                nullptr, nullptr, nullptr);
        SetActiveWindow(popup);
        {
            BoxReader reader({dialog, popup});
            AfxMessageBox(kText, MB_OK);
            seen = reader.seen;
        }
        enabledAfter = IsWindowEnabled(dialog) && IsWindowEnabled(popup);
        DestroyWindow(popup);
    });
    app.m_pMainWnd = &main;
    main.DoModal();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(popup, seen[0].owner);
    EXPECT_EQ(std::vector<bool>({false, false}), seen[0].enabled);
    EXPECT_TRUE(enabledAfter);
}

TEST(AfxMessageBoxOwner, ADialogDisabledBeforeTheBoxStaysDisabled)
{
    // A box from a modal dialog above the main one (the About box): the modal dialog owns it, and
    // the main dialog, disabled by the modal one, is not enabled when the box goes.
    CWinApp app(L"probe");
    HWND dialog = nullptr, inner = nullptr;
    std::vector<BoxReader::Seen> seen;
    bool enabledAfter = true;
    OkDlg main([&](OkDlg& d) {
        dialog = d.m_hWnd;
        OkDlg about([&](OkDlg& a) {
            inner = a.m_hWnd;
            BoxReader reader({dialog, inner});
            AfxMessageBox(kText, MB_OK);
            seen = reader.seen;
            enabledAfter = IsWindowEnabled(dialog) != FALSE;
        });
        about.DoModal();
    });
    app.m_pMainWnd = &main;
    main.DoModal();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(inner, seen[0].owner);
    EXPECT_EQ(std::vector<bool>({false, false}), seen[0].enabled);
    EXPECT_FALSE(enabledAfter);
}

TEST(AfxMessageBoxOwner, WithoutAnyWindowTheBoxBelongsToNone)
{
    CWinApp app(L"probe");
    BoxReader reader({});
    EXPECT_EQ(IDOK, AfxMessageBox(kText, MB_OK));
    ASSERT_EQ(1u, reader.seen.size());
    EXPECT_EQ(nullptr, reader.seen[0].owner);
}
