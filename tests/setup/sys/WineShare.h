// A share that the tests reach as "\\server\share": Wine serves one from a folder of its prefix,
// dosdevices\unc\<server>\<share>, which the tests make through the drive Z:.
#pragma once

#include "RemoveTree.h"
#include "sys/PathUtil.h"

#include <windows.h>

#include <string>

// The share of this test process, removed with what the test made in it.
class WineShare {
public:
    WineShare()
    {
        wchar_t prefix[MAX_PATH] = L"";
        if (!GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH))
            return;
        m_server = L"kitserver" + std::to_wstring(GetCurrentProcessId());
        m_unc = std::wstring(L"Z:") + prefix + L"\\dosdevices\\unc";
        for (wchar_t& ch : m_unc) {
            if (ch == L'/')
                ch = L'\\';
        }
        CreateDirectoryW(m_unc.c_str(), nullptr);
        CreateDirectoryW((m_unc + L"\\" + m_server).c_str(), nullptr);
        CreateDirectoryW((m_unc + L"\\" + m_server + L"\\share").c_str(), nullptr);
    }
    ~WineShare()
    {
        if (m_server.empty())
            return;
        RemoveTree(m_unc + L"\\" + m_server);
        RemoveDirectoryW(m_unc.c_str()); // only when nothing else is in it
    }
    WineShare(const WineShare&) = delete;
    WineShare& operator=(const WineShare&) = delete;

    BOOL IsReady() const { return !m_server.empty() && IsExistingFolder(Unc().c_str()); }
    // "\\server\share", where the share is.
    std::wstring Unc() const { return L"\\\\" + m_server + L"\\share"; }
    // The same folder as the Unix side sees it, through the drive Z:.
    std::wstring Local() const { return m_unc + L"\\" + m_server + L"\\share"; }

private:
    std::wstring m_server;
    std::wstring m_unc;
};
