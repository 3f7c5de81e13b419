// A second process (sys_file_holder) that holds a file open without sharing, for as long as a
// test needs or until a given time has passed.
#pragma once

#include "SysTestSupport.h"

#include <gtest/gtest.h>

class SysFileHolder {
public:
    // Returns once the file is held (check IsHolding); it is let go after `maxHoldMs` at most.
    SysFileHolder(const CString& path, DWORD maxHoldMs)
    {
        static int counter = 0;
        CString suffix;
        suffix.Format(L"%lu-%d", GetCurrentProcessId(), ++counter);
        m_ready = CreateEventW(nullptr, TRUE, FALSE, L"SysHolderReady-" + suffix);
        m_release = CreateEventW(nullptr, TRUE, FALSE, L"SysHolderRelease-" + suffix);
        CString line;
        line.Format(L"sys_file_holder \"%s\" SysHolderReady-%s SysHolderRelease-%s %lu", path, suffix, suffix,
                    maxHoldMs);
        Start(line);
    }
    ~SysFileHolder() { Release(); }
    SysFileHolder(const SysFileHolder&) = delete;
    SysFileHolder& operator=(const SysFileHolder&) = delete;

    bool IsHolding() const { return m_holding; }

    // Lets go of the file and waits until the holder has ended.
    void Release()
    {
        if (m_process) {
            SetEvent(m_release);
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_process, 30000));
            CloseHandle(m_process);
            m_process = nullptr;
        }
        CloseHandle(m_ready);
        CloseHandle(m_release);
        m_ready = m_release = nullptr;
        m_holding = false;
    }

    // Waits (at most 30 s) until the holder has let go on its own.
    void WaitUntilLetGo()
    {
        if (m_process) {
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_process, 30000));
        }
    }

private:
    void Start(const CString& line)
    {
        std::wstring writable(line.GetString());
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        CString program = ProgramPath(L"sys_file_holder.exe");
        if (!CreateProcessW(program, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            ADD_FAILURE() << "the holder did not start, error " << GetLastError();
            return;
        }
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        HANDLE either[2] = {m_ready, m_process};
        m_holding = WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0;
    }

    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    HANDLE m_process = nullptr;
    bool m_holding = false;
};
