#include "text/IniKeyList.h"

#include "sys/StringUtil.h"

#include <wchar.h>

namespace {

const int kPairGrowth = 4;

std::wstring FoldAsciiCapitals(LPCTSTR text)
{
    std::wstring folded(text);
    for (wchar_t& ch : folded) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return folded;
}

BOOL IsAscii(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] >= 0x80)
            return FALSE;
    }
    return TRUE;
}

// The alternative is lower-cased fully but the stored key only in A-Z, as FindText compares.
BOOL IsAlternativeOf(const CString& stored, const CString& alternative)
{
    const int length = stored.GetLength();
    return length > 0 && alternative.GetLength() == length &&
           FindText(stored, alternative, length, length, FALSE) == 0;
}

} // namespace

CIniKeyList::CIniKeyList()
{
    m_keys.SetSize(0, kPairGrowth);
    m_values.SetSize(0, kPairGrowth);
}

CIniKeyList::~CIniKeyList() = default;

int CIniKeyList::Find(LPCTSTR key) const
{
    if (key == NULL)
        return -1;
    if (wcschr(key, L'|') != NULL)
        return FindAlternative(key);
    return FindFolded(key);
}

int CIniKeyList::FindFolded(LPCTSTR key) const
{
    const auto found = m_folded.find(FoldAsciiCapitals(key));
    return found != m_folded.end() ? found->second : -1;
}

// The order of the stored keys decides, not the order of the alternatives: the result is the
// lowest index that any alternative finds.
int CIniKeyList::FindAlternative(LPCTSTR alternatives) const
{
    int first = -1;
    for (LPCTSTR start = alternatives;;) {
        LPCTSTR bar = wcschr(start, L'|');
        CString alternative(start, static_cast<int>(bar != NULL ? bar - start : wcslen(start)));
        const int found = FindOneAlternative(alternative.Trim(L" "));
        if (found >= 0 && (first < 0 || found < first))
            first = found;
        if (bar == NULL || first == 0)
            return first;
        start = bar + 1;
    }
}

int CIniKeyList::FindOneAlternative(const CString& alternative) const
{
    if (alternative.IsEmpty())
        return -1;
    // Within ASCII both foldings are A-Z to a-z, so the folded index answers.
    if (IsAscii(alternative))
        return FindFolded(alternative);
    for (int i = 0; i < GetCount(); ++i) {
        if (IsAlternativeOf(m_keys.GetAt(i), alternative))
            return i;
    }
    return -1;
}

BOOL CIniKeyList::Get(LPCTSTR key, CString& value) const
{
    const int index = Find(key);
    if (index < 0) {
        value.Empty();
        return FALSE;
    }
    value = m_values.GetAt(index);
    return TRUE;
}

CString CIniKeyList::Get(LPCTSTR key, LPCTSTR defaultValue) const
{
    const int index = Find(key);
    if (index >= 0)
        return m_values.GetAt(index);
    return defaultValue != NULL ? CString(defaultValue) : CString();
}

void CIniKeyList::Set(LPCTSTR key, LPCTSTR value, BOOL keepEmpty)
{
    CString trimmedKey(key != NULL ? key : L"");
    CString trimmedValue(value != NULL ? value : L"");
    trimmedKey.Trim();
    trimmedValue.Trim();
    if (trimmedKey.IsEmpty())
        return;
    const int index = Find(trimmedKey);
    if (trimmedValue.IsEmpty() && !keepEmpty) {
        if (index >= 0)
            RemoveAt(index);
        return;
    }
    if (index >= 0) {
        m_values.SetAt(index, trimmedValue);
        return;
    }
    // No lookup ever names a key with "|" (it would be read as alternatives), so the index, which
    // holds each key once, leaves such keys out: a second one with the same spelling is stored.
    if (trimmedKey.Find(L'|') < 0)
        m_folded.emplace(FoldAsciiCapitals(trimmedKey), GetCount());
    m_keys.Add(trimmedKey);
    m_values.Add(trimmedValue);
}

void CIniKeyList::SetAll(const CStringArray& keys, const CStringArray& values, BOOL keepEmpty)
{
    // A key without a value of its own gets an empty one rather than a read past the values.
    for (int i = 0; i < keys.GetSize(); ++i)
        Set(keys.GetAt(i), i < values.GetSize() ? values.GetAt(i) : CString(), keepEmpty);
}

void CIniKeyList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    const auto found = m_folded.find(FoldAsciiCapitals(m_keys.GetAt(index)));
    if (found != m_folded.end() && found->second == index)
        m_folded.erase(found);
    for (auto& entry : m_folded) {
        if (entry.second > index)
            --entry.second;
    }
    m_keys.RemoveAt(index);
    m_values.RemoveAt(index);
}
