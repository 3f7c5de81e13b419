// A fresh folder of a test's own under the temporary folder, removed with everything in it
// (read-only files included) when the test ends.
#pragma once

#include "RemoveTree.h"
#include "TestFiles.h"
#include "afx/AfxString.h"

#include <windows.h>

#include <set>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        for (unsigned n = GetCurrentProcessId() * 1000u;; ++n) {
            m_path = std::wstring(temp) + L"scratch-" + std::to_wstring(n);
            if (CreateDirectoryW(m_path.c_str(), NULL))
                break;
        }
    }
    ~ScratchFolder() { RemoveTree(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring Path(const std::wstring& relative) const { return m_path + L"\\" + relative; }
    // The same paths as CString, for the installer's own functions.
    CString Folder() const { return m_path.c_str(); }
    CString At(const std::wstring& relative) const { return Path(relative).c_str(); }

    // Creates (or replaces) a file with these bytes and returns its path.
    std::wstring Write(const std::wstring& relative, const std::string& bytes) const
    {
        const std::wstring path = Path(relative);
        WriteBytes(path, bytes);
        return path;
    }

    // Every file and folder below, as relative paths with backslashes (folders end in one).
    std::set<std::wstring> Entries() const
    {
        std::set<std::wstring> entries;
        Collect(m_path, L"", &entries);
        return entries;
    }

private:
    static void Collect(const std::wstring& folder, const std::wstring& prefix, std::set<std::wstring>* entries)
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                entries->insert(prefix + name + L"\\");
                Collect(folder + L"\\" + name, prefix + name + L"\\", entries);
            } else {
                entries->insert(prefix + name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    std::wstring m_path;
};
