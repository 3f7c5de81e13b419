// The application object: how the entry point runs it, its name, its message boxes' title and its
// counted wait cursor.
#include "afx/AfxMessageBox.h"
#include "afx/AfxWin.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "AppModalCloser.h"

namespace {

// An application whose start is scripted: the result of InitInstance, or an exception.
class ScriptedApp : public CWinApp {
public:
    // kEnd makes InitInstance return FALSE, kRunUntilQuit7 posts a quit with code 7 and returns
    // TRUE, and kThrow throws from InitInstance.
    enum Start { kEnd, kRunUntilQuit7, kThrow };
    explicit ScriptedApp(Start start) : m_start(start) {}

    BOOL InitInstance() override
    {
        if (m_start == kThrow)
            throw std::runtime_error("start failed");
        if (m_start == kRunUntilQuit7)
            PostQuitMessage(7);
        return m_start == kRunUntilQuit7;
    }
    int Run() override
    {
        // Records that the message loop was reached, which happens only after a successful start.
        ran = true;
        return CWinApp::Run();
    }

    bool ran = false;

private:
    Start m_start;
};

HCURSOR Wait()
{
    return LoadCursorW(nullptr, IDC_WAIT);
}

} // namespace

TEST(AfxWinMain, RunsTheMessageLoopOnlyAfterASuccessfulStart)
{
    // A failed start gives 0 without Run, the posted quit gives 7 through Run, and the exception
    // gives -1 without Run.
    const struct { ScriptedApp::Start start; int exitCode; bool ran; } cases[] = {
        {ScriptedApp::kEnd, 0, false},
        {ScriptedApp::kRunUntilQuit7, 7, true},
        {ScriptedApp::kThrow, -1, false},
    };
    for (const auto& c : cases) {
        ScriptedApp app(c.start);
        // Constructing the application makes it the current one.
        EXPECT_EQ(&app, AfxGetApp());
        EXPECT_EQ(c.exitCode, AfxWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW));
        EXPECT_EQ(c.ran, app.ran);
    }
    // Once every application is destroyed none is current, and AfxWinMain without one returns -1.
    EXPECT_EQ(nullptr, AfxGetApp());
    EXPECT_EQ(-1, AfxWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW));
}

TEST(CWinApp, ItsNameComesFromItsTitleStringUnlessGiven)
{
    {
        CWinApp app;
        // With no name passed, the name comes from this program's title string; the named
        // application below shows that a given name wins.
        EXPECT_STREQ(L"\u63a2\u9488\u7a0b\u5e8f", app.m_pszAppName);
        EXPECT_STREQ(app.m_pszAppName, AfxGetAppName());
    }
    CWinApp named(L"\u540d\u5b57");
    EXPECT_STREQ(L"\u540d\u5b57", AfxGetAppName());
}

TEST(AfxMessageBox, IsTitledWithTheApplicationsName)
{
    CWinApp app(L"\u5b89\u88c5\u7a0b\u5e8f");
    AppModalCloser closer;
    // AppModalCloser records the box and closes it, so the call returns IDOK; the box is titled
    // with the application's name.
    EXPECT_EQ(IDOK, AfxMessageBox(L"\u6587\u4ef6\u5df2\u635f\u574f!\t", MB_OK));
    ASSERT_EQ(1u, closer.Seen().size());
    EXPECT_EQ(L"\u5b89\u88c5\u7a0b\u5e8f", closer.Seen()[0].title);
    EXPECT_EQ(L"\u6587\u4ef6\u5df2\u635f\u574f!\t", closer.Seen()[0].message);
}

TEST(CWinApp, TheWaitCursorIsCounted)
{
    CWinApp app(L"wait");
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    app.BeginWaitCursor();
    EXPECT_EQ(Wait(), GetCursor());
    app.BeginWaitCursor();
    // Two Begins and one End leave the count at 1, so the wait cursor stays until the matching End
    // restores the arrow.
    app.EndWaitCursor();
    EXPECT_EQ(Wait(), GetCursor());
    EXPECT_EQ(1, app.m_nWaitCursorCount);
    app.EndWaitCursor();
    EXPECT_EQ(arrow, GetCursor());
    EXPECT_EQ(0, app.m_nWaitCursorCount);
    // An End without a Begin changes nothing.
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    SetCursor(cross);
    // An End at count zero keeps the count at zero and leaves the cursor alone.
    app.EndWaitCursor();
    EXPECT_EQ(0, app.m_nWaitCursorCount);
    EXPECT_EQ(cross, GetCursor());
}

TEST(CWaitCursor, EndsAlsoWhenAnExceptionLeavesItsScope)
{
    CWinApp app(L"wait");
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    try {
        // The constructor begins the wait, and the destructor, run while the exception unwinds,
        // ends it.
        CWaitCursor wait;
        EXPECT_EQ(1, app.m_nWaitCursorCount);
        throw std::runtime_error("failed while waiting");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(0, app.m_nWaitCursorCount);
    EXPECT_EQ(arrow, GetCursor());
}

TEST(CWinApp, ControlContainersAndThreeDimensionalControlsNeedNothing)
{
    CWinApp app(L"start");
    AfxEnableControlContainer();
    EXPECT_TRUE(app.Enable3dControls());
    EXPECT_EQ(GetModuleHandleW(nullptr), AfxGetInstanceHandle());
    // Resources are looked up in this module.
    EXPECT_EQ(GetModuleHandleW(nullptr), AfxFindResourceHandle(MAKEINTRESOURCEW(1), RT_DIALOG));
}
