/*
 * Moves native-messaging frames over raw handles. ReadExactly loops until the requested count
 * arrives and tells an end before the first byte from one part way. SkipBytes discards an
 * over-large body through ReadExactly. WriteFrame prefixes a body with its length and writes both
 * from one buffer.
 */
#include "FrameIo.h"

#include <algorithm>

namespace {

const uint32_t kSkipPiece = 4096;

// Loops because WriteFile may write fewer bytes than asked; a zero-byte write counts as failure,
// so the loop cannot spin forever.
bool WriteAll(HANDLE output, const char* bytes, size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(output, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

} // namespace

ReadOutcome ReadExactly(HANDLE input, void* buffer, uint32_t size)
{
    char* bytes = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < size) {
        DWORD got = 0;
        // A closed pipe fails with ERROR_BROKEN_PIPE, a file or console ends with 0 bytes read.
        if (!ReadFile(input, bytes + done, size - done, &got, nullptr) || got == 0)
            return done == 0 ? ReadOutcome::Ended : ReadOutcome::Cut;
        done += got;
    }
    return ReadOutcome::Complete;
}

ReadOutcome SkipBytes(HANDLE input, uint32_t size)
{
    char piece[kSkipPiece];
    while (size > 0) {
        // At most 4096 bytes per pass: a 10000-byte body goes as 4096, 4096 and 1808.
        uint32_t now = std::min(size, kSkipPiece);
        // Even an Ended here means the frame was cut, since its length was already read, so any
        // shortfall maps to Cut.
        if (ReadExactly(input, piece, now) != ReadOutcome::Complete)
            return ReadOutcome::Cut;
        size -= now;
    }
    return ReadOutcome::Complete;
}

bool WriteFrame(HANDLE output, const std::string& body)
{
    uint32_t size = static_cast<uint32_t>(body.size());
    // Least significant byte first: a 300-byte body gives the bytes 2C 01 00 00.
    const unsigned char length[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    // One write for the whole frame, so that a reader never sees a length without its body.
    std::string frame(reinterpret_cast<const char*>(length), sizeof length);
    frame += body;
    return WriteAll(output, frame.data(), frame.size());
}
