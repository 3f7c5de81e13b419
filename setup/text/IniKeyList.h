// CIniKeyList: the ordered key/value pairs of one INI section. Keys are matched without regard to
// case, and a lookup may name several alternative keys separated by "|".
#pragma once

#include "afx/AfxArray.h"

#include <string>
#include <unordered_map>

class CIniKeyList {
public:
    CIniKeyList();
    virtual ~CIniKeyList();

    // The index of the first stored key that the key (or one of its "|" alternatives) names, or -1.
    virtual int Find(LPCTSTR key) const;
    // The value of the key; FALSE and an empty value when the key is not stored.
    virtual BOOL Get(LPCTSTR key, CString& value) const;
    // The value of the key, or the default (a null default gives an empty text).
    virtual CString Get(LPCTSTR key, LPCTSTR defaultValue) const;
    // Stores the pair trimmed of white space; an empty value removes the key unless keepEmpty.
    virtual void Set(LPCTSTR key, LPCTSTR value, BOOL keepEmpty);
    virtual void SetAll(const CStringArray& keys, const CStringArray& values, BOOL keepEmpty);
    virtual void RemoveAt(int index);

    int GetCount() const { return static_cast<int>(m_keys.GetSize()); }
    CString GetKeyAt(int index) const { return m_keys.GetAt(index); }
    CString GetValueAt(int index) const { return m_values.GetAt(index); }

private:
    int FindAlternative(LPCTSTR alternatives) const;
    int FindOneAlternative(const CString& alternative) const;
    int FindFolded(LPCTSTR key) const;

    CStringArray m_keys;
    CStringArray m_values;
    // Every key folded as the C runtime's case-insensitive comparison folds it in the "C" locale
    // that the installer never leaves (A-Z only), with its index: a lookup costs the same in a
    // list of ten keys as in one of ten thousand, so loading a large file stays linear.
    std::unordered_map<std::wstring, int> m_folded;
};
