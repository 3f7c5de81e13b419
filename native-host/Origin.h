// A web page's origin as the allow-list sees it: scheme, host and port, parsed strictly so that a
// list entry and the origin a browser reports for a tab compare part by part.
#pragma once

#include <string>

struct Origin {
    std::string scheme;   // "https" or "http", lower case
    std::string host;     // lower case
    unsigned port = 0;    // the port written, else the scheme's default (443, 80)
    bool portWritten = false;
};

// Parses "https://host[:port]", or "http://localhost" / "http://127.0.0.1" with an optional port.
// Anything else (other schemes and http hosts, paths, user information, wildcards, "null", IPv6
// literals, names that are not plain ASCII) is refused with the reason in `error`.
bool ParseOrigin(const std::string& text, Origin* origin, std::string* error);

// The canonical text of an origin: lower case, https without its default port 443.
std::string OriginText(const Origin& origin);

// Whether a list entry serves a page of this origin: the same scheme, host and port, where an
// http loopback entry written without a port serves every port of that host.
bool OriginMatches(const Origin& entry, const Origin& page);
