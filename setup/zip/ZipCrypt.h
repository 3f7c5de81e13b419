// CZipCrypt: traditional zip encryption of one item: the keys set from the password, the 12-byte
// encrypted header that starts the item's data, and the encoding of every byte after it.
#pragma once

#include <windows.h>

const int ZIP_CRYPT_HEADER_SIZE = 12;

class CZipCrypt {
public:
    // Fresh keys for the next item.
    void Start(const char* password);
    // Random header bytes whose last byte is checkByte (what a reader compares after decoding),
    // encoded.
    void MakeHeader(BYTE checkByte, BYTE header[ZIP_CRYPT_HEADER_SIZE]);
    void Encode(BYTE* data, DWORD count);

private:
    unsigned long m_keys[3] = {0, 0, 0};
    bool m_bSeeded = false;
};
