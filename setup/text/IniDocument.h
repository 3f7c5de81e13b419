// CIniDocument: an INI file held in memory as an ordered list of sections, loaded from text in
// ANSI, UTF-8 or UTF-16LE and saved as UTF-16LE with its byte-order mark. The installer records
// what it installed in reg.ini through it.
#pragma once

#include "afx/AfxArray.h"
#include "text/IniSection.h"

class CTextWriter;

class CIniDocument {
public:
    CIniDocument();
    virtual ~CIniDocument();

    CIniDocument(const CIniDocument&) = delete;
    CIniDocument& operator=(const CIniDocument&) = delete;

    virtual int GetSectionNames(CStringArray& names) const;
    // The section's lines "key=value" (or the keys alone); empty when there is no such section.
    virtual void GetSectionLines(LPCTSTR section, CStringArray& lines, BOOL keysOnly) const;
    virtual void GetString(CString& value, LPCTSTR section, LPCTSTR key) const;
    virtual int GetInt(LPCTSTR section, LPCTSTR key) const;
    virtual BOOL RemoveSection(LPCTSTR section);
    virtual BOOL RemoveKey(LPCTSTR section, LPCTSTR key);
    // Appends the section when it does not exist yet; an empty value is stored, not a removal.
    virtual void SetString(LPCTSTR section, LPCTSTR key, LPCTSTR value);
    virtual void SetInt(LPCTSTR section, LPCTSTR key, int value);
    // Remembers the path for Save and replaces the content with the file's; a file that cannot
    // be read leaves the sections as they were (FALSE, the reason in the last-error text).
    virtual BOOL Load(LPCTSTR path);
    // Replaces the content with the sections of the text (length in characters).
    virtual void Parse(LPCTSTR text, int length);
    // Writes every section to the writer, or without one to the loaded path as UTF-16LE; the file
    // is replaced only when the whole new text has been written (FALSE otherwise, the earlier
    // file intact and the reason in the last-error text).
    virtual BOOL Save(BOOL skipEmptySections, BOOL pairForEmptyValue, CTextWriter* writer);
    // The first section whose name equals the normalised name ignoring case, or NULL.
    virtual CIniSection* FindSection(LPCTSTR name) const;
    virtual BOOL IsEmpty() const;

    // The sections in document order, duplicates of a name included.
    int GetSectionCount() const { return static_cast<int>(m_sections.GetSize()); }
    CIniSection* GetSectionAt(int index) const;

private:
    int FindSectionIndex(LPCTSTR name) const;
    void DeleteSections();
    CIniSection* ParseLine(CString& line, CIniSection* current);
    void WriteSections(CTextWriter* writer, BOOL skipEmptySections, BOOL pairForEmptyValue) const;
    BOOL WriteNewFile(LPCTSTR path, BOOL skipEmptySections, BOOL pairForEmptyValue) const;
    BOOL SaveToPath(BOOL skipEmptySections, BOOL pairForEmptyValue) const;

    CString m_strPath;
    CPtrArray m_sections;
};
