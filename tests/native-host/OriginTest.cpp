// Origins as registration takes them and as the host compares a page's origin with the list.
#include "Origin.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

bool Matches(const std::string& entryText, const std::string& pageText)
{
    Origin entry;
    Origin page;
    std::string error;
    return ParseOrigin(entryText, &entry, &error) && ParseOrigin(pageText, &page, &error)
        && OriginMatches(entry, page);
}

} // namespace

TEST(OriginParse, TakesHttpsAndLoopbackHttpInCanonicalForm)
{
    struct Case { const char* text; const char* canonical; };
    const Case cases[] = {
        {"https://example.com", "https://example.com"},
        {"HTTPS://Example.COM", "https://example.com"},
        {"https://example.com:443", "https://example.com"},
        {"https://example.com:8443", "https://example.com:8443"},
        {"https://a-b.c1.example:65535", "https://a-b.c1.example:65535"},
        {"https://xn--fiqs8s.example", "https://xn--fiqs8s.example"},
        {"https://intranet", "https://intranet"},
        {"https://10.1.2.3:9000", "https://10.1.2.3:9000"},
        {"https://127.0.0.1", "https://127.0.0.1"},
        {"https://localhost", "https://localhost"},
        {"http://localhost", "http://localhost"},
        {"HTTP://LocalHost", "http://localhost"},
        {"http://127.0.0.1", "http://127.0.0.1"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:80", "http://localhost:80"},
        {"http://localhost:443", "http://localhost:443"},
    };
    for (const Case& c : cases) {
        Origin origin;
        std::string error;
        ASSERT_TRUE(ParseOrigin(c.text, &origin, &error)) << c.text << ": " << error;
        EXPECT_EQ(c.canonical, OriginText(origin)) << c.text;
        // The canonical text reads back as the same origin.
        Origin again;
        ASSERT_TRUE(ParseOrigin(OriginText(origin), &again, &error)) << c.text;
        EXPECT_EQ(OriginText(origin), OriginText(again));
        EXPECT_EQ(origin.port, again.port);
    }
}

TEST(OriginParse, RefusesEverythingElseWithTheReason)
{
    struct Case { std::string text; const char* reason; };
    const Case cases[] = {
        {"", "not an origin"},
        {"null", "\"null\""},
        {"example.com", "not an origin"},
        {" https://example.com", "only https://"},
        {"ftp://example.com", "only https://"},
        {"file:///c:/pages", "only https://"},
        {"chrome-extension://fcooaifacoankchekdeibpfjaimeahoi", "only https://"},
        {"ws://localhost", "only https://"},
        {"http://example.com", "plain http"},
        {"http://127.0.0.2", "plain http"},
        {"http://localhost.example.com", "plain http"},
        {"http://[::1]:8080", "IPv6"},
        {"https://example.com/", "no path"},
        {"https://example.com/app", "no path"},
        {"https://example.com?x=1", "no path"},
        {"https://example.com#top", "no path"},
        {"https://example.com\\app", "no path"},
        {"https://user@example.com", "user information"},
        {"https://user:secret@example.com", "user information"},
        {"https://*.example.com", "wildcards"},
        {"https://*", "wildcards"},
        {"https://example.com:*", "wildcards"},
        {"http://127.0.0.1:*", "wildcards"},
        {"https://", "host is missing"},
        {"https://:443", "host is missing"},
        {"https://example.com:", "port"},
        {"https://example.com:0", "port"},
        {"https://example.com:65536", "port"},
        {"https://example.com:0443", "port"},
        {"https://example.com:+443", "port"},
        {"https://example.com:44 3", "port"},
        {"https://example.com:443:443", "port"},
        {"https://.example.com", "empty or overlong"},
        {"https://example..com", "empty or overlong"},
        {"https://example.com.", "empty or overlong"},
        {"https://" + std::string(64, 'a') + ".com", "empty or overlong"},
        {"https://" + std::string(200, 'a') + "." + std::string(60, 'b'), "longer than 253"},
        {"https://-example.com", "begins or ends with '-'"},
        {"https://example-.com", "begins or ends with '-'"},
        {"https://ex_ample.com", "character '_'"},
        {"https://ex%61mple.com", "character '%'"},
        {"https://exa mple.com", "space or a control character"},
        {"https://example.com\t", "space or a control character"},
        {"https://example.com\0.evil.com"s, "space or a control character"},
        {"https://b\xC3\xBC" "cher.example", "xn-- form"},
        {"https://[::1]", "IPv6"},
        {"https://127.1", "IPv4"},
        {"https://0x7f.0.0.1", "IPv4"},
        {"https://256.0.0.1", "IPv4"},
        {"https://01.2.3.4", "IPv4"},
        {"https://1.2.3.4.5", "IPv4"},
        {"https://example.0x10", "IPv4"},
    };
    for (const Case& c : cases) {
        Origin origin;
        std::string error;
        EXPECT_FALSE(ParseOrigin(c.text, &origin, &error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.text << ": " << error;
    }
}

TEST(OriginMatch, SameSchemeHostAndPortOnlyAndAnyPortForALoopbackEntryWithout)
{
    struct Case { const char* entry; std::string page; bool served; };
    const Case cases[] = {
        {"https://example.com", "https://example.com", true},
        {"https://example.com", "https://EXAMPLE.com", true},
        {"https://example.com", "https://example.com:443", true},
        {"https://example.com:443", "https://example.com", true},
        {"https://example.com", "https://example.com:8443", false},
        {"https://example.com:8443", "https://example.com:8443", true},
        {"https://example.com:8443", "https://example.com", false},
        {"https://example.com", "https://www.example.com", false},
        {"https://example.com", "https://example.com.evil.com", false},
        {"https://example.com", "https://notexample.com", false},
        {"https://example.com", "http://example.com", false},
        {"https://example.com", "https://example.com/", false},
        {"https://example.com", "https://example.com\0"s, false},
        {"https://example.com", "https://user@example.com", false},
        {"https://example.com", "null", false},
        {"https://localhost", "https://localhost:8443", false},
        {"https://localhost", "http://localhost:443", false},
        {"https://127.0.0.1", "https://127.0.0.1", true},
        {"http://localhost", "http://localhost", true},
        {"http://localhost", "http://localhost:3000", true},
        {"http://localhost", "http://localhost:65535", true},
        {"http://localhost", "https://localhost", false},
        {"http://localhost", "http://127.0.0.1:3000", false},
        {"http://127.0.0.1", "http://127.0.0.1:5000", true},
        {"http://127.0.0.1", "http://localhost:5000", false},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8081", false},
        {"http://127.0.0.1:8080", "http://127.0.0.1", false},
        {"http://localhost:80", "http://localhost", true},
        {"http://localhost:80", "http://localhost:8080", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.served, Matches(c.entry, c.page)) << c.entry << " / " << c.page;
}
