#include "RequestHandler.h"

#include "AllowList.h"
#include "ConsentDialog.h"
#include "Log.h"

namespace {

// Origins in the log are cut to this many bytes: a caller chooses their length.
const size_t kLoggedOriginBytes = 200;

void LogRequest(const Request& request, const std::string& outcome)
{
    LogLine(std::string(kScriptMethodNames[request.method]) + " for " + request.origin.substr(0, kLoggedOriginBytes) +
            ": " + outcome);
}

} // namespace

bool RequestHandler::Answer(const IncomingFrame& frame, std::string& answer)
{
    if (frame.tooLarge) {
        LogLine("refused a request of " + std::to_string(frame.length) + " bytes");
        answer = ErrorAnswer(nullptr, HostError::RequestTooLarge,
                             "The request of " + std::to_string(frame.length) + " bytes is over the limit of " +
                                 std::to_string(kMaxRequestBytes) + " bytes.");
        return true;
    }
    Request request;
    HostError error;
    std::string message;
    if (!ParseRequest(frame.bytes, request, error, message)) {
        LogLine(std::string("refused a request: ") + HostErrorCode(error));
        answer = ErrorAnswer(request.id, error, message);
        return true;
    }
    if (!IsOriginAllowed(request.origin)) {
        LogRequest(request, "origin not allowed");
        answer = ErrorAnswer(request.id, HostError::OriginNotAllowed,
                             "The page's origin is not on the host's allow-list.");
        return true;
    }
    if (request.method == kMethodInitToken)
        return InitToken(request, answer);
    LogRequest(request, "answered");
    answer = ResultAnswer(request.id, RunScriptMethod(m_impl, request.method));
    return true;
}

// Erasing the token needs the user's word for the token on screen. Finding the single token fails
// as the operation itself would, so those outcomes are the method's own result, without a box.
bool RequestHandler::InitToken(const Request& request, std::string& answer)
{
    std::string serial;
    CK_RV rv = m_impl.GetTokenSN(serial);
    if (rv != CKR_OK) {
        LogRequest(request, "no single token, code " + std::to_string(rv));
        answer = ResultAnswer(request.id, InitTokenValue(rv));
        return true;
    }
    switch (AskConsent(request.origin, std::string(serial.c_str()), m_consentTimeoutMs, m_endEvent)) {
    case Consent::Abandoned:
        LogRequest(request, "the caller left while the user was asked; nothing done");
        return false;
    case Consent::Refused:
        LogRequest(request, "refused by the user");
        answer = ErrorAnswer(request.id, HostError::ConsentRefused, "The user refused to initialise the token.");
        return true;
    case Consent::TimedOut:
        LogRequest(request, "no answer from the user in time");
        answer = ErrorAnswer(request.id, HostError::ConsentTimeout, "The user did not answer in time.");
        return true;
    case Consent::Accepted:
        break;
    }
    // The user agreed to erase the token that was shown, not whichever is present now.
    std::string now;
    rv = m_impl.GetTokenSN(now);
    if (rv == CKR_OK && now != serial) {
        LogRequest(request, "the token changed while the user was asked; nothing done");
        answer = ErrorAnswer(request.id, HostError::ConsentRefused,
                             "The token changed while the user was asked; it was not initialised.");
        return true;
    }
    LogRequest(request, "accepted by the user");
    answer = ResultAnswer(request.id, rv == CKR_OK ? RunScriptMethod(m_impl, kMethodInitToken) : InitTokenValue(rv));
    return true;
}
