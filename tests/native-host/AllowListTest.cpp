// The allow-list as the host reads it for every request: from the user's registry, whatever state
// registration or a hand edit left it in.
#include "AllowList.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The key that IsOriginAllowed and WriteAllowList use, under HKEY_CURRENT_USER.
const wchar_t kKey[] = L"Software\\KeyBridge\\NativeHost";

// RegDeleteKeyW removes only a key without subkeys, so the child goes first and the parent second.
// Failures are ignored because the keys may not exist.
void RemoveList()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KeyBridge");
}

// Stores the value as raw bytes, the way a hand edit or another program might.
void StoreRaw(DWORD type, const std::wstring& data, size_t bytes)
{
    // bytes is separate from data so a test can store a value with no terminator or with zero
    // bytes. A failed ASSERT here returns from this helper only, not from the test.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"AllowedOrigins", 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                            static_cast<DWORD>(bytes)));
    RegCloseKey(key);
}

// A REG_MULTI_SZ of these entries, properly ended by an empty string.
void StoreList(const std::vector<std::wstring>& entries)
{
    // {"a", "b"} becomes "a\0b\0\0". An empty vector gives a single NUL, which is 2 bytes.
    std::wstring data;
    for (const std::wstring& entry : entries)
        data += entry + L'\0';
    data += L'\0';
    StoreRaw(REG_MULTI_SZ, data, data.size() * sizeof(wchar_t));
}

// Removing the key before and after each test keeps a list from an earlier run or another test
// from leaking in.
class AllowList : public ::testing::Test {
protected:
    void SetUp() override { RemoveList(); }
    void TearDown() override { RemoveList(); }
};

// Covers https, an explicit port, localhost, a loopback IP, another host and the opaque "null"
// origin.
const char* const kPages[] = {"https://example.com", "http://localhost:3000", "http://127.0.0.1:8000",
                              "https://other.example", "null"};

void ExpectNobodyServed(const char* state)
{
    for (const char* page : kPages)
        EXPECT_FALSE(IsOriginAllowed(page)) << state << ": " << page;
}

} // namespace

// Walks from no key, through a key with no value, to three ways of storing a list with no entries.
// Each one must refuse every page.
TEST_F(AllowList, AMissingOrEmptyListServesNobody)
{
    ExpectNobodyServed("no key");
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    RegCloseKey(key);
    ExpectNobodyServed("no value");
    StoreList({});
    ExpectNobodyServed("empty list");
    StoreRaw(REG_MULTI_SZ, L"", 0);
    ExpectNobodyServed("zero bytes");
    // Stored as two NULs: an entry that is empty, not an empty list.
    StoreList({L""});
    ExpectNobodyServed("one empty string");
}

// The same valid origin stored under other value types must still not count.
TEST_F(AllowList, OnlyAMultiStringValueCounts)
{
    const std::wstring text = L"https://example.com";
    StoreRaw(REG_SZ, text, (text.size() + 1) * sizeof(wchar_t));
    ExpectNobodyServed("REG_SZ");
    StoreRaw(REG_EXPAND_SZ, text, (text.size() + 1) * sizeof(wchar_t));
    ExpectNobodyServed("REG_EXPAND_SZ");
    // REG_BINARY is stored without a terminator, as raw text bytes.
    StoreRaw(REG_BINARY, text, text.size() * sizeof(wchar_t));
    ExpectNobodyServed("REG_BINARY");
}

TEST_F(AllowList, ServesTheListedOriginsAndNoOther)
{
    StoreList({L"https://example.com", L"http://localhost"});
    EXPECT_TRUE(IsOriginAllowed("https://example.com"));
    // The localhost entry admits a page on any port, while below the example.com entry does not
    // admit port 8443. A trailing slash, a different scheme and an empty origin all fail.
    EXPECT_TRUE(IsOriginAllowed("http://localhost:3000"));
    EXPECT_TRUE(IsOriginAllowed("http://localhost"));
    EXPECT_FALSE(IsOriginAllowed("http://127.0.0.1:8000")); // not named
    EXPECT_FALSE(IsOriginAllowed("https://other.example"));
    EXPECT_FALSE(IsOriginAllowed("https://example.com:8443"));
    EXPECT_FALSE(IsOriginAllowed("https://example.com/"));
    EXPECT_FALSE(IsOriginAllowed("http://example.com"));
    EXPECT_FALSE(IsOriginAllowed(""));
}

TEST_F(AllowList, EntriesThatAreNotOriginsServeNobody)
{
    // A hand-edited list: what registration would refuse is skipped, the rest still counts.
    StoreList({L"http://other.example", L"https://*.example.com", L"null", L"https://example.com/", L"*",
               L"https://b\u00FCcher.example", L"http://127.0.0.1"});
    EXPECT_FALSE(IsOriginAllowed("http://other.example"));
    EXPECT_FALSE(IsOriginAllowed("https://www.example.com"));
    EXPECT_FALSE(IsOriginAllowed("null"));
    EXPECT_FALSE(IsOriginAllowed("https://example.com"));
    // The UTF-8 spelling of the listed non-ASCII host still fails.
    EXPECT_FALSE(IsOriginAllowed("https://b\xC3\xBC" "cher.example"));
    EXPECT_TRUE(IsOriginAllowed("http://127.0.0.1:8000"));
}

TEST_F(AllowList, AListWithoutItsEndingIsStillRead)
{
    // The size leaves out every terminator, so the last entry ends only at the value's length. It
    // must still be read whole, and its prefix must not match.
    const std::wstring data = std::wstring(L"https://a.example") + L'\0' + L"https://example.com";
    StoreRaw(REG_MULTI_SZ, data, data.size() * sizeof(wchar_t));
    EXPECT_TRUE(IsOriginAllowed("https://a.example"));
    EXPECT_TRUE(IsOriginAllowed("https://example.com"));
    EXPECT_FALSE(IsOriginAllowed("https://example.co"));
}

// No caching: each edit to the registry, including deleting the key, shows in the very next call.
TEST_F(AllowList, EveryCallReadsTheListAfresh)
{
    StoreList({L"https://example.com"});
    EXPECT_TRUE(IsOriginAllowed("https://example.com"));
    StoreList({L"https://other.example"});
    EXPECT_FALSE(IsOriginAllowed("https://example.com"));
    EXPECT_TRUE(IsOriginAllowed("https://other.example"));
    RemoveList();
    EXPECT_FALSE(IsOriginAllowed("https://other.example"));
}

// changed is true for new content, false for an identical list, and true for the same entries in
// another order, so order counts as a change.
TEST_F(AllowList, WritingReplacesTheListAndSaysWhetherItChanged)
{
    StoreList({L"https://old.example"});
    bool changed = false;
    ASSERT_EQ(ERROR_SUCCESS, WriteAllowList({"https://example.com", "http://127.0.0.1"}, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ((std::vector<std::string>{"https://example.com", "http://127.0.0.1"}), ReadAllowList());
    EXPECT_FALSE(IsOriginAllowed("https://old.example"));
    ASSERT_EQ(ERROR_SUCCESS, WriteAllowList({"https://example.com", "http://127.0.0.1"}, &changed));
    EXPECT_FALSE(changed);
    ASSERT_EQ(ERROR_SUCCESS, WriteAllowList({"http://127.0.0.1", "https://example.com"}, &changed));
    EXPECT_TRUE(changed);

    // Stored as a REG_MULTI_SZ that ends in two NULs.
    wchar_t data[64] = {};
    DWORD type = 0;
    // 64 wide characters hold the expected 38 (16 + 1 + 19 + 1 + 1). size comes back in bytes,
    // hence the division by sizeof(wchar_t) below.
    DWORD size = sizeof data;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key));
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueExW(key, L"AllowedOrigins", nullptr, &type, reinterpret_cast<BYTE*>(data), &size));
    RegCloseKey(key);
    EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);
    const std::wstring expected = std::wstring(L"http://127.0.0.1") + L'\0' + L"https://example.com" + L'\0' + L'\0';
    EXPECT_EQ(expected, std::wstring(data, size / sizeof(wchar_t)));
}
