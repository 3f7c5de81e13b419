// The conversions of a byte buffer's contents between UTF-16LE, UTF-8 and narrow (code page 936) text.
#include "stream/ByteBuffer.h"
#include "text/TextEncoding.h"

#include <cstring>
#include <cwchar>

namespace {

int Utf8Size(WCHAR unit)
{
    // Each UTF-16 unit is sized on its own, and a surrogate unit counts as 3 bytes, matching what
    // EncodeUtf8Char writes for it.
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

} // namespace

BOOL CByteBuffer::SetUtf8FromUtf16(const wchar_t* text)
{
    Clear();
    // The total is counted in 64 bits, so IsLengthAllowed sees the true size of a very long text
    // before it is narrowed to int.
    long long bytes = 0;
    for (const wchar_t* p = text; p && *p; ++p)
        bytes += Utf8Size(*p);
    if (bytes > 0 && (!IsLengthAllowed(bytes) || !SetLength(static_cast<int>(bytes)))) {
        Clear();
        return FALSE;
    }
    BYTE* out = m_pData;
    // The bytes check keeps this loop from reading a null text, which leaves the total at 0.
    for (const wchar_t* p = text; bytes > 0 && *p; ++p)
        out += EncodeUtf8Char(*p, out);
    Terminate();
    return TRUE;
}

BOOL CByteBuffer::SetAnsiFromUtf16(const wchar_t* text)
{
    Clear();
    int bytes = text ? WideCharToMultiByte(ANSI_CODE_PAGE, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    // The count includes the terminator, so 1 means an empty text and leaves the buffer empty but
    // terminated.
    if (bytes > 1) {
        if (!SetLength(bytes - 1))
            return FALSE;
        WideCharToMultiByte(ANSI_CODE_PAGE, 0, text, -1, reinterpret_cast<char*>(m_pData), bytes, nullptr, nullptr);
    }
    Terminate();
    return TRUE;
}

BOOL CByteBuffer::SetUtf16FromUtf8(const char* text)
{
    Clear();
    int units = text ? MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0) : 0;
    if (units > 1) {
        long long bytes = 2LL * units;
        if (!IsLengthAllowed(bytes) || !SetLength(static_cast<int>(bytes)))
            return FALSE;
        MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<wchar_t*>(m_pData), units);
        // For "ab" the count is 3 units including the terminator, so 6 bytes are reserved and the
        // length is set to 4, which excludes the terminator.
        m_nLength = static_cast<int>(bytes) - 2;
    }
    Terminate();
    return TRUE;
}

BOOL CByteBuffer::SetUtf16FromAnsi(const char* text, int length)
{
    Clear();
    int units = text && length != 0 ? MultiByteToWideChar(ANSI_CODE_PAGE, 0, text, length, nullptr, 0) : 0;
    // With length -1 the count includes the terminator, and one unit is dropped so that the
    // terminator is not part of the length.
    if (length == -1)
        --units;
    if (units >= 1) {
        long long bytes = 2LL * units;
        if (!IsLengthAllowed(bytes) || !SetLength(static_cast<int>(bytes)))
            return FALSE;
        // With length -1 the conversion also stores the terminator, which the spare bytes hold.
        MultiByteToWideChar(ANSI_CODE_PAGE, 0, text, length, reinterpret_cast<wchar_t*>(m_pData), units + (length == -1));
    }
    Terminate();
    return TRUE;
}

BOOL CByteBuffer::SetAnsiFromUtf8(const char* text)
{
    if (!SetUtf16FromUtf8(text))
        return FALSE;
    CByteBuffer wide;
    // The UTF-16 result moves into a local buffer so that this buffer can be refilled from it; the
    // local buffer releases it on return.
    wide.TakeOver(this);
    return SetAnsiFromUtf16(reinterpret_cast<const wchar_t*>(wide.GetData()));
}

BOOL CByteBuffer::SetUtf8FromAnsi(const char* text, int length)
{
    if (!SetUtf16FromAnsi(text, length))
        return FALSE;
    CByteBuffer wide;
    wide.TakeOver(this);
    return SetUtf8FromUtf16(reinterpret_cast<const wchar_t*>(wide.GetData()));
}
