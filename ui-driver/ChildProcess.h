// The program under test: started once, watched for its end and its memory use, and killed when
// the script fails, so that no test run is left waiting for a window nobody will close.
#pragma once

#include <windows.h>

#include <string>

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts `program` with its own folder as the current folder. FALSE when it cannot start.
    bool Start(const std::wstring& program);

    bool IsStarted() const { return m_info.hProcess != nullptr; }
    bool HasEnded() const;
    DWORD ExitCode() const;
    DWORD Id() const { return m_info.dwProcessId; }
    HANDLE Handle() const { return m_info.hProcess; }

    void Kill();

    // Reads the memory counters while the process lives; the peaks survive its end.
    void SampleMemory();
    SIZE_T PeakWorkingSet() const { return m_peakWorkingSet; }
    SIZE_T PeakPrivateBytes() const { return m_peakPrivate; }

private:
    PROCESS_INFORMATION m_info = {};
    SIZE_T m_peakWorkingSet = 0;
    SIZE_T m_peakPrivate = 0;
};
