#include "text/IniDocument.h"

#include "afx/AfxSystemMessage.h"
#include "stream/FileOutStream.h"
#include "stream/TextWriter.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"
#include "text/TextEncoding.h"
#include "text/TextFile.h"

#include <stdlib.h>
#include <wchar.h>

namespace {

const int kSectionGrowth = 8;

// CR LF, a lone CR and a lone LF each end one line: files edited on other systems keep every
// line and every character.
int LineBreakLength(LPCTSTR at, int remaining)
{
    if (remaining <= 0)
        return 0;
    return at[0] == L'\r' && remaining > 1 && at[1] == L'\n' ? 2 : 1;
}

int LineEnd(LPCTSTR text, int start, int end)
{
    while (start < end && text[start] != L'\r' && text[start] != L'\n')
        ++start;
    return start;
}

void SetSaveError(LPCTSTR path, DWORD code)
{
    SetLastErrorFormat(L"File %s can't be saved (ErrorCode=%d): %s", path, static_cast<int>(code),
                       AfxGetSystemMessage(code).Trim());
}

// The folder of the path with its separator, so that "C:\reg.ini" gives "C:\" and not "C:".
CString FolderOf(const CString& path)
{
    const int backslash = path.ReverseFind(L'\\');
    const int slash = path.ReverseFind(L'/');
    const int last = backslash > slash ? backslash : slash;
    return last >= 0 ? path.Left(last + 1) : CString(L".");
}

// The new text goes into a file of its own beside the old one, so that the rename that replaces
// the old file stays within one folder (and one volume).
BOOL CreateFileBeside(const CString& path, CString& created)
{
    wchar_t name[MAX_PATH];
    if (!GetTempFileNameW(FolderOf(path), L"ini", 0, name)) {
        SetSaveError(path, GetLastError());
        return FALSE;
    }
    created = name;
    return TRUE;
}

// Puts the new text on the disk before the rename makes it the file, so that a power loss cannot
// leave a renamed file whose data never reached the disk.
BOOL FlushToDisk(LPCTSTR written, LPCTSTR target)
{
    HANDLE file = CreateFileW(written, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        SetSaveError(target, GetLastError());
        return FALSE;
    }
    const BOOL flushed = FlushFileBuffers(file);
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (!flushed)
        SetSaveError(target, code);
    return flushed;
}

BOOL MoveOver(LPCTSTR written, LPCTSTR target)
{
    if (IsExistingFile(target))
        ClearReadOnly(target);
    if (MoveFileExW(written, target, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    SetSaveError(target, GetLastError());
    return FALSE;
}

} // namespace

CIniDocument::CIniDocument()
{
    m_sections.SetSize(0, kSectionGrowth);
}

CIniDocument::~CIniDocument()
{
    DeleteSections();
}

CIniSection* CIniDocument::GetSectionAt(int index) const
{
    return static_cast<CIniSection*>(m_sections.GetAt(index));
}

void CIniDocument::DeleteSections()
{
    for (int i = 0; i < GetSectionCount(); ++i)
        delete GetSectionAt(i);
    m_sections.RemoveAll();
}

int CIniDocument::GetSectionNames(CStringArray& names) const
{
    names.RemoveAll();
    for (int i = 0; i < GetSectionCount(); ++i)
        names.Add(GetSectionAt(i)->GetName());
    return GetSectionCount();
}

void CIniDocument::GetSectionLines(LPCTSTR section, CStringArray& lines, BOOL keysOnly) const
{
    lines.RemoveAll();
    const CIniSection* found = FindSection(section);
    if (found == NULL)
        return;
    const CIniKeyList& pairs = found->GetPairs();
    for (int i = 0; i < pairs.GetCount(); ++i)
        lines.Add(keysOnly ? pairs.GetKeyAt(i) : pairs.GetKeyAt(i) + L"=" + pairs.GetValueAt(i));
}

void CIniDocument::GetString(CString& value, LPCTSTR section, LPCTSTR key) const
{
    value.Empty();
    const CIniSection* found = FindSection(section);
    if (found != NULL)
        found->GetPairs().Get(key, value);
}

int CIniDocument::GetInt(LPCTSTR section, LPCTSTR key) const
{
    CString value;
    GetString(value, section, key);
    return _wtoi(value);
}

BOOL CIniDocument::RemoveSection(LPCTSTR section)
{
    const int index = FindSectionIndex(section);
    if (index < 0)
        return FALSE;
    delete GetSectionAt(index);
    m_sections.RemoveAt(index);
    return TRUE;
}

BOOL CIniDocument::RemoveKey(LPCTSTR section, LPCTSTR key)
{
    CIniSection* found = FindSection(section);
    if (found == NULL)
        return FALSE;
    const int index = found->GetPairs().Find(key);
    if (index < 0)
        return FALSE;
    found->GetPairs().RemoveAt(index);
    return TRUE;
}

void CIniDocument::SetString(LPCTSTR section, LPCTSTR key, LPCTSTR value)
{
    CIniSection* found = FindSection(section);
    if (found == NULL) {
        found = new CIniSection(section);
        m_sections.Add(found);
    }
    found->GetPairs().Set(key, value, TRUE);
}

void CIniDocument::SetInt(LPCTSTR section, LPCTSTR key, int value)
{
    CString text;
    text.Format(L"%d", value);
    SetString(section, key, text);
}

BOOL CIniDocument::Load(LPCTSTR path)
{
    m_strPath = path;
    CString text;
    if (!ReadTextFile(text, m_strPath))
        return FALSE;
    Parse(text, text.GetLength());
    return TRUE;
}

void CIniDocument::Parse(LPCTSTR text, int length)
{
    DeleteSections();
    if (text == NULL)
        return;
    // The text ends at its first zero character, as a text read from a file does.
    int end = 0;
    while (end < length && text[end] != 0)
        ++end;
    CIniSection* current = NULL;
    for (int start = 0; start < end;) {
        const int stop = LineEnd(text, start, end);
        CString line(text + start, stop - start);
        current = ParseLine(line, current);
        start = stop + LineBreakLength(text + stop, end - stop);
    }
}

// A header starts a new section even when an earlier one has the same name; key lines before the
// first header belong to no section and are dropped.
CIniSection* CIniDocument::ParseLine(CString& line, CIniSection* current)
{
    if (IsSectionHeader(line)) {
        CIniSection* section = new CIniSection(line);
        m_sections.Add(section);
        return section;
    }
    if (current != NULL && !line.IsEmpty())
        current->AddLine(line);
    return current;
}

BOOL CIniDocument::Save(BOOL skipEmptySections, BOOL pairForEmptyValue, CTextWriter* writer)
{
    if (writer == NULL)
        return SaveToPath(skipEmptySections, pairForEmptyValue);
    WriteSections(writer, skipEmptySections, pairForEmptyValue);
    return !writer->HasFailed();
}

void CIniDocument::WriteSections(CTextWriter* writer, BOOL skipEmptySections, BOOL pairForEmptyValue) const
{
    for (int i = 0; i < GetSectionCount(); ++i)
        GetSectionAt(i)->Write(writer, skipEmptySections, pairForEmptyValue);
}

// The earlier file stays untouched until the complete new text is on the disk beside it; then one
// rename replaces it, and a failure on the way leaves no second file behind.
BOOL CIniDocument::SaveToPath(BOOL skipEmptySections, BOOL pairForEmptyValue) const
{
    if (m_strPath.IsEmpty()) {
        SetLastErrorText(L"No file to save the settings to!\t");
        return FALSE;
    }
    CString written;
    if (!CreateFileBeside(m_strPath, written))
        return FALSE;
    if (WriteNewFile(written, skipEmptySections, pairForEmptyValue) && FlushToDisk(written, m_strPath) &&
        MoveOver(written, m_strPath))
        return TRUE;
    DeleteFileW(written);
    return FALSE;
}

BOOL CIniDocument::WriteNewFile(LPCTSTR path, BOOL skipEmptySections, BOOL pairForEmptyValue) const
{
    CTextWriter writer;
    writer.SetEncoding(TEXT_ENC_UTF16LE);
    writer.Attach(new CFileOutStream(path, FALSE), TRUE);
    WriteSections(&writer, skipEmptySections, pairForEmptyValue);
    writer.Close();
    return !writer.HasFailed();
}

CIniSection* CIniDocument::FindSection(LPCTSTR name) const
{
    const int index = FindSectionIndex(name);
    return index >= 0 ? GetSectionAt(index) : NULL;
}

int CIniDocument::FindSectionIndex(LPCTSTR name) const
{
    const CString wanted = CIniSection::NameFor(name);
    for (int i = 0; i < GetSectionCount(); ++i) {
        if (_wcsicmp(GetSectionAt(i)->GetName(), wanted) == 0)
            return i;
    }
    return -1;
}

BOOL CIniDocument::IsEmpty() const
{
    return GetSectionCount() == 0;
}
