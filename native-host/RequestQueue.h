// RequestQueue: what the reader thread took from stdin, waiting for the one worker that answers
// requests in turn, and the end of the input. It holds a bounded number of frames; the reader
// waits while it is full.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>

struct IncomingFrame {
    bool tooLarge;      // over the request limit: its bytes were skipped, not kept
    uint32_t length;    // as the frame announced it
    std::string bytes;  // the body, when not too large
};

class RequestQueue {
public:
    RequestQueue();
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    // Reader side: adds a frame, waiting for room first.
    void Push(IncomingFrame frame);
    // Reader side: the input has ended; `exitCode` is the host's (0 between frames, 1 part way).
    void End(int exitCode);

    // Worker side: waits for the next frame. False once the input has ended, with the exit code:
    // frames still waiting are dropped, since their caller has gone.
    bool Next(IncomingFrame& frame, int& exitCode);

    // Signalled once the input has ended.
    HANDLE EndEvent() const { return m_ended; }

private:
    CRITICAL_SECTION m_lock;
    HANDLE m_room;    // semaphore: free places
    HANDLE m_frames;  // semaphore: waiting frames
    HANDLE m_ended;   // manual-reset event
    std::deque<IncomingFrame> m_waiting;
    int m_exitCode = 0;
};
