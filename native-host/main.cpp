// keybridge-host.exe: the token service for browsers without plug-ins, over native messaging.
//   keybridge-host.exe chrome-extension://<id>/ [--parent-window=<n>]   started by a Chromium-family browser
//   keybridge-host.exe <manifest path> <add-on id>                      started by Firefox
//   keybridge-host.exe --register --allow-origin ORIGIN [...] | --unregister
// A caller other than the kit's own extension is refused (exit code 3) before any request is read.
#include "Caller.h"
#include "Host.h"
#include "Log.h"
#include "Registration.h"

#include <windows.h>

// The user's time to answer the consent box. Only a test build sets it otherwise.
#ifndef KIT_CONSENT_TIMEOUT_MS
#define KIT_CONSENT_TIMEOUT_MS 60000
#endif

#ifdef KIT_HOST_REPORTS_TOKEN_CALLS
// Test build only: prints what the substitute token module was asked, before the process ends.
void ReportTokenCalls();
#endif

namespace {

const int kExitNotOurCaller = 3;

int Serve()
{
    int exitCode = 0;
    try {
        exitCode = ServeRequests(KIT_CONSENT_TIMEOUT_MS);
    } catch (...) {
        LogLine("stopped: out of memory");
        exitCode = 1;
    }
#ifdef KIT_HOST_REPORTS_TOKEN_CALLS
    ReportTokenCalls();
#endif
    return exitCode;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    bool handled = false;
    int registration = RunRegistrationCommand(argc, argv, &handled);
    if (handled)
        return registration;
    if (!IsOwnCaller(argc, argv)) {
        LogLine("refused: the caller is not this host's extension");
        return kExitNotOurCaller;
    }
    return Serve();
}
