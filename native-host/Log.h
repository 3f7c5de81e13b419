// The host's diagnostics: one line each on stderr. stdout carries nothing but answer frames.
#pragma once

#include <string>

// `text` is UTF-8.
void LogLine(const std::string& text);
