// Feeds damaged INI and text files through the INI document: every file of INPUTS is copied to
// SCRATCH\reg.ini, loaded, changed as the installer changes it, saved, loaded again and saved
// again. Whatever a file holds, the saved file must read back as the same sections and pairs, the
// second save must give the same bytes, and nothing but reg.ini may be left in SCRATCH. The raw
// bytes of each file also go through Parse as UTF-16 text.
//   IniRobustness.exe INPUTS SCRATCH
// Prints each file's name before it is tried (so a hang names its file) and one line per broken
// rule; the exit code is the number of files that broke a rule (at most 100), 2 for bad usage.
#include "text/IniDocument.h"

#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// The sections and pairs as text; Save(TRUE, ...) leaves out sections without pairs, and so can
// this.
std::wstring Dump(const CIniDocument& doc, bool skipEmptySections)
{
    std::wstring out;
    for (int s = 0; s < doc.GetSectionCount(); ++s) {
        const CIniSection* section = doc.GetSectionAt(s);
        const CIniKeyList& pairs = section->GetPairs();
        if (skipEmptySections && pairs.GetCount() == 0)
            continue;
        out += L"[" + std::wstring(section->GetName()) + L"]\n";
        for (int i = 0; i < pairs.GetCount(); ++i)
            out += std::wstring(pairs.GetKeyAt(i)) + L"=" + std::wstring(pairs.GetValueAt(i)) + L"\n";
    }
    return out;
}

std::string ReadAll(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes(GetFileSize(file, NULL), '\0');
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, NULL);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

std::vector<std::wstring> Names(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

class Checker {
public:
    explicit Checker(const std::wstring& scratch) : m_scratch(scratch), m_target(scratch + L"\\reg.ini") {}

    // Returns the number of rules the file broke.
    int Check(const std::wstring& input)
    {
        m_broken = 0;
        m_input = input;
        CheckParseOfRawBytes();
        if (!CopyFileW(input.c_str(), m_target.c_str(), FALSE)) {
            Broken("cannot copy the input");
            return m_broken;
        }
        CheckLoadAndSave();
        const std::vector<std::wstring> left = Names(m_scratch);
        if (left.size() != 1 || left[0] != L"reg.ini")
            Broken("files other than reg.ini left in the scratch folder");
        DeleteFileW(m_target.c_str());
        return m_broken;
    }

private:
    void Broken(const char* rule)
    {
        wprintf(L"FAIL: %ls: %hs\n", m_input.c_str(), rule);
        ++m_broken;
    }

    void CheckParseOfRawBytes()
    {
        const std::string bytes = ReadAll(m_input);
        CIniDocument doc;
        doc.Parse(reinterpret_cast<const wchar_t*>(bytes.data()), static_cast<int>(bytes.size() / 2));
        doc.SetString(L"Release", L"1.0.72.1", L"Marn1,Tiravo");
        CString value;
        doc.GetString(value, L"Release", L"1.0.72.1");
        if (value != L"Marn1,Tiravo")
            Broken("the value just set is not read back");
    }

    void CheckLoadAndSave()
    {
        CIniDocument doc;
        if (!doc.Load(m_target.c_str())) {
            Broken("load failed");
            return;
        }
        CStringArray names;
        doc.GetSectionNames(names);
        for (int i = 0; i < names.GetSize(); ++i) {
            CStringArray lines;
            doc.GetSectionLines(names[i], lines, FALSE);
            doc.GetInt(names[i], L"Count|Name|1.0.70.1");
        }
        doc.SetString(L"Release", L"1.0.72.1", L"Marn1,Tiravo");
        if (!doc.Save(TRUE, FALSE, NULL)) {
            Broken("save failed");
            return;
        }
        const std::string saved = ReadAll(m_target);
        CIniDocument again;
        if (!again.Load(m_target.c_str()) || Dump(again, false) != Dump(doc, true)) {
            Broken("the saved file reads back differently");
            return;
        }
        if (!again.Save(TRUE, FALSE, NULL) || ReadAll(m_target) != saved)
            Broken("a second save gives other bytes");
    }

    std::wstring m_scratch;
    std::wstring m_target;
    std::wstring m_input;
    int m_broken = 0;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: IniRobustness.exe INPUTS SCRATCH\n");
        return 2;
    }
    const std::wstring inputs = argv[1];
    CreateDirectoryW(argv[2], NULL);
    Checker checker(argv[2]);
    int failedFiles = 0;
    int files = 0;
    for (const std::wstring& name : Names(inputs)) {
        wprintf(L"%ls\n", name.c_str());
        fflush(stdout);
        ++files;
        if (checker.Check(inputs + L"\\" + name) > 0)
            ++failedFiles;
    }
    wprintf(L"%d files, %d broke a rule\n", files, failedFiles);
    return failedFiles > 100 ? 100 : failedFiles;
}
