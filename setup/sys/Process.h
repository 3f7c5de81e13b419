// Starting the installer's command-line tools as hidden child processes, and registering an
// in-process COM component through its self-registration entry points.
#pragma once

#include "afx/AfxString.h"

// Starts `commandLine` hidden, at high priority, in `currentFolder` (the parent's when empty).
// With `programPath` the program is that file; without it the system searches for the command
// line's first word, beginning with setup's own folder, its current folder and PATH. With `wait`,
// TRUE once the child has ended, whatever its exit code; without `wait` the child runs on and the
// result is FALSE. FALSE when the process can't be created; the last-error text is left alone.
BOOL RunProcess(const CString& commandLine, const CString& currentFolder, BOOL wait,
                LPCTSTR programPath = nullptr);

// Loads the DLL/OCX, calls DllUnregisterServer and then DllRegisterServer (their results are not
// examined) and unloads it. A full path is loaded with its own folder searched first for the
// DLLs it depends on; a bare name is found by the system's library search.
BOOL RegisterComponent(LPCTSTR path);
