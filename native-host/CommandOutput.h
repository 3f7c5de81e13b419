// Lines that a command run from a prompt prints: wide text to a console, UTF-8 to a pipe or file,
// each line ended by CR LF.
#pragma once

#include <windows.h>

#include <string>

// `stream` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
void PrintLine(DWORD stream, const std::wstring& line);
// The system's message for an error code, on one line.
std::wstring SystemErrorText(DWORD error);
