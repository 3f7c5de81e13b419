// The user's consent before a page erases the token: the host's own top-level message box names
// the page's origin and the token's serial number, with Cancel as the default button.
#pragma once

#include <windows.h>

#include <string>

enum class Consent {
    Accepted,
    Refused,   // Cancel, Escape, the close box, or no box could be shown
    TimedOut,  // no answer within the time limit; the box was closed
    Abandoned, // the caller went away (`endEvent` signalled); the box was closed
};

// Shows the box on the calling thread and waits for the answer. `origin` and `serial` are UTF-8.
Consent AskConsent(const std::string& origin, const std::string& serial, DWORD timeoutMs, HANDLE endEvent);

// The box's caption and text, as the user sees them.
extern const wchar_t kConsentCaption[];
std::wstring ConsentText(const std::string& origin, const std::string& serial);
