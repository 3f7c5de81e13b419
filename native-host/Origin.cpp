/*
 * Parses and compares web origins for the allow-list. ParseOrigin lower-cases the scheme and
 * authority and accepts only an https origin or an http loopback one. It checks the host label by
 * label through CheckHost. OriginText renders the canonical form, and OriginMatches compares a
 * list entry with a page's origin part by part.
 */
#include "Origin.h"

#include <cstddef>

namespace {

const std::string kSeparator = "://";
const size_t kMaxHostLength = 253;
const size_t kMaxLabelLength = 63;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

// A decimal number without leading zeros, at most `max`.
bool ParseNumber(const std::string& text, unsigned max, unsigned* value)
{
    // The five-digit cap keeps stoul in range and the value below 100000 before the max check; "",
    // "08" and "123456" are refused.
    if (!AllDigits(text) || text.size() > 5 || (text.size() > 1 && text[0] == '0'))
        return false;
    *value = static_cast<unsigned>(std::stoul(text));
    return *value <= max;
}

// Browsers read a host whose last label is a number as an IPv4 address and rewrite it to the
// dotted quad ("127.1" becomes "127.0.0.1"); only that canonical form can ever equal a reported
// origin, so it is the only numeric form taken.
bool IsCanonicalIpv4(const std::string& host)
{
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        // The first three parts end at a dot and the fourth at the host's end, so "1.2.3.4.5"
        // fails because its last part "4.5" is not a number.
        const size_t end = part < 3 ? host.find('.', start) : host.size();
        unsigned value = 0;
        if (end == std::string::npos || !ParseNumber(host.substr(start, end - start), 255, &value))
            return false;
        start = end + 1;
    }
    return true;
}

bool LooksNumeric(const std::string& label)
{
    // An all-digit label, or one starting with "0x", counts as numeric, so "example.123" is
    // refused as well.
    return AllDigits(label) || label.compare(0, 2, "0x") == 0;
}

bool CheckLabel(const std::string& label, std::string* error)
{
    if (label.empty() || label.size() > kMaxLabelLength) {
        *error = "the host has an empty or overlong name part";
        return false;
    }
    for (char c : label) {
        if (!IsLower(c) && !IsDigit(c) && c != '-') {
            const unsigned char byte = static_cast<unsigned char>(c);
            // Chooses one of three messages for the first bad byte; bytes from 0x80 up come from
            // non-ASCII UTF-8 text.
            if (byte >= 0x80)
                *error = "the host is not plain ASCII: write an international name in its xn-- form";
            else if (byte <= 0x20 || byte == 0x7f)
                *error = "the host contains a space or a control character";
            else
                *error = std::string("the host contains the character '") + c + "'";
            return false;
        }
    }
    if (label.front() == '-' || label.back() == '-') {
        *error = "a part of the host name begins or ends with '-'";
        return false;
    }
    return true;
}

// `host` is in lower case already.
bool CheckHost(const std::string& host, std::string* error)
{
    if (host.empty()) {
        *error = "the host is missing";
        return false;
    }
    // A leading bracket marks an IPv6 literal, whose colons would otherwise be split off as a
    // port.
    if (host[0] == '[') {
        *error = "IPv6 addresses are not supported";
        return false;
    }
    if (host.size() > kMaxHostLength) {
        *error = "the host is longer than 253 characters";
        return false;
    }
    size_t start = 0;
    std::string label;
    // Every dot-separated label is checked, so a trailing dot yields an empty last label and is
    // refused.
    for (;;) {
        const size_t end = host.find('.', start);
        label = host.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!CheckLabel(label, error))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (LooksNumeric(label) && !IsCanonicalIpv4(host)) {
        *error = "a numeric host must be an IPv4 address written as four decimal numbers";
        return false;
    }
    return true;
}

bool IsLoopback(const std::string& host)
{
    return host == "localhost" || host == "127.0.0.1";
}

bool Fail(std::string* error, const char* reason)
{
    *error = reason;
    return false;
}

} // namespace

bool ParseOrigin(const std::string& text, Origin* origin, std::string* error)
{
    if (text == "null")
        return Fail(error, "the opaque origin \"null\" cannot be allowed");
    // find returns the first "://", so the scheme is everything before it.
    const size_t separator = text.find(kSeparator);
    if (separator == std::string::npos)
        return Fail(error, "not an origin: expected https://host[:port]");
    Origin parsed;
    parsed.scheme = Lower(text.substr(0, separator));
    if (parsed.scheme != "https" && parsed.scheme != "http")
        return Fail(error, "only https:// origins (and http://localhost, http://127.0.0.1) are allowed");
    const std::string authority = Lower(text.substr(separator + kSeparator.size()));
    // These checks see the lower-cased authority, which still holds the port along with the host.
    if (authority.find_first_of("/?#\\") != std::string::npos)
        return Fail(error, "an origin has no path, query or fragment: write scheme://host[:port]");
    if (authority.find('@') != std::string::npos)
        return Fail(error, "user information is not allowed in an origin");
    if (authority.find('*') != std::string::npos)
        return Fail(error, "wildcards are not allowed");
    // The first colon splits host from port: "example.com:8443" gives host "example.com" and port
    // 8443, and a second colon makes the port fail to parse.
    const size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    if (!CheckHost(parsed.host, error))
        return false;
    parsed.portWritten = colon != std::string::npos;
    parsed.port = parsed.scheme == "https" ? 443 : 80;
    if (parsed.portWritten && (!ParseNumber(authority.substr(colon + 1), 65535, &parsed.port) || parsed.port == 0))
        return Fail(error, "the port must be a number from 1 to 65535 without leading zeros");
    if (parsed.scheme == "http" && !IsLoopback(parsed.host))
        return Fail(error, "plain http is allowed only for localhost and 127.0.0.1: use https://");
    *origin = parsed;
    return true;
}

std::string OriginText(const Origin& origin)
{
    std::string text = origin.scheme + kSeparator + origin.host;
    const bool defaultHttps = origin.scheme == "https" && origin.port == 443;
    if (origin.portWritten && !defaultHttps)
        text += ":" + std::to_string(origin.port);
    return text;
}

bool OriginMatches(const Origin& entry, const Origin& page)
{
    if (entry.scheme != page.scheme || entry.host != page.host)
        return false;
    const bool anyPort = entry.scheme == "http" && !entry.portWritten;
    return anyPort || entry.port == page.port;
}
