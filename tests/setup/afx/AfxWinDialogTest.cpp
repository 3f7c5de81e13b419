// Modal dialogs from a template of this program: their start, OK and Cancel, commands that go on to
// the application, and failures that end or spare the dialog.
#include "AfxWinTestResource.h"
#include "afx/AfxWin.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "AppModalCloser.h"

namespace {

const UINT kDialogCommand = 0x8201;

// A dialog whose test code runs from OnInitDialog once the base initialisation is done; it counts
// OK presses and can be told to throw from OnOK.
class ProbeDlg : public CDialog {
public:
    explicit ProbeDlg(std::function<void(ProbeDlg&)> atInit, UINT idTemplate = IDD_PROBE)
        : CDialog(idTemplate), m_atInit(atInit)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // True only when the window exists and the permanent handle map gives back this object.
        initialised = m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this;
        m_atInit(*this);
        return TRUE;
    }

    bool initialised = false;
    int oks = 0;
    bool throwOnOk = false;

protected:
    void OnOK() override
    {
        ++oks;
        // Throws after counting, so the test can see that OK arrived even though the dialog does
        // not end.
        if (throwOnOk)
            throw std::runtime_error("OK failed");
        CDialog::OnOK();
    }

private:
    std::function<void(ProbeDlg&)> m_atInit;
};

// An application that takes the help command and one command of its own.
class ProbeApp : public CWinApp {
public:
    ProbeApp() : CWinApp(L"probe") {}
    std::vector<UINT> commands;

protected:
    void OnProbeHelp() { commands.push_back(ID_HELP); }
    void OnProbeCommand() { commands.push_back(ID_PROBE_COMMAND); }
    void OnControlId() { commands.push_back(IDC_PROBE_TEXT); }

    DECLARE_MESSAGE_MAP()
};

// IDC_PROBE_TEXT is mapped only so that the test can show the application never receives a
// control's id.
BEGIN_MESSAGE_MAP(ProbeApp, CWinApp)
    ON_COMMAND(ID_HELP, &ProbeApp::OnProbeHelp)
    ON_COMMAND(ID_PROBE_COMMAND, &ProbeApp::OnProbeCommand)
    ON_COMMAND(IDC_PROBE_TEXT, &ProbeApp::OnControlId)
END_MESSAGE_MAP()

void Post(ProbeDlg& dlg, WORD command)
{
    // Posted rather than sent, so the command is handled by the modal loop after OnInitDialog
    // returns.
    PostMessageW(dlg.m_hWnd, WM_COMMAND, command, 0);
}

} // namespace

TEST(AfxDialog, OkAndCancelEndTheDialog)
{
    const struct { WORD command; INT_PTR result; } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
    for (const auto& c : cases) {
        ProbeDlg dlg([&](ProbeDlg& d) { Post(d, c.command); });
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_TRUE(dlg.initialised);
        EXPECT_EQ(nullptr, dlg.m_hWnd);
        // Cancel ends the dialog without passing through OnOK, so oks stays 0.
        EXPECT_EQ(c.command == IDOK ? 1 : 0, dlg.oks);
    }
}

TEST(AfxDialog, CloseAndEscapeCancel)
{
    // WM_CLOSE to the dialog and Escape pressed on its OK button both end the dialog with
    // IDCANCEL.
    for (UINT message : {WM_CLOSE, WM_KEYDOWN}) {
        ProbeDlg dlg([&](ProbeDlg& d) {
            if (message == WM_CLOSE)
                PostMessageW(d.m_hWnd, WM_CLOSE, 0, 0);
            else
                PostMessageW(GetDlgItem(d.m_hWnd, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
}

TEST(AfxDialog, AMissingTemplateGivesMinusOne)
{
    // 999 names no template, so DoModal returns -1 and OnInitDialog never runs.
    ProbeDlg dlg([](ProbeDlg&) {}, 999);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.initialised);
}

TEST(AfxDialog, ApplicationCommandsAndHelpGoOnToTheApplication)
{
    ProbeApp app;
    ProbeDlg dlg([&](ProbeDlg& d) {
        HELPINFO f1 = {};
        f1.cbSize = sizeof f1;
        // The WM_HELP is sent during initialisation, giving the first ID_HELP. The posted commands
        // follow in order, and the control id among them is not passed on, which leaves three
        // entries.
        d.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&f1));
        Post(d, ID_PROBE_COMMAND);
        Post(d, ID_HELP);
        // A control's id is the dialog's business only.
        Post(d, IDC_PROBE_TEXT);
        Post(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(std::vector<UINT>({ID_HELP, ID_PROBE_COMMAND, ID_HELP}), app.commands);
}

TEST(AfxDialog, AnExceptionInOkLeavesTheDialogRunning)
{
    ProbeDlg dlg([](ProbeDlg& d) {
        // The exception from the first OK is contained, and the dialog runs on until the posted
        // Cancel, so oks ends at 1.
        d.throwOnOk = true;
        Post(d, IDOK);
        Post(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(1, dlg.oks);
}

TEST(AfxDialog, AnExceptionDuringItsStartEndsTheDialog)
{
    // Throwing after the base initialisation ends DoModal with -1, while initialised is already
    // set.
    ProbeDlg dlg([](ProbeDlg&) { throw std::runtime_error("start failed"); });
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(dlg.initialised);
}

TEST(AfxDialog, ADialogWithoutParentBelongsToTheMainWindow)
{
    ProbeApp app;
    AppModalCloser closer;
    HWND owner = nullptr, outerWnd = nullptr;
    ProbeDlg outer([&](ProbeDlg& d) {
        outerWnd = d.m_hWnd;
        // The closer leaves the outer dialog alone, so the one box it sees and closes is the inner
        // dialog.
        closer.Ignore(d.m_hWnd);
        // The inner dialog has no parent, so its owner, read during its initialisation, must be
        // the main window.
        ProbeDlg inner([&](ProbeDlg& i) { owner = GetWindow(i.m_hWnd, GW_OWNER); });
        inner.DoModal();
        Post(d, IDCANCEL);
    });
    app.m_pMainWnd = &outer;
    outer.DoModal();
    EXPECT_NE(nullptr, owner);
    EXPECT_EQ(outerWnd, owner);
    EXPECT_EQ(1u, closer.Seen().size());
    // A destroyed main window is forgotten.
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}

TEST(AfxDialog, IconsAndPainting)
{
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    HICON big = nullptr, small = nullptr;
    ProbeDlg dlg([&](ProbeDlg& d) {
        d.SetIcon(icon, TRUE);
        d.SetIcon(icon, FALSE);
        // WM_GETICON must return the icon that SetIcon set for each size.
        big = reinterpret_cast<HICON>(d.SendMessage(WM_GETICON, ICON_BIG));
        small = reinterpret_cast<HICON>(d.SendMessage(WM_GETICON, ICON_SMALL));
        CRect rect;
        d.GetClientRect(&rect);
        EXPECT_GT(rect.Width(), 0);
        EXPECT_GT(rect.Height(), 0);
        // The invalidation gives CPaintDC an update region, and ending the paint validates it, so
        // GetUpdateRect then returns FALSE.
        InvalidateRect(d.m_hWnd, nullptr, TRUE);
        {
            CPaintDC dc(&d);
            EXPECT_NE(nullptr, dc.GetSafeHdc());
            EXPECT_TRUE(dc.DrawIcon(0, 0, icon));
        }
        EXPECT_FALSE(GetUpdateRect(d.m_hWnd, nullptr, FALSE));
        d.SetDlgItemText(IDC_PROBE_TEXT, L"\u6587\u5b57");
        // Eight wide characters hold the two-character text and its terminator.
        wchar_t text[8] = {};
        GetDlgItemTextW(d.m_hWnd, IDC_PROBE_TEXT, text, 8);
        EXPECT_STREQ(L"\u6587\u5b57", text);
        Post(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(icon, big);
    EXPECT_EQ(icon, small);
}
