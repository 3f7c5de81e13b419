// The byte level of native messaging on the standard handles: each frame is a 32-bit
// little-endian length, then that many bytes. The raw handles are used, so no byte is ever
// translated (a length byte 0x1A or 0x0D passes like any other).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

enum class ReadOutcome {
    Complete, // every byte asked for arrived
    Ended,    // the input ended before the first byte
    Cut,      // the input ended part way
};

// Reads exactly `size` bytes, however the pipe splits them.
ReadOutcome ReadExactly(HANDLE input, void* buffer, uint32_t size);

// Reads and drops `size` bytes in small pieces, so a frame too large to accept never sits in memory.
ReadOutcome SkipBytes(HANDLE input, uint32_t size);

// Writes one frame: the body's length, then the body. False when the output is closed.
bool WriteFrame(HANDLE output, const std::string& body);
