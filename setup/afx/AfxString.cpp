/*
 * Implements CString on a std::wstring, m_str, with MFC's names and null handling: a null argument
 * counts as an empty string throughout. GetBuffer lets a caller write into m_str directly and
 * records the earlier length in m_nLockedLength, with -1 meaning not locked. ReleaseBuffer ends
 * that state; any method that changes the text does so through Text(), which first cuts back a
 * buffer that was never released. Narrow text is widened through the ANSI code page.
 */
#include "AfxString.h"

#include <cwchar>
#include <cwctype>
#include <utility>
#include <vector>

namespace {

// The default set of characters for Trim, TrimLeft and TrimRight.
const wchar_t kWhitespace[] = L" \t\r\n\v\f";

std::wstring Widen(const char* narrow, int bytes)
{
    if (!narrow || bytes <= 0)
        return std::wstring();
    // First call only measures; the second fills a string of exactly that size, and as `bytes`
    // never counts a terminator, none ends up in the result.
    int chars = MultiByteToWideChar(CP_ACP, 0, narrow, bytes, nullptr, 0);
    if (chars <= 0)
        return std::wstring();
    std::wstring wide(chars, L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow, bytes, &wide[0], chars);
    return wide;
}

// The case mapping of CharLowerBuffW, which MakeLower uses too, for one character.
wchar_t FoldCase(wchar_t ch)
{
    CharLowerBuffW(&ch, 1);
    return ch;
}

int NarrowLength(const char* narrow, int bytes)
{
    int n = 0;
    // Stops at the first NUL or after `bytes` bytes, whichever comes first.
    while (n < bytes && narrow[n])
        ++n;
    return n;
}

} // namespace

// Copies only the first GetLength() characters of the other's storage, not its whole storage.
CString::CString(const CString& other) : m_str(other.m_str, 0, other.GetLength()) {}

// Text() cuts back an unreleased buffer in the source before its text is moved away.
CString::CString(CString&& other) noexcept : m_str(std::move(other.Text())) {}

CString::CString(const wchar_t* text) : m_str(text ? text : L"") {}

CString::CString(const wchar_t* text, int chars)
{
    if (text && chars > 0)
        m_str.assign(text, chars);
}

CString::CString(const char* narrow) : m_str(Widen(narrow, narrow ? NarrowLength(narrow, INT_MAX) : 0)) {}

CString::CString(wchar_t ch, int repeat) : m_str(repeat > 0 ? repeat : 0, ch) {}

CString CString::FromAnsi(const char* narrow, int bytes)
{
    CString s;
    // Text after an embedded NUL within `bytes` is dropped.
    if (narrow && bytes > 0)
        s.m_str = Widen(narrow, NarrowLength(narrow, bytes));
    return s;
}

CString& CString::operator=(const CString& other)
{
    // The copy is made before the swap, so assigning a string to itself keeps its text.
    std::wstring text(other.m_str, 0, other.GetLength());
    Text().swap(text);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other)
        Text() = std::move(other.Text());
    return *this;
}

CString& CString::operator=(const wchar_t* text)
{
    std::wstring copy(text ? text : L""); // text may point into this string
    Text().swap(copy);
    return *this;
}

CString& CString::operator=(const char* narrow)
{
    return *this = CString(narrow);
}

CString& CString::operator+=(const CString& other)
{
    // Copying first lets `s += s` work: for "ab" the result is "abab".
    std::wstring copy(other.m_str, 0, other.GetLength());
    Text() += copy;
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    if (text) {
        std::wstring copy(text);
        Text() += copy;
    }
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    Text() += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString s(a);
    return s += b;
}

CString operator+(const CString& a, const wchar_t* b)
{
    CString s(a);
    return s += b;
}

CString operator+(const wchar_t* a, const CString& b)
{
    CString s(a);
    return s += b;
}

CString operator+(const CString& a, wchar_t b)
{
    CString s(a);
    return s += b;
}

CString operator+(wchar_t a, const CString& b)
{
    CString s(a);
    return s += b;
}

int CString::Compare(const wchar_t* other) const
{
    return wcscmp(m_str.c_str(), other ? other : L"");
}

int CString::CompareNoCase(const wchar_t* other) const
{
    const wchar_t* a = m_str.c_str();
    const wchar_t* b = other ? other : L"";
    // Runs until both strings end; the shorter one then meets its terminator, which folds to 0 and
    // sorts first, so "ab" versus "abc" gives -1.
    for (; *a || *b; ++a, ++b) {
        wchar_t ca = FoldCase(*a), cb = FoldCase(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

void CString::FormatCall(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    // The C runtime's own _vsnwprintf, whose %s takes a wide string as MFC's Format does.
    va_list sizing;
    // The size pass consumes its own copy of the list, leaving `args` unused for the writing pass
    // below.
    va_copy(sizing, args);
    int chars = _vscwprintf(format, sizing);
    va_end(sizing);
    // A format the runtime rejects leaves the string empty instead of raising.
    if (chars < 0) {
        Text().clear();
        return;
    }
    // One extra zero character is allocated; only `chars` characters are written and kept.
    std::vector<wchar_t> text(chars + 1, L'\0');
    _vsnwprintf(text.data(), chars, format, args);
    Text().assign(text.data(), chars);
}

BOOL CString::LoadString(UINT id)
{
    const wchar_t* text = nullptr;
    // A buffer size of 0 asks for a pointer to the resource text itself, which is not terminated.
    int chars = ::LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    *this = CString(text, chars);
    // TRUE only for a string that exists and is not empty; otherwise the string is left empty.
    return chars > 0;
}

wchar_t* CString::GetBuffer(int minChars)
{
    // Only the first GetBuffer of a lock records the length, so nested calls keep the original
    // one.
    if (m_nLockedLength < 0)
        m_nLockedLength = static_cast<int>(m_str.size());
    if (minChars > static_cast<int>(m_str.size()))
        m_str.resize(minChars, L'\0');
    return &m_str[0];
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first NUL written: after GetBuffer(260) on an empty string
    // and a 4-character path written, the length is 4.
    size_t length = newLength < 0 ? wcsnlen(m_str.c_str(), m_str.size()) : static_cast<size_t>(newLength);
    m_nLockedLength = -1;
    // Only shrinks; a length beyond the storage leaves the storage as it is.
    if (length < m_str.size())
        m_str.resize(length);
}

std::wstring& CString::Text()
{
    // A buffer that was never released is cut back to its length before GetBuffer, so whatever was
    // written past that length is lost.
    if (m_nLockedLength >= 0) {
        m_str.resize(m_nLockedLength);
        m_nLockedLength = -1;
    }
    return m_str;
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    // For "setup.exe", Right(3) gives Mid(9 - 3), which is "exe".
    if (count >= GetLength())
        return *this;
    return Mid(GetLength() - count);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // A negative start counts as 0; substr clips a count that runs past the end.
    if (first < 0)
        first = 0;
    if (first >= GetLength() || count <= 0)
        return CString();
    CString s;
    s.m_str = m_str.substr(first, count);
    return s;
}

int CString::Find(wchar_t ch, int start) const
{
    // Here a start equal to the length is out of range, unlike in the substring Find below.
    if (start < 0 || start >= GetLength())
        return -1;
    size_t at = m_str.find(ch, start);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const
{
    // A start equal to the length is allowed, and there an empty `sub` is found.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_str.find(sub, start);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t at = m_str.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    if (!oldText || !*oldText)
        return 0;
    std::wstring from(oldText), to(newText ? newText : L"");
    std::wstring& text = Text();
    int count = 0;
    // The search resumes after the inserted text, so that text is never matched again: replacing
    // "a" with "aa" in "aa" gives "aaaa" and a count of 2.
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

CString& CString::MakeUpper()
{
    std::wstring& text = Text();
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return *this;
}

CString& CString::MakeLower()
{
    std::wstring& text = Text();
    if (!text.empty())
        CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return *this;
}

CString& CString::Trim()
{
    return Trim(kWhitespace);
}

CString& CString::Trim(const wchar_t* chars)
{
    // Right side first, then left; the result is the same either way.
    TrimRight(chars);
    return TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    return TrimLeft(kWhitespace);
}

CString& CString::TrimLeft(const wchar_t* chars)
{
    std::wstring& text = Text();
    // When every character is in the set, find_first_not_of gives npos and the erase empties the
    // string; a null set removes nothing.
    text.erase(0, text.find_first_not_of(chars ? chars : L""));
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(kWhitespace);
}

CString& CString::TrimRight(const wchar_t* chars)
{
    std::wstring& text = Text();
    size_t last = text.find_last_not_of(chars ? chars : L"");
    // npos here means every character was trimmed, so erase(0) empties the string.
    text.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}
