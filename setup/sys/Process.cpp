/*
 * Starts a command line as a hidden, high-priority child process and, if asked, blocks until that
 * child ends.
 */
#include "sys/Process.h"

#include <vector>

namespace {

STARTUPINFOW HiddenStartup()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    return startup;
}

} // namespace

BOOL RunProcess(const CString& commandLine, const CString& currentFolder, BOOL wait, LPCTSTR programPath)
{
    STARTUPINFOW startup = HiddenStartup();
    PROCESS_INFORMATION process = {};
    // The system may write into the command line.
    std::vector<wchar_t> line(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
    // An empty programPath counts as none, so the system finds the program from the command line.
    LPCTSTR program = (programPath && *programPath) ? programPath : nullptr;
    LPCTSTR folder = currentFolder.IsEmpty() ? nullptr : currentFolder.GetString();
    if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, HIGH_PRIORITY_CLASS, nullptr, folder,
                        &startup, &process))
        return FALSE;
    // The thread handle is never needed, so it is closed at once.
    CloseHandle(process.hThread);
    if (!wait) {
        // The child runs on; only our handle to it goes.
        CloseHandle(process.hProcess);
        return FALSE;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    // After the child ends, the result is that of closing the process handle.
    return CloseHandle(process.hProcess);
}
