// Who started the host: a browser names the extension that opened the port on the command line,
// and the host serves only its own extension.
#pragma once

// The extension's identities as the two browser families pass them.
extern const wchar_t kOwnChromiumOrigin[];
extern const wchar_t kOwnFirefoxId[];

// Chromium-family: argv[1] is "chrome-extension://<id>/", on Windows followed by
// --parent-window=<n> (ignored). Firefox: argv[1] is the manifest's path, argv[2] the add-on id.
bool IsOwnCaller(int argc, wchar_t** argv);
