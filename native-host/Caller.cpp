/*
 * Decides from the command line whether the host's own extension started it, by exact comparison
 * with one of the two identities.
 */
#include "Caller.h"

#include <cwchar>

const wchar_t kOwnChromiumOrigin[] = L"chrome-extension://fcooaifacoankchekdeibpfjaimeahoi/";
const wchar_t kOwnFirefoxId[] = L"keybridge@keybridge.local";

namespace {

const wchar_t kChromiumScheme[] = L"chrome-extension://";

} // namespace

bool IsOwnCaller(int argc, wchar_t** argv)
{
    // An argv[1] with the Chromium scheme decides alone, so another extension's origin never falls
    // through to the Firefox test.
    if (argc >= 2 && wcsncmp(argv[1], kChromiumScheme, wcslen(kChromiumScheme)) == 0)
        return wcscmp(argv[1], kOwnChromiumOrigin) == 0;
    return argc >= 3 && wcscmp(argv[2], kOwnFirefoxId) == 0;
}
