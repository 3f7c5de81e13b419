// CIniSection: one named section of an INI document with its key/value pairs, and the rules that
// turn a header line such as "[Release]" into a section name.
#pragma once

#include "text/IniKeyList.h"

class CTextWriter;

// Trims white space off both ends of the line (in place); TRUE when it then reads "[...]".
BOOL IsSectionHeader(CString& line);
// The name trimmed of white space; a header form loses every leading and trailing "[", " " and "]".
void NormalizeSectionName(LPCTSTR name, CString& out);

class CIniSection {
public:
    explicit CIniSection(LPCTSTR name);
    virtual ~CIniSection();

    CIniSection(const CIniSection&) = delete;
    CIniSection& operator=(const CIniSection&) = delete;

    // The normalised name, or "Default" when nothing is left of it.
    static CString NameFor(LPCTSTR name);

    void SetName(LPCTSTR name);
    // Adds the pair of a "key=value" line (the key alone for a line without "=").
    void AddLine(const CString& line);
    // Writes "[name]", one line for each pair and an empty line; skipEmpty omits a section
    // without pairs, and pairForEmptyValue writes "key=" instead of the key alone.
    BOOL Write(CTextWriter* writer, BOOL skipEmpty, BOOL pairForEmptyValue) const;

    const CString& GetName() const { return m_strName; }
    CIniKeyList& GetPairs() { return m_pairs; }
    const CIniKeyList& GetPairs() const { return m_pairs; }

private:
    CIniKeyList m_pairs;
    CString m_strName;
};
