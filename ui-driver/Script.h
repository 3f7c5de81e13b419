// The driver's script: one command per command-line argument, run in order (see main.cpp for the
// list). The first command that meets an unexpected state (a timeout, a message box or the end of
// the program where something else was awaited) fails the script; the program is then killed.
#pragma once

#include "ChildProcess.h"
#include "UserInput.h"
#include "Watch.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class Script {
public:
    Script() = default;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    ~Script();

    // Runs one command; FALSE (after a "fail" line) on an unexpected state. `usage` is set for a
    // command the driver does not know.
    bool Run(const std::wstring& command, bool& usage);

    // Kills the program if it still runs; FALSE if it had to.
    bool Finish();

    // Kills the program after a failed command.
    void Abort() { m_child.Kill(); }

private:
    bool Start(const std::wstring& program);
    bool SetTimeout(const std::wstring& seconds);
    bool WaitForMainDialog();
    bool OpenAbout(const std::wstring& command);
    bool Press(int id, const char* name, const std::wstring& mode);
    bool Click(const std::wstring& button);
    bool Deactivate();
    bool ReadMessageBox(const std::wstring& mode);
    void ReportOwnership(HWND box);
    bool AnswerMessageBox();
    bool WaitForExit();
    bool Hold(const std::wstring& path);
    bool PrependPath(const std::wstring& folder);
    bool WatchKey(const std::wstring& key);
    bool Pause(const std::wstring& milliseconds);
    bool ReportMemory();
    bool ReportCopies(const std::wstring& hex);

    // Polls until `done` holds. A message box or the program's end meanwhile is unexpected unless
    // allowed; so is running out of time.
    bool WaitFor(const std::string& what, const std::function<bool()>& done, bool messageBoxAllowed);
    // Reports the main dialog the first time it is seen, whatever the script waits for.
    void NoteMainDialog();
    bool WaitUntilClosed(HWND dialog, const std::string& what);
    bool RequireStarted(const char* command);
    bool RequireMainDialog(const char* command);
    bool Fail(const std::string& reason);

    ChildProcess m_child;
    HWND m_main = nullptr;
    HWND m_openBox = nullptr;
    Watch m_watch;
    ForegroundWindow m_foreground;
    DWORD m_timeoutMs = 30000;
    std::vector<HANDLE> m_held;
};
