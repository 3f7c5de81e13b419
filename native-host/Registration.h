// The host's registration commands, run from a prompt rather than by a browser:
//   keybridge-host.exe --register --allow-origin ORIGIN [--allow-origin ORIGIN ...]
//   keybridge-host.exe --unregister
// --register writes the two manifests beside the program, points the per-user NativeMessagingHosts
// keys of Chrome, Chromium, Edge and Firefox at them and replaces the allow-list; --unregister
// removes what --register wrote. Both can run again without harm and print one line per thing.
#pragma once

// Exit codes: everything done; a registry or file operation failed (each is reported); the
// command line or an origin was refused and nothing was written.
const int kRegistrationDone = 0;
const int kRegistrationFailed = 1;
const int kRegistrationRefused = 2;

// *handled is false when the command line holds neither --register nor --unregister (the host
// was started by a browser); otherwise the command runs and its exit code is returned.
int RunRegistrationCommand(int argc, wchar_t** argv, bool* handled);
