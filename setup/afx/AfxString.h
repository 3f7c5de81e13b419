// CString: the UTF-16 string of the installer, with the MFC semantics its code relies on
// (narrow text converts from the system ANSI code page, Format takes wide %s arguments, and a
// CString handed to Format arrives as its text).
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <type_traits>

class CString {
public:
    CString() = default;
    // A copy or a move takes the text only: a buffer handed out by GetBuffer stays with the original.
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const wchar_t* text);
    CString(const wchar_t* text, int chars);
    CString(const char* narrow);
    CString(wchar_t ch, int repeat = 1);

    // Narrow bytes of the system ANSI code page, at most `bytes` of them, ending at a zero byte.
    static CString FromAnsi(const char* narrow, int bytes);

    // While a buffer from GetBuffer is out, the length stays the one before it, until ReleaseBuffer.
    int GetLength() const { return m_nLockedLength >= 0 ? m_nLockedLength : static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty() { Text().clear(); }
    operator const wchar_t*() const { return m_str.c_str(); }
    const wchar_t* GetString() const { return m_str.c_str(); }
    wchar_t GetAt(int index) const { return m_str[index]; }
    wchar_t operator[](int index) const { return m_str[index]; }

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const wchar_t* text);
    CString& operator=(const char* narrow);
    CString& operator+=(const CString& other);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(wchar_t ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const wchar_t* b);
    friend CString operator+(const wchar_t* a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_str == (b ? b : L""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    int Compare(const wchar_t* other) const;
    // Ignores case with the same Unicode letter case mapping as MakeUpper and MakeLower (not only
    // ASCII); the order is that of the lower-cased texts.
    int CompareNoCase(const wchar_t* other) const;

    // printf-style with wide %s. A CString argument is passed as its text; arguments that the C
    // formatter cannot take (class objects other than CString) do not compile.
    template <class... Args>
    void Format(const wchar_t* format, const Args&... args)
    {
        FormatCall(format, FormatArg(args)...);
    }
    void FormatV(const wchar_t* format, va_list args);

    // What a Format argument becomes on its way to the C formatter, for other variadic wrappers.
    static const wchar_t* FormatArg(const CString& value) { return value.GetString(); }
    template <class T>
    static const T& FormatArg(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only CString and plain values can be Format arguments");
        return value;
    }

    // The string of that id from the program's string table; FALSE (and empty) when it has none.
    BOOL LoadString(UINT id);

    // The writable buffer holds at least `minChars` characters (and the terminator);
    // ReleaseBuffer ends the text at `newLength`, or at its first zero character when −1.
    wchar_t* GetBuffer(int minChars = 0);
    void ReleaseBuffer(int newLength = -1);

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(const wchar_t* oldText, const wchar_t* newText);

    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight();
    CString& TrimRight(const wchar_t* chars);

private:
    void FormatCall(const wchar_t* format, ...);
    // The text for a change through the class: a buffer still out ends, cut to the length it had.
    std::wstring& Text();

    std::wstring m_str;
    int m_nLockedLength = -1;
};
