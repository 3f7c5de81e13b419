// The driver's output: one line per event, "KEY VALUE", texts as JSON string literals in UTF-8, and
// once the clock runs a time stamp in front (seconds since the clock was started).
#pragma once

#include <string>

namespace report {

// Starts (or restarts) the clock; every later line begins with "+SECONDS ".
void StartClock();

// Seconds since the clock was started, 0 while it does not run.
double Elapsed();

// Writes "KEY VALUE" as one line and flushes it.
void Line(const std::string& key, const std::string& value);

// Writes "KEY" followed by the text as a JSON string literal.
void Text(const std::string& key, const std::wstring& text);

// The text as a JSON string literal: UTF-8, with quotes, backslashes and control characters
// escaped, so that TABs and line breaks inside a message stay visible and exact.
std::string Quote(const std::wstring& text);

std::string Utf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& bytes);

std::string Hex(unsigned long value);

} // namespace report
