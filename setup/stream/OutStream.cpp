/*
 * Encodes values and strings as bytes and sends all of them through the derived stream's Write, so
 * buffering, failure and position stay with the derived class. Integers go out byte by byte in the
 * chosen order. Strings and buffers can be preceded by a little-endian 32-bit byte count.
 */
#include "stream/OutStream.h"

#include <cstring>
#include <cwchar>

void COutStream::WriteInt8(BYTE value)
{
    Write(&value, 1);
}

void COutStream::WriteInt16(short value, BOOL littleEndian)
{
    BYTE lo = static_cast<BYTE>(value & 0xFF), hi = static_cast<BYTE>((value >> 8) & 0xFF);
    BYTE b[2] = {littleEndian ? lo : hi, littleEndian ? hi : lo};
    Write(b, 2);
}

void COutStream::WriteInt32(UINT value, BOOL littleEndian)
{
    BYTE b[4];
    // Example: 0x11223344 goes out as 44 33 22 11 when little-endian, and as 11 22 33 44
    // otherwise.
    for (int i = 0; i < 4; ++i) {
        BYTE octet = static_cast<BYTE>(value >> (8 * i));
        b[littleEndian ? i : 3 - i] = octet;
    }
    Write(b, 4);
}

void COutStream::WriteBytes(const void* src, int count)
{
    Write(src, count);
}

void COutStream::WritePrefixed(const void* src, int count, BOOL withLength)
{
    // The count is written even when it is 0 or negative; data is written only for a positive
    // count. For wide text the count is in bytes, which is two per character.
    if (withLength)
        WriteInt32(static_cast<UINT>(count), TRUE);
    if (count > 0)
        Write(src, count);
}

void COutStream::WriteTaggedString(const CString& text)
{
    CByteBuffer payload;
    if (!text.IsEmpty()) {
        payload.SetAnsiFromUtf16(text);
        payload.AppendByte(0);
        payload.Append(text.GetString(), text.GetLength() * static_cast<int>(sizeof(wchar_t)));
    }
    WritePrefixed(payload.GetData(), payload.GetLength(), TRUE);
}

void COutStream::WriteWideString(const CString& text, BOOL withLength)
{
    WritePrefixed(text.GetString(), text.GetLength() * static_cast<int>(sizeof(wchar_t)), withLength);
}

void COutStream::WriteAnsiString(const CString& text, BOOL withLength)
{
    CByteBuffer narrow;
    narrow.SetAnsiFromUtf16(text);
    WritePrefixed(narrow.GetData(), narrow.GetLength(), withLength);
}

void COutStream::WriteWideText(const wchar_t* text, BOOL withLength)
{
    int chars = text ? static_cast<int>(wcslen(text)) : 0;
    WritePrefixed(text, chars * static_cast<int>(sizeof(wchar_t)), withLength);
}

void COutStream::WriteAnsiText(const char* text, BOOL withLength)
{
    WritePrefixed(text, text ? static_cast<int>(strlen(text)) : 0, withLength);
}

void COutStream::WriteInt64Pair(const DWORD* record)
{
    // The four values go out in the order 1, 0, 3, 2, each little-endian, so each pair's second
    // element comes first.
    WriteInt32(record[1], TRUE);
    WriteInt32(record[0], TRUE);
    WriteInt32(record[3], TRUE);
    WriteInt32(record[2], TRUE);
}

void COutStream::WriteBuffer(const CByteBuffer& buffer, BOOL withLength)
{
    WritePrefixed(buffer.GetData(), buffer.GetLength(), withLength);
}
