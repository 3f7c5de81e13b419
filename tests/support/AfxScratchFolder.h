// A fresh folder under the temporary folder for one test of the afx file classes; removed with
// everything in it (read-only files included) when the test ends.
#pragma once

#include <windows.h>

#include <string>

class AfxScratchFolder {
public:
    AfxScratchFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // Names start at the process id times 1000 and count up until CreateDirectoryW succeeds,
        // so a folder that already exists is skipped; GetTempPathW's trailing backslash joins temp
        // and "afx-N".
        for (unsigned n = GetCurrentProcessId() * 1000u;; ++n) {
            m_path = std::wstring(temp) + L"afx-" + std::to_wstring(n);
            if (CreateDirectoryW(m_path.c_str(), nullptr))
                break;
        }
    }
    ~AfxScratchFolder() { Remove(m_path); }
    // Copying is deleted so that only one object ever removes the folder.
    AfxScratchFolder(const AfxScratchFolder&) = delete;
    AfxScratchFolder& operator=(const AfxScratchFolder&) = delete;

    std::wstring Path(const wchar_t* name) const { return m_path + L"\\" + name; }
    const std::wstring& Path() const { return m_path; }

    // Creates (or replaces) a file with these bytes and returns its path.
    std::wstring Write(const wchar_t* name, const std::string& bytes) const
    {
        std::wstring path = Path(name);
        // CREATE_ALWAYS empties a file that already exists before the bytes are written.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        return path;
    }

    static std::string Read(const std::wstring& path)
    {
        std::string bytes;
        // Sharing read and write lets a file that another handle still holds open be read; a file
        // that cannot be opened reads as empty.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        char chunk[4096];
        DWORD read = 0;
        // Reads 4096 bytes at a time and stops when a read fails or returns 0 bytes at the end of
        // the file.
        while (h != INVALID_HANDLE_VALUE && ReadFile(h, chunk, sizeof chunk, &read, nullptr) && read > 0)
            bytes.append(chunk, read);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return bytes;
    }

private:
    // Deletes the folder's contents depth first and then the folder itself. Each entry's
    // attributes are reset first so read-only files and folders can be deleted; "." and ".." are
    // skipped so the walk never climbs out of the folder.
    static void Remove(const std::wstring& folder)
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        while (search != INVALID_HANDLE_VALUE) {
            std::wstring name = found.cFileName;
            std::wstring path = folder + L"\\" + name;
            if (name != L"." && name != L"..") {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path);
                else
                    DeleteFileW(path.c_str());
            }
            // The search handle is closed once the listing ends; if FindFirstFileW failed, the
            // loop never runs and only the folder removal is tried.
            if (!FindNextFileW(search, &found)) {
                FindClose(search);
                break;
            }
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_path;
};
