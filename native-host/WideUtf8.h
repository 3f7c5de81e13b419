// Conversions between the system's UTF-16 text (paths, command lines, the registry) and the
// UTF-8 of JSON and origins.
#pragma once

#include <string>

// False for text that has no UTF-8 form (an unpaired surrogate) or no UTF-16 form (bytes that
// are not UTF-8); such text is never passed on altered.
bool Utf8FromWide(const std::wstring& wide, std::string* utf8);
bool WideFromUtf8(const std::string& utf8, std::wstring* wide);
// For showing only: an unpaired surrogate, or bytes that are not UTF-8, become U+FFFD.
std::string Utf8ForDisplay(const std::wstring& wide);
std::wstring WideForDisplay(const std::string& utf8);
