#include "stream/ByteBufferEx.h"

#include "sys/StringUtil.h"
#include "text/TextEncoding.h"

#include <cstring>
#include <cwchar>

namespace {

const int WIDE = static_cast<int>(sizeof(wchar_t));

const wchar_t* WideAt(const BYTE* data)
{
    return reinterpret_cast<const wchar_t*>(data);
}

const char* NarrowAt(const BYTE* data)
{
    return reinterpret_cast<const char*>(data);
}

} // namespace

void CByteBufferEx::AssignWide(const wchar_t* text)
{
    if (text)
        Assign(text, static_cast<int>(wcslen(text)) * WIDE);
}

void CByteBufferEx::AssignString(const CString& text)
{
    Assign(text.GetString(), text.GetLength() * WIDE);
}

void CByteBufferEx::AppendWide(const wchar_t* text, int chars)
{
    if (!text)
        return;
    if (chars == -1)
        chars = static_cast<int>(wcslen(text));
    if (chars > 0 && IsLengthAllowed(2LL * chars))
        Append(text, chars * WIDE);
}

void CByteBufferEx::AppendString(const CString& text)
{
    Append(text.GetString(), text.GetLength() * WIDE);
}

void CByteBufferEx::AppendBuffer(const CByteBuffer& other)
{
    // Growing first keeps the source in place when a buffer appends its own bytes.
    int count = other.GetLength();
    long long size = static_cast<long long>(m_nLength) + count;
    if (!IsLengthAllowed(size))
        return;
    Reserve(static_cast<int>(size));
    if (HasRoomFor(static_cast<int>(size)))
        Append(other.GetData(), count);
}

BOOL CByteBufferEx::Equals(const CByteBuffer& other) const
{
    if (GetLength() != other.GetLength())
        return FALSE;
    return GetLength() == 0 || memcmp(GetData(), other.GetData(), GetLength()) == 0;
}

void CByteBufferEx::Reset(int threshold)
{
    if (threshold < GetLength())
        Free();
    else
        Clear();
}

void CByteBufferEx::AssignBuffer(const CByteBuffer& other)
{
    if (&other != this)
        Assign(other.GetData(), other.GetLength());
}

void CByteBufferEx::Delete(int pos, int count)
{
    if (pos < 0 || pos >= m_nLength || count <= 0)
        return;
    if (count > m_nLength - pos)
        count = m_nLength - pos;
    memmove(m_pData + pos, m_pData + pos + count, m_nLength - pos - count);
    m_nLength -= count;
    Terminate();
}

void CByteBufferEx::AppendField(const wchar_t* text, int chars)
{
    if (!text)
        return;
    if (chars == -1)
        chars = static_cast<int>(wcslen(text));
    if (!NeedsQuoting(text, chars)) {
        AppendWide(text, chars);
        return;
    }
    CString field(text, chars);
    QuoteField(field);
    AppendString(field);
}

const wchar_t* CByteBufferEx::GetText()
{
    if (!m_pData || !EnsureTerminated())
        return nullptr;
    return WideAt(m_pData);
}

BOOL CByteBufferEx::EnsureTerminated()
{
    if (m_nCapacity - m_nLength < 4) {
        Reserve(m_nLength);
        if (!HasRoomFor(m_nLength))
            return FALSE;
    }
    Terminate();
    return TRUE;
}

template <typename Convert> void CByteBufferEx::ConvertContents(int markLength, Convert convert)
{
    if (m_nLength == 0 || !EnsureTerminated())
        return;
    CByteBuffer converted;
    if (convert(converted, m_pData + markLength))
        TakeOver(&converted);
}

void CByteBufferEx::Utf16ToAnsi()
{
    int mark = HasUtf16Bom(m_pData, m_nLength) ? 2 : 0;
    ConvertContents(mark, [](CByteBuffer& out, const BYTE* text) { return out.SetAnsiFromUtf16(WideAt(text)); });
}

void CByteBufferEx::Utf16ToUtf8()
{
    int mark = HasUtf16Bom(m_pData, m_nLength) ? 2 : 0;
    ConvertContents(mark, [](CByteBuffer& out, const BYTE* text) { return out.SetUtf8FromUtf16(WideAt(text)); });
}

void CByteBufferEx::Utf8ToUtf16()
{
    int mark = HasUtf8Bom(m_pData, m_nLength) ? 3 : 0;
    ConvertContents(mark, [](CByteBuffer& out, const BYTE* text) { return out.SetUtf16FromUtf8(NarrowAt(text)); });
}

void CByteBufferEx::Utf8ToAnsi()
{
    int mark = HasUtf8Bom(m_pData, m_nLength) ? 3 : 0;
    ConvertContents(mark, [](CByteBuffer& out, const BYTE* text) { return out.SetAnsiFromUtf8(NarrowAt(text)); });
}

void CByteBufferEx::AnsiToUtf16()
{
    ConvertContents(0, [](CByteBuffer& out, const BYTE* text) { return out.SetUtf16FromAnsi(NarrowAt(text), -1); });
}

void CByteBufferEx::AnsiToUtf8()
{
    ConvertContents(0, [](CByteBuffer& out, const BYTE* text) { return out.SetUtf8FromAnsi(NarrowAt(text), -1); });
}

void CByteBufferEx::ToAnsi()
{
    switch (DetectTextEncoding(m_pData, m_nLength, nullptr)) {
    case TEXT_ENC_UTF16LE:
        Utf16ToAnsi();
        break;
    case TEXT_ENC_UTF8:
        Utf8ToAnsi();
        break;
    default:
        break;
    }
}

void CByteBufferEx::ToUtf16()
{
    int markLength = 0;
    switch (DetectTextEncoding(m_pData, m_nLength, &markLength)) {
    case TEXT_ENC_UTF16LE:
        Delete(0, markLength);
        break;
    case TEXT_ENC_UTF8:
        Utf8ToUtf16();
        break;
    default:
        AnsiToUtf16();
        break;
    }
}
