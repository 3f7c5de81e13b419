// Decoding the main dialog's stored captions: base64 over an alphabet of the installer's own
// ('*' for the 63rd digit; '/' and '\' are read as it too), then every byte XORed with 0x11,
// giving UTF-16LE text.
#pragma once

#include "stream/ByteBufferEx.h"

// Decodes `length` bytes of `text` into `out` (emptied first). Line breaks are skipped; a padded
// group ends the text. FALSE, with `out` empty, at a character outside the alphabet.
BOOL Base64Decode(const char* text, int length, CByteBufferEx& out);

// Decodes a stored caption into `out`, whose GetText then gives it; empty when it does not decode.
void DecodeCaption(const char* scrambled, CByteBufferEx& out);
