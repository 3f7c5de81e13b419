// Section headers, section names, key lines and how a section writes itself.
#include "text/IniSection.h"

#include "stream/MemOutStream.h"
#include "stream/TextWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pairs flattens a key list into "key=value;" for each entry in list order, so one string
// comparison checks keys, values, order and count at once. For example, a key "k" with value "v"
// gives "k=v;", and an empty list gives "".
std::wstring Pairs(const CIniKeyList& list)
{
    std::wstring out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += std::wstring(list.GetKeyAt(i)) + L"=" + std::wstring(list.GetValueAt(i)) + L";";
    return out;
}

// What the section writes, as text (a memory stream gets no byte-order mark).
std::wstring Written(const CIniSection& section, BOOL skipEmpty, BOOL pairForEmptyValue)
{
    CMemOutStream memory;
    CTextWriter writer;
    writer.Attach(&memory, FALSE);
    EXPECT_TRUE(section.Write(&writer, skipEmpty, pairForEmptyValue));
    // The writer is closed before the memory stream is read.
    writer.Close();
    // GetLength counts bytes, and each character here takes two bytes, so halving gives the
    // character count. For example, 10 bytes give 5 characters.
    return std::wstring(reinterpret_cast<const wchar_t*>(memory.GetData()), memory.GetLength() / 2);
}

} // namespace

// IsSectionHeader both answers and trims the line in place. Spaces, tabs, CR and LF are trimmed
// even when the answer is FALSE, so "  " becomes "". In these cases a line is a header only when,
// after trimming, it starts with '[' and ends with ']'. So "[]" and "[[x]]" pass, while "][" and
// "[a] b" fail.
TEST(IniSection, HeaderLinesAreTrimmedInPlace)
{
    struct Case { const wchar_t* line; BOOL header; const wchar_t* trimmed; };
    const Case cases[] = {
        {L"[Release]", TRUE, L"[Release]"}, {L" \t[Release] \r\n", TRUE, L"[Release]"},
        {L"[]", TRUE, L"[]"}, {L"[ ]", TRUE, L"[ ]"}, {L"[[x]]", TRUE, L"[[x]]"},
        {L"[", FALSE, L"["}, {L"]", FALSE, L"]"}, {L"][", FALSE, L"]["}, {L"[a", FALSE, L"[a"},
        {L"a]", FALSE, L"a]"}, {L"[a] b", FALSE, L"[a] b"}, {L"  ", FALSE, L""}, {L"", FALSE, L""},
        {L"k=[v]", FALSE, L"k=[v]"},
    };
    for (const Case& c : cases) {
        CString line(c.line);
        EXPECT_EQ(c.header, IsSectionHeader(line)) << c.line;
        EXPECT_EQ(CString(c.trimmed), line) << c.line;
    }
}

// Per these cases, normalising trims surrounding whitespace and peels bracket pairs while the text
// still reads as a header: "[[x]]" and "[ [x] ]" both end as "x". A section built from a name
// whose normalised form is empty is named "Default".
TEST(IniSection, NamesAreNormalised)
{
    struct Case { const wchar_t* name; const wchar_t* normalised; const wchar_t* sectionName; };
    const Case cases[] = {
        {L"Release", L"Release", L"Release"}, {L"  Release\t", L"Release", L"Release"},
        {L"[Release]", L"Release", L"Release"}, {L" [ Release ] ", L"Release", L"Release"},
        {L"[[x]]", L"x", L"x"}, {L"[ [x] ]", L"x", L"x"}, {L"[a]b]", L"a]b", L"a]b"},
        {L"[ ]", L"", L"Default"}, {L"[]", L"", L"Default"}, {L"[[]]", L"", L"Default"},
        {L"", L"", L"Default"}, {L" \t ", L"", L"Default"},
        {L"[x", L"[x", L"[x"}, {L"x]", L"x]", L"x]"},     // not headers: brackets stay
        {L"[\tx\t]", L"\tx\t", L"\tx\t"},                  // only brackets and spaces go
        {L"[\x4E2D\x6587]", L"\x4E2D\x6587", L"\x4E2D\x6587"},
    };
    for (const Case& c : cases) {
        // The output starts as "junk" to show that NormalizeSectionName replaces the output rather
        // than appending to it.
        CString out(L"junk");
        NormalizeSectionName(c.name, out);
        EXPECT_EQ(CString(c.normalised), out) << c.name;
        CIniSection section(c.name);
        EXPECT_EQ(CString(c.sectionName), section.GetName()) << c.name;
    }
    CIniSection section(L"a");
    // A NULL name falls back to "Default", just as an empty name does.
    section.SetName(NULL);
    EXPECT_EQ(CString(L"Default"), section.GetName());
}

// AddLine splits only at the first '=' and trims spaces and tabs around the key and the value. A
// line without '=' becomes a key with an empty value; comment-looking lines get no special
// treatment. A line whose key is empty after trimming adds nothing, so "=value" and "  =  " leave
// the list empty.
TEST(IniSection, KeyLinesSplitAtTheFirstEqualsSign)
{
    struct Case { const wchar_t* line; const wchar_t* pairs; };
    const Case cases[] = {
        {L"a = b = c", L"a=b = c;"},
        {L"1.0.72.1=Marn1,Tiravo", L"1.0.72.1=Marn1,Tiravo;"},
        {L"key", L"key=;"},
        {L"; comment", L"; comment=;"},
        {L"# note", L"# note=;"},
        {L"k=", L"k=;"},
        {L"=value", L""},               // no key: dropped
        {L"  =  ", L""},
        {L"\tk\t=\tv\t", L"k=v;"},
        {L"\x952E=\x503C", L"\x952E=\x503C;"},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh section, so Pairs holds only that line's pair.
        CIniSection section(L"s");
        section.AddLine(c.line);
        EXPECT_EQ(std::wstring(c.pairs), Pairs(section.GetPairs())) << c.line;
    }
}

TEST(IniSection, WritesHeaderPairsAndAnEmptyLine)
{
    CIniSection section(L"[Release]");
    section.AddLine(L"1.0.72.1=Marn1,Tiravo");
    section.AddLine(L"; comment");
    section.AddLine(L"k=a=b");
    EXPECT_EQ(std::wstring(L"[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n; comment\r\nk=a=b\r\n\r\n"),
              Written(section, TRUE, FALSE));
    EXPECT_EQ(std::wstring(L"[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n; comment=\r\nk=a=b\r\n\r\n"),
              Written(section, FALSE, TRUE));

    // A key alone that would read as a header keeps its "=".
    CIniSection headerLike(L"A");
    headerLike.AddLine(L"[ ]=");
    headerLike.AddLine(L"[x] =  ");
    headerLike.AddLine(L"[x=");
    // "[ ]" and "[x]" keep their "=", because written bare they would read back as headers. "[x] =
    // " is trimmed to key "[x]" first. "[x=" splits into key "[x" with an empty value, which is
    // not a header, so it is written bare.
    EXPECT_EQ(std::wstring(L"[A]\r\n[ ]=\r\n[x]=\r\n[x\r\n\r\n"), Written(headerLike, TRUE, FALSE));

    // The name "[ ]" normalises to "Default". With no pairs, skipEmpty TRUE writes nothing, while
    // FALSE still writes the header and the closing empty line.
    CIniSection empty(L"[ ]");
    EXPECT_EQ(std::wstring(L""), Written(empty, TRUE, FALSE));
    EXPECT_EQ(std::wstring(L"[Default]\r\n\r\n"), Written(empty, FALSE, FALSE));
}
