// The document in memory: parsing texts of every line-break style, queries and changes by section
// and key, and writing through a handed-in writer.
#include "text/IniDocument.h"

#include "stream/MemOutStream.h"
#include "stream/TextWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "[name]key=value;..." for every section in order.
std::wstring Dump(const CIniDocument& doc)
{
    // A section without pairs appears as "[name]" alone, so empty sections stay visible in the
    // comparison.
    std::wstring out;
    for (int s = 0; s < doc.GetSectionCount(); ++s) {
        const CIniSection* section = doc.GetSectionAt(s);
        out += L"[" + std::wstring(section->GetName()) + L"]";
        const CIniKeyList& pairs = section->GetPairs();
        for (int i = 0; i < pairs.GetCount(); ++i)
            out += std::wstring(pairs.GetKeyAt(i)) + L"=" + std::wstring(pairs.GetValueAt(i)) + L";";
    }
    return out;
}

void Parse(CIniDocument& doc, const std::wstring& text)
{
    doc.Parse(text.c_str(), static_cast<int>(text.size()));
}

std::wstring Saved(CIniDocument& doc, BOOL skipEmptySections, BOOL pairForEmptyValue)
{
    CMemOutStream memory;
    CTextWriter writer;
    // FALSE keeps the stack stream out of the writer's ownership.
    writer.Attach(&memory, FALSE);
    EXPECT_TRUE(doc.Save(skipEmptySections, pairForEmptyValue, &writer));
    writer.Close();
    // The byte length is halved to give a count of UTF-16 characters.
    return std::wstring(reinterpret_cast<const wchar_t*>(memory.GetData()), memory.GetLength() / 2);
}

const wchar_t kRegIni[] = L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.71.1=Marn1,Tiravo\r\n\r\n"
                          L"[Tools]\r\nCount=3\r\nName=Kit\r\n\r\n";

} // namespace

TEST(IniDocument, ParsesEveryLineBreakStyle)
{
    struct Case { const wchar_t* name; std::wstring text; const wchar_t* sections; };
    // Traces: "\n\r" counts as two breaks and blank lines are skipped. Lines before the first
    // header are dropped. Text splits at the first "=" and both sides are trimmed, and pairs with
    // an empty key are dropped. Comment lines become keys with empty values. A repeated key, in
    // any case, takes the later value under the first spelling. Blank headers become "Default".
    // "[[x]]" gives "x", and "[a] b" does not end in "]", so it is a key.
    const Case cases[] = {
        {L"CR LF", L"[A]\r\nk=v\r\n[B]\r\nx=1\r\n", L"[A]k=v;[B]x=1;"},
        {L"LF", L"[A]\nk=v\n[B]\nx=1\n", L"[A]k=v;[B]x=1;"},
        {L"CR", L"[A]\rk=v\r[B]\rx=1\r", L"[A]k=v;[B]x=1;"},
        {L"mixed", L"[A]\r\nk=v\n\rl=w\rm=x\r\n\n[B]\ny=2", L"[A]k=v;l=w;m=x;[B]y=2;"},
        {L"no final break", L"[A]\r\nk=v", L"[A]k=v;"},
        {L"one line", L"[A]", L"[A]"},
        {L"LF, text in brackets", L"[A]\nk=v\n[B]", L"[A]k=v;[B]"},
        {L"blank lines", L"\r\n\r\n  [A]  \r\n\t k = v \t\r\n   \r\n\r\n", L"[A]k=v;"},
        {L"before the first header", L"k=v\r\nl\r\n[A]\r\nx=1", L"[A]x=1;"},
        {L"no header", L"k=v\r\nx=1\r\n", L""},
        {L"equals signs", L"[A]\r\na = b = c\r\n=x\r\n = \r\nk=", L"[A]a=b = c;k=;"},
        {L"comments are keys", L"[A]\r\n; note\r\n# tag\r\nk=1\r\n; note\r\n", L"[A]; note=;# tag=;k=1;"},
        {L"keys merge ignoring case", L"[A]\r\nK=1\r\nk=2\r\nj=3", L"[A]K=2;j=3;"},
        {L"empty headers", L"[ ]\r\na=1\r\n[]\r\nb=2", L"[Default]a=1;[Default]b=2;"},
        {L"brackets", L"[[x]]\r\na=1\r\n[a] b\r\n", L"[x]a=1;[a] b=;"},
        {L"empty", L"", L""},
        {L"Chinese", L"[\x4E2D\x6587]\r\n\x952E=\x503C", L"[\x4E2D\x6587]\x952E=\x503C;"},
    };
    // A fresh document for each case, so no section carries over between cases.
    for (const Case& c : cases) {
        CIniDocument doc;
        Parse(doc, c.text);
        EXPECT_EQ(std::wstring(c.sections), Dump(doc)) << c.name;
    }
}

TEST(IniDocument, ParseReplacesTheContentAndStopsAtLengthOrZero)
{
    CIniDocument doc;
    Parse(doc, L"[Old]\r\na=1");
    // Only 8 characters are read, "[A]\r\nk=v", so the value is cut to "v" and the old [Old]
    // section is gone.
    doc.Parse(L"[A]\r\nk=value", 8);
    EXPECT_EQ(std::wstring(L"[A]k=v;"), Dump(doc));
    // The NUL after "k=v" ends the text before the length of 17 is reached.
    doc.Parse(L"[A]\r\nk=v\0[B]\r\nx=1", 17);
    EXPECT_EQ(std::wstring(L"[A]k=v;"), Dump(doc));
    // A length of zero or below, or a NULL text, still clears the earlier content, leaving an
    // empty document.
    for (int length : {0, -1}) {
        Parse(doc, L"[A]");
        doc.Parse(L"[B]", length);
        EXPECT_TRUE(doc.IsEmpty());
    }
    Parse(doc, L"[A]");
    doc.Parse(NULL, 5);
    EXPECT_TRUE(doc.IsEmpty());
}

TEST(IniDocument, DuplicateHeadersGiveTwoSectionsAndTheFirstIsUsed)
{
    CIniDocument doc;
    // Headers compare ignoring case, but each header still starts its own section.
    Parse(doc, L"[A]\r\nk=1\r\n[a]\r\nk=2\r\nj=3\r\n");
    CString value;
    doc.GetString(value, L"A", L"k");
    EXPECT_EQ(CString(L"1"), value);
    // "a" resolves to the first section, which has no "j", so the value is empty even though the
    // second section holds j=3.
    doc.GetString(value, L"a", L"j");
    EXPECT_EQ(CString(L""), value);
    doc.SetString(L"a", L"k", L"9");
    EXPECT_EQ(std::wstring(L"[A]\r\nk=9\r\n\r\n[a]\r\nk=2\r\nj=3\r\n\r\n"), Saved(doc, TRUE, FALSE));
    EXPECT_TRUE(doc.RemoveSection(L"A"));
    doc.GetString(value, L"A", L"k");
    // With the first section removed, the same name now reaches the second one.
    EXPECT_EQ(CString(L"2"), value);
}

TEST(IniDocument, SectionNamesAndLines)
{
    CIniDocument doc;
    Parse(doc, std::wstring(kRegIni) + L"[Empty]\r\n[Blank]\r\nk=\r\n");
    CStringArray out;
    out.Add(L"junk");
    // The junk entry is cleared before filling. [Empty] is counted too, so the names are Release,
    // Tools, Empty and Blank.
    EXPECT_EQ(4, doc.GetSectionNames(out));
    ASSERT_EQ(4, out.GetSize());
    EXPECT_EQ(CString(L"Release"), out[0]);
    EXPECT_EQ(CString(L"Blank"), out[3]);

    doc.GetSectionLines(L"tools", out, FALSE);
    ASSERT_EQ(2, out.GetSize());
    EXPECT_EQ(CString(L"Count=3"), out[0]);
    EXPECT_EQ(CString(L"Name=Kit"), out[1]);
    // The section name is matched ignoring case and surrounding brackets; TRUE returns only the
    // keys.
    doc.GetSectionLines(L"[Tools]", out, TRUE);
    ASSERT_EQ(2, out.GetSize());
    EXPECT_EQ(CString(L"Name"), out[1]);
    doc.GetSectionLines(L"Blank", out, FALSE);
    ASSERT_EQ(1, out.GetSize());
    EXPECT_EQ(CString(L"k="), out[0]);
    // A missing section and a section without pairs both leave the array empty, again clearing
    // what was in it.
    doc.GetSectionLines(L"missing", out, FALSE);
    EXPECT_EQ(0, out.GetSize());
    doc.GetSectionLines(L"Empty", out, FALSE);
    EXPECT_EQ(0, out.GetSize());
}

TEST(IniDocument, StringsAndNumbers)
{
    struct Case { const wchar_t* section; const wchar_t* key; const wchar_t* value; int number; };
    const Case cases[] = {
        {L"Tools", L"Count", L"3", 3}, {L"TOOLS", L"count", L"3", 3}, {L" [tools] ", L"NAME", L"Kit", 0},
        {L"Tools", L"x|name", L"Kit", 0}, {L"Tools", L"missing", L"", 0}, {L"missing", L"Count", L"", 0},
        {L"Numbers", L"neg", L"-7x", -7}, {L"Numbers", L"plus", L"+5", 5}, {L"Numbers", L"spaced", L"12", 12},
        {L"Numbers", L"word", L"abc", 0}, {L"Numbers", L"big", L"2147483647", 2147483647},
    };
    CIniDocument doc;
    Parse(doc, std::wstring(kRegIni) + L"[Numbers]\r\nneg=-7x\r\nplus=+5\r\nspaced=\t 12\r\nword=abc\r\n"
                                       L"big=2147483647\r\n");
    for (const Case& c : cases) {
        // "junk" shows that GetString always overwrites the value, with "" for a missing section
        // or key.
        CString value(L"junk");
        doc.GetString(value, c.section, c.key);
        EXPECT_EQ(CString(c.value), value) << c.section << L"/" << c.key;
        // GetInt reads a leading number after trimming: "-7x" gives -7, "+5" gives 5, "\t 12"
        // gives 12, and "abc" gives 0. The largest int comes through unchanged.
        EXPECT_EQ(c.number, doc.GetInt(c.section, c.key)) << c.section << L"/" << c.key;
    }
}

TEST(IniDocument, SetStringAppendsSectionsAndKeepsEmptyValues)
{
    CIniDocument doc;
    Parse(doc, L"[release]\r\n1.0.70.1=Marn1,Tiravo\r\n[Tools]\r\nk=1\r\n");
    // "Release" matches the existing "[release]", so the key is appended there, not in a new
    // section.
    doc.SetString(L"Release", L"1.0.72.1", L"Marn1,Tiravo");
    // SetString keeps an empty value as a pair. The brackets around "New" are stripped.
    doc.SetString(L"[New]", L"k", L"");
    doc.SetInt(L"Numbers", L"n", -12);
    // An empty section name maps to "Default", and so does "[ ]" below; both reach the same
    // section.
    doc.SetString(L"", L"d", L"x");
    EXPECT_EQ(std::wstring(L"[release]1.0.70.1=Marn1,Tiravo;1.0.72.1=Marn1,Tiravo;[Tools]k=1;[New]k=;"
                           L"[Numbers]n=-12;[Default]d=x;"),
              Dump(doc));
    doc.SetString(L"[ ]", L"d", L"y");
    // "K" matches "k", so the value changes while the stored spelling "k" stays.
    doc.SetString(L"Tools", L"K", L"2");
    EXPECT_EQ(std::wstring(L"[release]1.0.70.1=Marn1,Tiravo;1.0.72.1=Marn1,Tiravo;[Tools]k=2;[New]k=;"
                           L"[Numbers]n=-12;[Default]d=y;"),
              Dump(doc));
    // A NULL name also maps to the Default section, which exists by now.
    EXPECT_NE(nullptr, doc.FindSection(NULL));
    EXPECT_EQ(doc.FindSection(L"Default"), doc.FindSection(L""));
}

TEST(IniDocument, RemovingSectionsAndKeys)
{
    CIniDocument doc;
    Parse(doc, kRegIni);
    EXPECT_FALSE(doc.RemoveSection(L"missing"));
    EXPECT_FALSE(doc.RemoveKey(L"missing", L"Count"));
    EXPECT_FALSE(doc.RemoveKey(L"Tools", L"missing"));
    // Section and key lookups ignore case, and a key may be given as alternatives separated by
    // "|".
    EXPECT_TRUE(doc.RemoveKey(L"tools", L"COUNT"));
    EXPECT_TRUE(doc.RemoveKey(L"Tools", L"x|Name"));
    EXPECT_EQ(std::wstring(L"[Release]1.0.70.1=Marn1,Tiravo;1.0.71.1=Marn1,Tiravo;[Tools]"), Dump(doc));
    // A section whose pairs are all gone is left out by Save(TRUE, ...), kept by Save(FALSE, ...).
    EXPECT_EQ(std::wstring(L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.71.1=Marn1,Tiravo\r\n\r\n"),
              Saved(doc, TRUE, FALSE));
    EXPECT_EQ(std::wstring(L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.71.1=Marn1,Tiravo\r\n\r\n[Tools]\r\n\r\n"),
              Saved(doc, FALSE, FALSE));
    EXPECT_TRUE(doc.RemoveSection(L"[release]"));
    EXPECT_TRUE(doc.RemoveSection(L"Tools"));
    EXPECT_TRUE(doc.IsEmpty());
    // An empty document saves as empty text.
    EXPECT_EQ(std::wstring(L""), Saved(doc, FALSE, FALSE));
}

TEST(IniDocument, SavedTextOfKeysWithEmptyValues)
{
    CIniDocument doc;
    Parse(doc, L"[A]\r\n; comment\r\nk=\r\nv=1\r\n");
    doc.SetString(L"A", L"e", L"");
    // pairForEmptyValue FALSE writes empty-valued keys bare, comments included; TRUE adds "=" to
    // each of them.
    EXPECT_EQ(std::wstring(L"[A]\r\n; comment\r\nk\r\nv=1\r\ne\r\n\r\n"), Saved(doc, TRUE, FALSE));
    EXPECT_EQ(std::wstring(L"[A]\r\n; comment=\r\nk=\r\nv=1\r\ne=\r\n\r\n"), Saved(doc, TRUE, TRUE));

    // A key that reads as a header keeps its "=", so that it comes back as the key it was.
    Parse(doc, L"[A]\r\n[x]=\r\nk=1\r\n");
    const std::wstring saved = Saved(doc, TRUE, FALSE);
    EXPECT_EQ(std::wstring(L"[A]\r\n[x]=\r\nk=1\r\n\r\n"), saved);
    Parse(doc, saved);
    // "[x]" comes back as a key with an empty value, not as a new section.
    EXPECT_EQ(std::wstring(L"[A][x]=;k=1;"), Dump(doc));
}
