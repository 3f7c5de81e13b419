// The key schedule of the traditional zip encryption, taken from minizip's crypt.h (which only
// compiles as C): three 32-bit keys, set from a password, that encode bytes in place.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void ZipCryptInitKeys(unsigned long keys[3], const char* password);
void ZipCryptEncode(unsigned long keys[3], unsigned char* data, unsigned count);

#ifdef __cplusplus
}
#endif
