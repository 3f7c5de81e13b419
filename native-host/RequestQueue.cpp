#include "RequestQueue.h"

#include <utility>

namespace {

// Enough for any real caller: a browser's extension sends one request per page call.
const LONG kMaxWaiting = 64;

} // namespace

RequestQueue::RequestQueue()
    : m_room(CreateSemaphoreW(nullptr, kMaxWaiting, kMaxWaiting, nullptr)),
      m_frames(CreateSemaphoreW(nullptr, 0, kMaxWaiting, nullptr)),
      m_ended(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    InitializeCriticalSection(&m_lock);
}

RequestQueue::~RequestQueue()
{
    DeleteCriticalSection(&m_lock);
    CloseHandle(m_room);
    CloseHandle(m_frames);
    CloseHandle(m_ended);
}

void RequestQueue::Push(IncomingFrame frame)
{
    WaitForSingleObject(m_room, INFINITE);
    EnterCriticalSection(&m_lock);
    m_waiting.push_back(std::move(frame));
    LeaveCriticalSection(&m_lock);
    ReleaseSemaphore(m_frames, 1, nullptr);
}

void RequestQueue::End(int exitCode)
{
    EnterCriticalSection(&m_lock);
    m_exitCode = exitCode;
    LeaveCriticalSection(&m_lock);
    SetEvent(m_ended);
}

bool RequestQueue::Next(IncomingFrame& frame, int& exitCode)
{
    // The end comes first in the list, so it wins over frames that wait beside it.
    const HANDLE handles[] = {m_ended, m_frames};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
        EnterCriticalSection(&m_lock);
        exitCode = m_exitCode;
        LeaveCriticalSection(&m_lock);
        return false;
    }
    EnterCriticalSection(&m_lock);
    frame = std::move(m_waiting.front());
    m_waiting.pop_front();
    LeaveCriticalSection(&m_lock);
    ReleaseSemaphore(m_room, 1, nullptr);
    return true;
}
