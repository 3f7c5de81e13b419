/*
 * Wraps minizip's crypt.h key setup and byte encoding, using zlib's CRC table, for C++ callers.
 */
#include "zip/ZipCryptKeys.h"

#include <zlib.h>

#include <crypt.h>

void ZipCryptInitKeys(unsigned long keys[3], const char* password)
{
    init_keys(password, keys, get_crc_table());
}

void ZipCryptEncode(unsigned long keys[3], unsigned char* data, unsigned count)
{
    const z_crc_t* table = get_crc_table();
    int t;
    /* zencode updates the keys with each byte; t is scratch space the macro needs. */
    for (unsigned i = 0; i < count; ++i)
        data[i] = zencode(keys, table, data[i], t);
}
