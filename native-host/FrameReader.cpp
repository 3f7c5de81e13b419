/*
 * Runs the reader thread. It reads each frame's 4-byte length, then reads the body, or skips it
 * when it exceeds kMaxRequestBytes and queues the frame marked tooLarge with no bytes. This
 * repeats until the input ends. Then it ends the queue with exit code 0 if the end fell between
 * frames and 1 otherwise.
 */
#include "FrameReader.h"

#include "FrameIo.h"
#include "Log.h"
#include "Protocol.h"

#include <string>

namespace {

const int kExitAtEnd = 0;
const int kExitCut = 1;

uint32_t LittleEndian(const unsigned char (&bytes)[4])
{
    // bytes[3] is widened before the shift by 24, since shifting the promoted int could overflow
    // for values above 0x7F.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// One frame into the queue; the exit code when the input ended instead.
bool ReadOneFrame(HANDLE input, RequestQueue& queue, int& exitCode)
{
    unsigned char header[4];
    ReadOutcome outcome = ReadExactly(input, header, sizeof header);
    if (outcome != ReadOutcome::Complete) {
        exitCode = outcome == ReadOutcome::Ended ? kExitAtEnd : kExitCut;
        return false;
    }
    IncomingFrame frame = {false, LittleEndian(header), std::string()};
    if (frame.length > kMaxRequestBytes) {
        frame.tooLarge = true;
        outcome = SkipBytes(input, frame.length);
    } else {
        frame.bytes.resize(frame.length);
        // A zero-length frame reads nothing and is queued with empty bytes.
        outcome = frame.length ? ReadExactly(input, &frame.bytes[0], frame.length) : ReadOutcome::Complete;
    }
    if (outcome != ReadOutcome::Complete) {
        LogLine("the input ended inside a frame of " + std::to_string(frame.length) + " bytes");
        exitCode = kExitCut;
        return false;
    }
    queue.Push(std::move(frame));
    return true;
}

} // namespace

DWORD WINAPI ReadFramesThread(void* param)
{
    FrameReaderArgs* args = static_cast<FrameReaderArgs*>(param);
    int exitCode = kExitAtEnd;
    try {
        while (ReadOneFrame(args->input, *args->queue, exitCode)) {
        }
    } catch (...) {
        // Out of memory for a frame: nothing more can be read safely.
        LogLine("the reader stopped: out of memory");
        exitCode = kExitCut;
    }
    // Reached after a normal end and after the exception alike, so the queue is always ended with
    // the code chosen above.
    args->queue->End(exitCode);
    return 0;
}
