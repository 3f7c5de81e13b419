/*
 * Writes one prefixed diagnostic line to stderr; text that is not UTF-8 is replaced as a whole.
 */
#include "Log.h"

#include "CommandOutput.h"
#include "WideUtf8.h"

void LogLine(const std::string& text)
{
    std::wstring wide;
    if (!WideFromUtf8(text, &wide))
        wide = L"(a line that is not UTF-8)";
    PrintLine(STD_ERROR_HANDLE, L"keybridge-host: " + wide);
}
