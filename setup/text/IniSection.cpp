/*
 * Each section pairs a normalised name with a CIniKeyList. Names pass through
 * NormalizeSectionName, and a name with nothing left becomes "Default". AddLine splits a text line
 * into a pair and always keeps empty values. Write prints the header, the pairs and a closing
 * blank line, and WritesEquals decides whether a key without a value keeps its "=".
 */
#include "text/IniSection.h"

#include "stream/TextWriter.h"
#include "sys/StringUtil.h"

namespace {

// A key written alone that reads as a header would come back as a section of its own and take the
// pairs after it along; such a key keeps its "=".
BOOL WritesEquals(const CString& key, const CString& value, BOOL pairForEmptyValue)
{
    if (!value.IsEmpty() || pairForEmptyValue)
        return TRUE;
    // A copy is tested because IsSectionHeader trims its argument in place; a key "[x]" with an
    // empty value is written as "[x]=" even without pairForEmptyValue.
    CString line(key);
    return IsSectionHeader(line);
}

} // namespace

BOOL IsSectionHeader(CString& line)
{
    line.Trim();
    const int length = line.GetLength();
    return length >= 2 && line[0] == L'[' && line[length - 1] == L']';
}

void NormalizeSectionName(LPCTSTR name, CString& out)
{
    out = name != NULL ? name : L"";
    out.Trim();
    if (IsSectionHeader(out))
        TrimChars(out, L"[ ]");
}

CIniSection::CIniSection(LPCTSTR name)
{
    SetName(name);
}

CIniSection::~CIniSection() = default;

CString CIniSection::NameFor(LPCTSTR name)
{
    CString normalised;
    NormalizeSectionName(name, normalised);
    return normalised.IsEmpty() ? CString(L"Default") : normalised;
}

void CIniSection::SetName(LPCTSTR name)
{
    m_strName = NameFor(name);
}

void CIniSection::AddLine(const CString& line)
{
    const int equals = line.Find(L'=');
    if (equals < 0) {
        m_pairs.Set(line, L"", TRUE);
        return;
    }
    // The line splits at its first "=", so "a=b=c" gives key "a" and value "b=c"; Set trims both
    // parts, and keepEmpty keeps the pair of "k=".
    m_pairs.Set(line.Left(equals), line.Mid(equals + 1), TRUE);
}

BOOL CIniSection::Write(CTextWriter* writer, BOOL skipEmpty, BOOL pairForEmptyValue) const
{
    const int count = m_pairs.GetCount();
    if (skipEmpty && count == 0)
        return TRUE;
    BOOL written = writer->WriteLine(L"[" + m_strName + L"]");
    for (int i = 0; i < count; ++i) {
        CString line = m_pairs.GetKeyAt(i);
        const CString value = m_pairs.GetValueAt(i);
        if (WritesEquals(line, value, pairForEmptyValue))
            line += L"=" + value;
        // The write is placed before the "&&", so every later line is still attempted after an
        // earlier write has failed.
        written = writer->WriteLine(line) && written;
    }
    return writer->WriteLine(L"") && written;
}
