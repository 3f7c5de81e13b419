#include "zip/ZipCrypt.h"

#include <cstdlib>

#include "zip/ZipCryptKeys.h"

void CZipCrypt::Start(const char* password)
{
    ZipCryptInitKeys(m_keys, password);
}

void CZipCrypt::MakeHeader(BYTE checkByte, BYTE header[ZIP_CRYPT_HEADER_SIZE])
{
    // Seeded once per archive: reseeding for every item could repeat a header within one tick.
    if (!m_bSeeded) {
        srand(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetDesktopWindow())) ^
              GetTickCount());
        m_bSeeded = true;
    }
    for (int i = 0; i < ZIP_CRYPT_HEADER_SIZE - 1; ++i)
        header[i] = static_cast<BYTE>(rand() >> 7);
    header[ZIP_CRYPT_HEADER_SIZE - 1] = checkByte;
    Encode(header, ZIP_CRYPT_HEADER_SIZE);
}

void CZipCrypt::Encode(BYTE* data, DWORD count)
{
    ZipCryptEncode(m_keys, data, count);
}
