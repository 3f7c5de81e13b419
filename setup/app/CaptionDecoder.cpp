/*
 * Decodes base64 text into a byte buffer four characters at a time, with '*' and '\' also read as
 * digit 63. DecodeCaption then XORs each decoded byte with 0x11.
 */
#include "app/CaptionDecoder.h"

#include <cstring>

namespace {

const int kResetThreshold = 0x4000;
const int kNotADigit = -1;
const int kPadDigit = -2;

int DigitValue(unsigned char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9')
        return ch - '0' + 52;
    switch (ch) {
    case '+':
        return 62;
    case '*':
    case '/':
    case '\\':
        return 63;
    case '=':
        return kPadDigit;
    default:
        return kNotADigit;
    }
}

// The next character that is not a line break; 0 past the end.
unsigned char NextChar(const char* text, int length, int& pos)
{
    while (pos < length && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    return pos < length ? static_cast<unsigned char>(text[pos++]) : 0;
}

} // namespace

BOOL Base64Decode(const char* text, int length, CByteBufferEx& out)
{
    out.Reset(kResetThreshold);
    if (length <= 0 || !text)
        return TRUE;
    // Groups are counted before line breaks are skipped. When breaks are present, the first
    // character of a leftover group reads as 0, which ends the loop.
    const int groups = length / 4 + (length % 4 ? 1 : 0);
    int pos = 0;
    int pads = 0;
    for (int group = 0; group < groups; ++group) {
        unsigned char chars[4];
        for (unsigned char& ch : chars)
            ch = NextChar(text, length, pos);
        if (chars[0] == 0)
            return TRUE;
        int digits[4];
        for (int i = 0; i < 4; ++i) {
            // A group cut short by the end reads 0 for each missing character. That is not a
            // digit, so decoding fails and out is emptied.
            digits[i] = DigitValue(chars[i]);
            if (digits[i] == kNotADigit) {
                out.Reset(kResetThreshold);
                return FALSE;
            }
            if (digits[i] == kPadDigit) {
                digits[i] = 0;
                ++pads;
            }
        }
        if (pads > 2)
            return TRUE;
        // Digits 1, 2, 3, 4 give bytes 4, 32 and 196: 1<<2|2>>4, then (2&15)<<4|3>>2, then
        // (3&3)<<6|4.
        const BYTE bytes[3] = {
            static_cast<BYTE>((digits[0] << 2) | (digits[1] >> 4)),
            static_cast<BYTE>(((digits[1] & 0x0F) << 4) | (digits[2] >> 2)),
            static_cast<BYTE>(((digits[2] & 0x03) << 6) | digits[3]),
        };
        // Each '=' drops one byte, so a group ending in two pads appends only its first byte.
        out.Append(bytes, 3 - pads);
        if (pads != 0)
            return TRUE;
    }
    return TRUE;
}

void DecodeCaption(const char* scrambled, CByteBufferEx& out)
{
    Base64Decode(scrambled, scrambled ? static_cast<int>(strlen(scrambled)) : 0, out);
    BYTE* data = out.GetData();
    for (int i = 0; i < out.GetLength(); ++i)
        data[i] ^= 0x11;
}
