// The host's serving loop: a reader thread takes frames from stdin, and this thread answers them
// one at a time on stdout until the input ends.
#pragma once

#include <windows.h>

// Serves until stdin closes. The exit code: 0 when the input ended between frames, 1 when it ended
// inside a frame or stdout could not be written.
int ServeRequests(DWORD consentTimeoutMs);
