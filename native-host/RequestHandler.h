// RequestHandler: answers one frame at a time: checks the request and the page's origin, asks the
// user before the token is erased, and runs the method through the token service.
#pragma once

#include "Protocol.h"
#include "RequestQueue.h"
#include "token/XpluginImp.h"

#include <windows.h>

#include <string>

class RequestHandler {
public:
    // `endEvent` is signalled when the caller has gone; a consent box on screen is then closed.
    RequestHandler(CXpluginImp& impl, DWORD consentTimeoutMs, HANDLE endEvent)
        : m_impl(impl), m_consentTimeoutMs(consentTimeoutMs), m_endEvent(endEvent)
    {
    }

    // The answer's JSON; false when there is none to give (the caller went away while the user
    // was being asked; the token was not touched).
    bool Answer(const IncomingFrame& frame, std::string& answer);

private:
    bool InitToken(const Request& request, std::string& answer);

    CXpluginImp& m_impl;
    DWORD m_consentTimeoutMs;
    HANDLE m_endEvent;
};
