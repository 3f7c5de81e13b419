// The key/value pairs of a section: lookup ignoring case and by alternatives, trimming, removal.
#include "text/IniKeyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "key=value;" for every pair in order.
std::wstring Pairs(const CIniKeyList& list)
{
    // Keys and values are read by index, so the string also shows their order.
    std::wstring out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += std::wstring(list.GetKeyAt(i)) + L"=" + std::wstring(list.GetValueAt(i)) + L";";
    return out;
}

void Fill(CIniKeyList& list, const std::vector<const wchar_t*>& keys)
{
    for (const wchar_t* key : keys)
        list.Set(key, L"v", TRUE);
}

} // namespace

TEST(IniKeyList, FindByKeyOrAlternatives)
{
    // Find returns the index of the stored key or -1. The argument is split at "|" into
    // alternatives, each trimmed and compared with whole keys ignoring case. Stored order decides
    // when two match. Empty alternatives match nothing, and "=" has no special meaning.
    struct Case { const wchar_t* key; int index; };
    const Case cases[] = {
        {L"Name", 0}, {L"NAME", 0}, {L"alias", 1}, {L"ALIAS", 1}, {L"missing", -1}, {L"", -1},
        {L"Nick|Alias", 1},         // a later alternative matches
        {L"alias|Name", 0},         // the order of the stored keys decides
        {L" Nick |  ALIAS  ", 1},   // spaces around an alternative do not count
        {L"Nam|Nick", -1},          // an alternative matches only whole keys
        {L"Names|Aliases", -1},
        {L"|", -1}, {L"||", -1}, {L"Nick| |", -1},
        {L"Other|x", 2}, {L"x|OTHER", 2},
        {L"x=y|Other", 2},
    };
    CIniKeyList list;
    Fill(list, {L"Name", L"alias", L"Other"});
    for (const Case& c : cases)
        EXPECT_EQ(c.index, list.Find(c.key)) << c.key;
    // A NULL key finds nothing.
    EXPECT_EQ(-1, list.Find(NULL));
}

TEST(IniKeyList, AlternativesMatchOnlyTheKeyTheyName)
{
    CIniKeyList list;
    Fill(list, {L"Name Two", L"Al"});
    // Only the sides of an alternative are trimmed, so the inner space of "name two" stays and
    // matches "Name Two".
    EXPECT_EQ(0, list.Find(L"x|name two"));
    EXPECT_EQ(1, list.Find(L"a|al"));
    // Neither "a", "l" nor "name" is a whole stored key.
    EXPECT_EQ(-1, list.Find(L"a|l|name"));
}

TEST(IniKeyList, GetWithResultOrDefault)
{
    CIniKeyList list;
    list.Set(L"Version", L"1.0", TRUE);
    list.Set(L"Empty", L"", TRUE);

    CString value(L"junk");
    // Get(key, value) returns TRUE on a match, even for an empty value.
    EXPECT_TRUE(list.Get(L"version", value));
    EXPECT_EQ(CString(L"1.0"), value);
    EXPECT_TRUE(list.Get(L"empty", value));
    EXPECT_EQ(CString(L""), value);
    value = L"junk";
    EXPECT_FALSE(list.Get(L"missing", value));
    // A miss returns FALSE and still clears the value to "".
    EXPECT_EQ(CString(L""), value);

    EXPECT_EQ(CString(L"1.0"), list.Get(L"VERSION", L"none"));
    EXPECT_EQ(CString(L"none"), list.Get(L"missing", L"none"));
    // A NULL default gives "".
    EXPECT_EQ(CString(L""), list.Get(L"missing", static_cast<LPCTSTR>(NULL)));
    EXPECT_EQ(CString(L"1.0"), list.Get(L"x|version", L"none"));
}

TEST(IniKeyList, SetTrimsReplacesInPlaceAndRemoves)
{
    struct Step { const wchar_t* key; const wchar_t* value; BOOL keepEmpty; const wchar_t* pairs; };
    // Steps traced: the key and value are trimmed. A blank or NULL key does nothing. A NULL value
    // counts as empty. With keepEmpty FALSE, an empty value removes an existing pair and adds
    // nothing for a new key.
    const Step steps[] = {
        {L"  a ", L" 1 ", FALSE, L"a=1;"},
        {L"b", L"2", FALSE, L"a=1;b=2;"},
        {L"A", L"3", FALSE, L"a=3;b=2;"},                 // the stored spelling of the key stays
        {L"", L"x", TRUE, L"a=3;b=2;"},                    // an empty key does nothing
        {L" \t ", L"x", TRUE, L"a=3;b=2;"},
        {NULL, L"x", TRUE, L"a=3;b=2;"},
        {L"c", L"", TRUE, L"a=3;b=2;c=;"},                 // kept with an empty value
        {L"c", L"x = y", TRUE, L"a=3;b=2;c=x = y;"},
        {L"A", L"  ", FALSE, L"b=2;c=x = y;"},            // an empty value removes the pair
        {L"missing", L"", FALSE, L"b=2;c=x = y;"},
        {L"d", NULL, TRUE, L"b=2;c=x = y;d=;"},
        {L"b", L"\t", TRUE, L"b=;c=x = y;d=;"},
    };
    CIniKeyList list;
    for (const Step& s : steps) {
        // The steps build on one list, so each expected string includes all earlier steps.
        list.Set(s.key, s.value, s.keepEmpty);
        EXPECT_EQ(std::wstring(s.pairs), Pairs(list)) << (s.key ? s.key : L"(null)");
    }
}

TEST(IniKeyList, SetAllInOrderAndWithMissingValues)
{
    CStringArray keys;
    CStringArray values;
    for (const wchar_t* k : {L"x", L"y", L"X", L"z", L"w"})
        keys.Add(k);
    for (const wchar_t* v : {L"1", L"2", L"3", L""})
        values.Add(v);

    CIniKeyList list;
    // keys[i] pairs with values[i]. "X" replaces x's value with 3 under the spelling "x". Keys
    // beyond the four values get "". With FALSE, those empty pairs are dropped.
    list.SetAll(keys, values, FALSE);
    EXPECT_EQ(std::wstring(L"x=3;y=2;"), Pairs(list));

    CIniKeyList kept;
    kept.SetAll(keys, values, TRUE);
    // With keepEmpty TRUE, z and w stay with empty values.
    EXPECT_EQ(std::wstring(L"x=3;y=2;z=;w=;"), Pairs(kept));
}

TEST(IniKeyList, RemoveAtTakesThePairFromBothArrays)
{
    CIniKeyList list;
    list.Set(L"a", L"1", TRUE);
    list.Set(L"b", L"2", TRUE);
    list.Set(L"c", L"3", TRUE);
    list.RemoveAt(1);
    EXPECT_EQ(std::wstring(L"a=1;c=3;"), Pairs(list));
    // An index below zero or past the end is ignored.
    list.RemoveAt(-1);
    list.RemoveAt(2);
    EXPECT_EQ(std::wstring(L"a=1;c=3;"), Pairs(list));
    EXPECT_EQ(1, list.Find(L"C"));
    // A new key goes at the end, after the indices shifted down for the removal.
    list.Set(L"B", L"4", TRUE);
    EXPECT_EQ(2, list.Find(L"b"));
    list.RemoveAt(0);
    EXPECT_EQ(-1, list.Find(L"a"));
    EXPECT_EQ(0, list.Find(L"c"));
    EXPECT_EQ(1, list.Find(L"x|b"));
    list.RemoveAt(0);
    list.RemoveAt(0);
    EXPECT_EQ(std::wstring(L""), Pairs(list));
    EXPECT_EQ(-1, list.Find(L"b"));
}

TEST(IniKeyList, KeysWithBarsAreLookedUpAsAlternatives)
{
    CIniKeyList list;
    list.Set(L"x|y", L"1", TRUE);
    // "x|y" is stored as written, but a lookup reads it as the alternatives x and y.
    list.Set(L"X|Y", L"2", TRUE); // looks for x or y, finds neither: a second pair
    list.Set(L"y", L"3", TRUE);
    // "Y" finds the plain "y", which takes the value 4.
    list.Set(L"a|Y", L"4", TRUE); // finds y
    EXPECT_EQ(std::wstring(L"x|y=1;X|Y=2;y=4;"), Pairs(list));
    // A stored key containing "|" can never be found again, since every lookup splits at "|".
    EXPECT_EQ(-1, list.Find(L"x"));
    list.RemoveAt(0);
    // Removing index 0 moved the plain "y" from 2 to 1.
    EXPECT_EQ(1, list.Find(L"Y"));
}

TEST(IniKeyList, NonAsciiLettersFoldOnlyAsTheComparisonsFold)
{
    CIniKeyList list;
    list.Set(L"\x00C4rger", L"1", TRUE);
    // Whole-key comparison folds only A-Z, so a first letter outside that range must match
    // exactly.
    list.Set(L"\x00E4rger", L"2", TRUE); // a different key: only A-Z fold
    list.Set(L"Stra\x00DF" L"e", L"3", TRUE);
    EXPECT_EQ(std::wstring(L"\x00C4rger=1;\x00E4rger=2;Stra\x00DF" L"e=3;"), Pairs(list));
    // The rest of the letters fold, so upper-case A-Z letters still find the same stored key.
    EXPECT_EQ(0, list.Find(L"\x00C4RGER"));
    EXPECT_EQ(1, list.Find(L"\x00E4rGeR"));
    // An alternative is lower-cased fully and then matches a stored key lower-cased in A-Z only.
    EXPECT_EQ(1, list.Find(L"x|\x00C4RGER"));
    // Fully lower-cased, the alternative begins with the lower-case form and so finds index 1, not
    // 0.
    EXPECT_EQ(1, list.Find(L"\x00E4RGER|x"));
    // The letter outside A-Z is kept as it is, and the remaining letters fold, so the alternative
    // finds index 2.
    EXPECT_EQ(2, list.Find(L"x|STRA\x00DF" L"E"));
}
