// CArray, CStringArray, CPtrArray: MFC's growable arrays, whose capacity grows by at least the
// growth step given to SetSize (by a size-dependent step when none is given). Not copyable: use Copy.
#pragma once

#include "afx/AfxString.h"

#include <algorithm>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    virtual ~CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised (empty strings, null pointers). A size of 0 also
    // releases the storage.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (growBy >= 0)
            m_nGrowBy = growBy;
        if (newSize <= 0) {
            std::vector<TYPE>().swap(m_data);
            return;
        }
        Reserve(static_cast<size_t>(newSize));
        m_data.resize(static_cast<size_t>(newSize));
    }
    void RemoveAll() { SetSize(0); }
    void FreeExtra() { m_data.shrink_to_fit(); }

    // Indexes must lie within 0 .. GetUpperBound(), except for SetAtGrow and InsertAt.
    const TYPE& GetAt(INT_PTR index) const { return m_data[index]; }
    TYPE& GetAt(INT_PTR index) { return m_data[index]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data[index] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_data[index]; }
    const TYPE& operator[](INT_PTR index) const { return m_data[index]; }
    TYPE& operator[](INT_PTR index) { return m_data[index]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0)
            return;
        if (index >= GetSize())
            SetSize(index + 1);
        m_data[index] = element;
    }
    INT_PTR Add(ARG_TYPE element)
    {
        INT_PTR index = GetSize();
        SetAtGrow(index, element);
        return index;
    }
    // An index at or past the end appends, padding with empty elements.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count <= 0)
            return;
        TYPE copy = element; // element may live in this array
        if (index >= GetSize()) {
            SetSize(index + count);
        } else {
            Reserve(m_data.size() + static_cast<size_t>(count));
            m_data.insert(m_data.begin() + index, static_cast<size_t>(count), TYPE());
        }
        std::fill(m_data.begin() + index, m_data.begin() + index + count, copy);
    }
    // Removes what of [index, index + count) lies inside the array.
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (index < 0 || index >= GetSize() || count <= 0)
            return;
        INT_PTR last = std::min(GetSize(), index + count);
        m_data.erase(m_data.begin() + index, m_data.begin() + last);
    }
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& src)
    {
        INT_PTR first = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            AppendRange(copy);
        } else {
            AppendRange(src.m_data);
        }
        return first;
    }
    void Copy(const CArray& src)
    {
        if (&src == this)
            return;
        SetSize(src.GetSize());
        std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin());
    }

private:
    void AppendRange(const std::vector<TYPE>& items)
    {
        Reserve(m_data.size() + items.size());
        m_data.insert(m_data.end(), items.begin(), items.end());
    }
    // Capacity grows to at least `needed`, and by at least the growth step; without a step, by an
    // eighth of the size, between 4 and 1024 elements. Beyond twice the step it grows by half the
    // size, so that a long run of Add stays linear instead of moving every element each few steps.
    void Reserve(size_t needed)
    {
        if (needed <= m_data.capacity())
            return;
        size_t step = m_nGrowBy > 0 ? static_cast<size_t>(m_nGrowBy)
                                    : std::min<size_t>(1024, std::max<size_t>(4, m_data.size() / 8));
        if (m_data.capacity() == 0) {
            m_data.reserve(std::max(needed, step));
            return;
        }
        step = std::max(step, m_data.size() / 2);
        m_data.reserve(std::max(needed, m_data.capacity() + step));
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = 0;
};

class CStringArray : public CArray<CString, const CString&> {};

class CPtrArray : public CArray<void*, void*> {};
