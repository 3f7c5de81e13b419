// The reader thread: takes frames from stdin into the request queue until the input ends, so the
// end is seen even while the worker waits for the user.
#pragma once

#include "RequestQueue.h"

#include <windows.h>

struct FrameReaderArgs {
    HANDLE input;
    RequestQueue* queue;
};

// CreateThread's entry point; `param` is a FrameReaderArgs that outlives the thread.
DWORD WINAPI ReadFramesThread(void* param);
