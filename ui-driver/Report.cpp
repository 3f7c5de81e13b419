/*
 * Writes each event as one line straight to the standard output handle, prefixed by seconds since
 * StartClock once the clock runs. StartClock sets the shared clock state that Line and Elapsed
 * read. Text goes through Quote, which escapes quotes, backslashes and control characters for JSON
 * and converts the rest to UTF-8 through Utf8.
 */
#include "Report.h"

#include <windows.h>

#include <cstdio>

namespace report {
namespace {

// Shared by StartClock, Elapsed and Line; until StartClock runs, no line carries a time stamp.
LARGE_INTEGER g_clockStart;
bool g_clockRuns = false;

void WriteOut(const std::string& bytes)
{
    DWORD written = 0;
    // Writing to the raw handle bypasses C runtime buffering, so each line is out as soon as it is
    // written. The result of the write is not checked.
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string Escape(wchar_t c)
{
    switch (c) {
    case L'"':
        return "\\\"";
    case L'\\':
        return "\\\\";
    case L'\t':
        return "\\t";
    case L'\r':
        return "\\r";
    case L'\n':
        return "\\n";
    default:
        break;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
    return buffer;
}

} // namespace

void StartClock()
{
    QueryPerformanceCounter(&g_clockStart);
    g_clockRuns = true;
}

double Elapsed()
{
    if (!g_clockRuns)
        return 0;
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Counter ticks divided by ticks per second: 25,000,000 ticks at 10,000,000 per second give
    // 2.5.
    return static_cast<double>(now.QuadPart - g_clockStart.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Line(const std::string& key, const std::string& value)
{
    std::string line;
    if (g_clockRuns) {
        char stamp[32];
        // Four decimals are printed, so 2.5 seconds appears as "+2.5000 ".
        std::snprintf(stamp, sizeof stamp, "+%.4f ", Elapsed());
        line = stamp;
    }
    line += key;
    // An empty value writes the key alone, with no trailing blank.
    if (!value.empty())
        line += " " + value;
    WriteOut(line + "\n");
}

void Text(const std::string& key, const std::wstring& text)
{
    Line(key, Quote(text));
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // The first call measures the UTF-8 size and the second fills a string of that size. Passing
    // an explicit length means no terminator is counted or written.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring FromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

std::string Quote(const std::wstring& text)
{
    std::wstring plain;
    std::string out = "\"";
    for (wchar_t c : text) {
        // Runs of plain characters are gathered and converted in one call, so surrogate pairs stay
        // together through the UTF-8 conversion. Only quotes, backslashes and controls break a
        // run.
        if (c >= 0x20 && c != L'"' && c != L'\\') {
            plain += c;
            continue;
        }
        out += Utf8(plain) + Escape(c);
        plain.clear();
    }
    return out + Utf8(plain) + "\"";
}

std::string Hex(unsigned long value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lx", value);
    return buffer;
}

} // namespace report
