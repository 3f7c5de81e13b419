#include "Host.h"

#include "FrameIo.h"
#include "FrameReader.h"
#include "Log.h"
#include "RequestHandler.h"
#include "token/WebDllPersonalWin32Impl.h"

namespace {

const int kExitOutputClosed = 1;

} // namespace

int ServeRequests(DWORD consentTimeoutMs)
{
    // Both live as long as the process: when stdout fails, the reader may still wait on stdin.
    RequestQueue* queue = new RequestQueue;
    FrameReaderArgs* args = new FrameReaderArgs{GetStdHandle(STD_INPUT_HANDLE), queue};
    HANDLE reader = CreateThread(nullptr, 0, ReadFramesThread, args, 0, nullptr);
    if (!reader) {
        LogLine("cannot start the reader thread");
        return kExitOutputClosed;
    }
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    RequestHandler handler(CWebDllPersonalWin32Impl::Shared(), consentTimeoutMs, queue->EndEvent());
    IncomingFrame frame;
    int exitCode = 0;
    while (queue->Next(frame, exitCode)) {
        std::string answer;
        if (handler.Answer(frame, answer) && !WriteFrame(output, answer)) {
            LogLine("stdout is closed");
            CloseHandle(reader);
            return kExitOutputClosed;
        }
    }
    // The reader has ended the queue and is leaving.
    WaitForSingleObject(reader, INFINITE);
    CloseHandle(reader);
    return exitCode;
}
