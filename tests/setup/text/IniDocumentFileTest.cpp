// The document on real files: the reg.ini shapes the installer leaves behind, earlier files in
// every encoding, round trips, saves that cannot write, and Windows' own profile reader on what
// Save writes.
#include "ScratchFolder.h"
#include "IniTestFiles.h"
#include "text/IniDocument.h"

#include "afx/AfxSystemMessage.h"
#include "stream/FileOutStream.h"
#include "stream/TextWriter.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The version that each install records as a key in the [Release] section, with kMark as its
// value.
const wchar_t kVersion[] = L"1.0.72.1";
const wchar_t kMark[] = L"Marn1,Tiravo";

// What the install sequence does with reg.ini.
BOOL RecordInstall(const std::wstring& path)
{
    CIniDocument doc;
    // The result of Load is ignored, so a missing or unreadable file starts an empty document.
    // Load still keeps the path, and Save with a NULL writer writes to that path. Save(TRUE,
    // FALSE, ...) leaves out sections without pairs and writes keys with empty values without
    // their "=".
    doc.Load(path.c_str());
    doc.SetString(L"Release", kVersion, kMark);
    return doc.Save(TRUE, FALSE, NULL);
}

// An earlier reg.ini, with a line before the first header, a comment, Chinese names and values, a
// section without pairs and a key with an empty value.
const std::wstring kEarlier = L"Lost=line\r\n[Tools]\r\nCount=3\r\n; note\r\nFlag=\r\n\r\n"
                              L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n\r\n"
                              L"[\x7EC4\x4EF6]\r\n\x540D\x79F0=\x5BA2\x6237\x7AEF\r\n[Empty]\r\n";
// kEarlier traced through RecordInstall. "Lost=line" comes before any header and is dropped,
// "Flag=" is written as "Flag", and [Empty] has no pairs, so it is left out. The new version is
// appended at the end of [Release], and each section ends with a blank line.
const std::wstring kAfterInstall = L"[Tools]\r\nCount=3\r\n; note\r\nFlag\r\n\r\n"
                                   L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"
                                   L"[\x7EC4\x4EF6]\r\n\x540D\x79F0=\x5BA2\x6237\x7AEF\r\n\r\n";

std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    // The next search starts after the inserted text, so a replacement that itself contains `from`
    // is not scanned again.
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The path of the holder program beside this test program.
std::wstring HolderPath()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    std::wstring path = self;
    // Keeps everything up to and including the last backslash, so IniFileHolder.exe must sit in
    // the same folder as the test program.
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"IniFileHolder.exe";
}

// The file held open without sharing by another process for the lifetime of this object.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
    {
        // The process id and a per-process counter make the event names differ between HeldFile
        // objects and between test processes running at the same time.
        static int serial = 0;
        const std::wstring events = L"IniFileHolder-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(++serial);
        // Manual-reset events that start unset. The holder opens them by the base name plus
        // ".ready" and ".release".
        m_ready = CreateEventW(NULL, TRUE, FALSE, (events + L".ready").c_str());
        m_release = CreateEventW(NULL, TRUE, FALSE, (events + L".release").c_str());
        // The base event name is passed unquoted. It holds only letters, digits and dashes, so the
        // holder receives exactly two arguments.
        std::wstring command = L"\"" + HolderPath() + L"\" \"" + path + L"\" " + events;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        // If the launch fails, m_process stays NULL and m_held stays false, so IsHeld reports that
        // nothing is held.
        if (!CreateProcessW(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
            return;
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        HANDLE waits[] = {m_ready, m_process};
        // Only WAIT_OBJECT_0 means the ready event came first. The holder exiting early, for
        // example because it could not open the file, or 30 s passing, leaves m_held false.
        m_held = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    }
    ~HeldFile()
    {
        // Release is set before the wait, so the holder closes the file and exits. Waiting for it
        // means the file is free again when the destructor returns. Without the event, the holder
        // would keep the file for up to 60 s.
        SetEvent(m_release);
        if (m_process != NULL) {
            WaitForSingleObject(m_process, 30000);
            CloseHandle(m_process);
        }
        CloseHandle(m_ready);
        CloseHandle(m_release);
    }
    // Copies would close the same handles twice.
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool IsHeld() const { return m_held; }

private:
    HANDLE m_ready = NULL;
    HANDLE m_release = NULL;
    HANDLE m_process = NULL;
    bool m_held = false;
};

} // namespace

// With no earlier file, Save creates one. It holds a UTF-16LE byte-order mark, then the single
// [Release] section with CR LF breaks and a closing blank line.
TEST(IniDocumentFile, FreshRegIni)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"reg.ini");
    ASSERT_TRUE(RecordInstall(path));
    // Literals are split wherever "\0" would be followed by a digit from 0 to 7, which would
    // otherwise join into a longer octal escape.
    static const char kBytes[] = "\xFF\xFE[\0R\0e\0l\0e\0a\0s\0e\0]\0\r\0\n\0"
                                 "1\0.\0" "0\0.\0" "7\0" "2\0.\0" "1\0=\0M\0a\0r\0n\0" "1\0,\0T\0i\0r\0a\0v\0o\0"
                                 "\r\0\n\0\r\0\n\0";
    const std::string expected(kBytes, sizeof(kBytes) - 1);
    // 2 mark bytes + 36 characters × 2 bytes = 74; sizeof - 1 drops the literal's own terminating
    // NUL.
    ASSERT_EQ(74u, expected.size());
    EXPECT_EQ(expected, ReadBytes(path));
    // Only reg.ini is left, so the intermediate file Save writes does not remain.
    EXPECT_EQ(std::set<std::wstring>{L"reg.ini"}, folder.Entries());
}

// Load must recognise UTF-8 and UTF-16LE with or without a mark, and LF or CR breaks. Whatever the
// input, Save always writes the same UTF-16LE text with a mark and CR LF breaks.
TEST(IniDocumentFile, EarlierFilesInEveryEncoding)
{
    struct Case { const wchar_t* name; std::string bytes; };
    const Case cases[] = {
        {L"UTF-8 with mark", "\xEF\xBB\xBF" + CodePageBytes(kEarlier, CP_UTF8)},
        {L"UTF-8", CodePageBytes(kEarlier, CP_UTF8)},
        {L"UTF-16LE with mark", Utf16Bytes(kEarlier)},
        {L"UTF-16LE", Utf16Bytes(kEarlier, false)},
        {L"UTF-8 with LF line ends", CodePageBytes(Replace(kEarlier, L"\r\n", L"\n"), CP_UTF8)},
        {L"UTF-16LE with CR line ends", Utf16Bytes(Replace(kEarlier, L"\r\n", L"\r"))},
        {L"written by Save", Utf16Bytes(kAfterInstall)},
    };
    // Each case gets its own scratch folder, so a leftover file from one encoding cannot affect
    // the next.
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::wstring path = folder.Path(L"reg.ini");
        WriteBytes(path, c.bytes);
        EXPECT_TRUE(RecordInstall(path)) << c.name;
        EXPECT_EQ(Utf16Bytes(kAfterInstall), ReadBytes(path)) << c.name;
        EXPECT_EQ(std::set<std::wstring>{L"reg.ini"}, folder.Entries()) << c.name;
    }
}

// The section lookup ignores case, and the stored spelling of the header is kept. An existing key
// keeps its place and gets the new value. A new key goes at the end of its section, and a missing
// section is appended as "Release" at the end of the file.
TEST(IniDocumentFile, SameVersionIsRewrittenInPlaceAndANewOneAppended)
{
    struct Case { const wchar_t* name; std::wstring earlier; std::wstring after; };
    const Case cases[] = {
        {L"same version", L"[release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.72.1=old\r\n1.0.73.1=Marn1\r\n[Tools]\r\nk=1\r\n",
         L"[release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.72.1=Marn1,Tiravo\r\n1.0.73.1=Marn1\r\n\r\n[Tools]\r\nk=1\r\n\r\n"},
        {L"new version", L"[RELEASE]\r\n1.0.70.1=Marn1,Tiravo\r\n[Tools]\r\nk=1\r\n",
         L"[RELEASE]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n[Tools]\r\nk=1\r\n\r\n"},
        {L"no release section", L"[Tools]\r\nk=1\r\n",
         L"[Tools]\r\nk=1\r\n\r\n[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"},
        {L"empty file", L"", L"[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::wstring path = folder.Path(L"reg.ini");
        WriteBytes(path, Utf16Bytes(c.earlier));
        EXPECT_TRUE(RecordInstall(path)) << c.name;
        EXPECT_EQ(Utf16Bytes(c.after), ReadBytes(path)) << c.name;
        // Installing the same version again changes nothing.
        EXPECT_TRUE(RecordInstall(path)) << c.name;
        // The second install must give byte-identical output, so Save's text is stable under
        // repeated installs.
        EXPECT_EQ(Utf16Bytes(c.after), ReadBytes(path)) << c.name;
    }
}

TEST(IniDocumentFile, SaveAndLoadRoundTripByteForByte)
{
    struct Case { const wchar_t* name; std::string bytes; };
    // The added section holds a key with spaces around "=" and a value that itself contains "=".
    // The text splits at the first "=" and trims the sides. The UTF-16LE case also ends with a
    // surrogate pair, which must survive unchanged.
    const Case cases[] = {
        {L"UTF-8", CodePageBytes(kEarlier + L"[\x4E2D]\r\n\x952E = \x503C=\x503C\r\n", CP_UTF8)},
        {L"UTF-16LE", Utf16Bytes(kEarlier + L"[\x4E2D]\r\n\x952E = \x503C=\x503C\r\nlast=\xD83D\xDE00\r\n")},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::wstring path = folder.Path(L"reg.ini");
        WriteBytes(path, c.bytes);
        CIniDocument doc;
        ASSERT_TRUE(doc.Load(path.c_str())) << c.name;
        doc.SetInt(L"Tools", L"Count", 4);
        ASSERT_TRUE(doc.Save(TRUE, FALSE, NULL)) << c.name;
        const std::string saved = ReadBytes(path);
        // Two more load and save rounds must reproduce the first saved bytes exactly, so Save's
        // output loads back to the same document.
        for (int round = 0; round < 2; ++round) {
            CIniDocument again;
            ASSERT_TRUE(again.Load(path.c_str())) << c.name;
            ASSERT_TRUE(again.Save(TRUE, FALSE, NULL)) << c.name;
            EXPECT_EQ(saved, ReadBytes(path)) << c.name << round;
        }
        // The document is still queried after its saves, so Save leaves its content intact.
        CString value;
        doc.GetString(value, L"\x4E2D", L"\x952E");
        EXPECT_EQ(CString(L"\x503C=\x503C"), value) << c.name;
        // Lower-case section and key names still find "Tools" and "Count", which now hold 4.
        EXPECT_EQ(4, doc.GetInt(L"tools", L"count")) << c.name;
    }
}

TEST(IniDocumentFile, LoadOfAMissingFileKeepsTheSections)
{
    ScratchFolder folder;
    const std::wstring missing = folder.Path(L"missing.ini");
    CIniDocument doc;
    // 8 characters is the whole of "[A]\r\nk=v": 3 for the header, 2 for the break and 3 for the
    // pair.
    doc.Parse(L"[A]\r\nk=v", 8);
    SetLastErrorText(L"");
    // A failed Load names the path in g_strLastError but does not clear what Parse put in the
    // document.
    EXPECT_FALSE(doc.Load(missing.c_str()));
    EXPECT_NE(-1, CString(g_strLastError).Find(missing.c_str()));
    CString value;
    doc.GetString(value, L"A", L"k");
    EXPECT_EQ(CString(L"v"), value);
    // Save then writes to the path that was given to Load.
    ASSERT_TRUE(doc.Save(TRUE, FALSE, NULL));
    EXPECT_EQ(Utf16Bytes(L"[A]\r\nk=v\r\n\r\n"), ReadBytes(missing));
}

TEST(IniDocumentFile, SaveThatCannotWriteKeepsTheEarlierFile)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"reg.ini");
    WriteBytes(path, Utf16Bytes(kEarlier));
    CIniDocument doc;
    ASSERT_TRUE(doc.Load(path.c_str()));
    doc.SetString(L"Release", kVersion, kMark);
    {
        // HeldFile opens reg.ini without sharing from another process, so Save can neither write
        // over nor replace it while the object lives.
        HeldFile held(path);
        ASSERT_TRUE(held.IsHeld());
        SetLastErrorText(L"");
        EXPECT_FALSE(doc.Save(TRUE, FALSE, NULL));
        EXPECT_NE(-1, CString(g_strLastError).Find(path.c_str()));
        // A failed save leaves no intermediate file beside reg.ini.
        EXPECT_EQ(std::set<std::wstring>{L"reg.ini"}, folder.Entries());
    }
    // Once the other program lets go, the earlier file is there as it was, and saving works.
    EXPECT_EQ(Utf16Bytes(kEarlier), ReadBytes(path));
    // The document kept its pending change through the failed save, so the retry writes the full
    // install result.
    EXPECT_TRUE(doc.Save(TRUE, FALSE, NULL));
    EXPECT_EQ(Utf16Bytes(kAfterInstall), ReadBytes(path));
}

TEST(IniDocumentFile, SaveIntoAMissingFolderOrOntoAFolderFails)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"missing\\reg.ini");
    SetLastErrorText(L"");
    // The folder does not exist, so the save fails before anything is created; the error text
    // still names the full path.
    EXPECT_FALSE(RecordInstall(path));
    EXPECT_NE(-1, CString(g_strLastError).Find(path.c_str()));
    EXPECT_TRUE(folder.Entries().empty());

    // A folder where the file should be: the new text is written, then cannot replace it.
    ASSERT_TRUE(CreateDirectoryW(folder.Path(L"reg.ini").c_str(), NULL));
    SetLastErrorText(L"");
    EXPECT_FALSE(RecordInstall(folder.Path(L"reg.ini")));
    EXPECT_NE(-1, CString(g_strLastError).Find(folder.Path(L"reg.ini").c_str()));
    // After the failed replace, the folder named reg.ini is the only entry, so the written text
    // has been removed again.
    EXPECT_EQ(std::set<std::wstring>{L"reg.ini\\"}, folder.Entries());
    RemoveDirectoryW(folder.Path(L"reg.ini").c_str());

    // A document that was never loaded has no path, so Save with a NULL writer cannot write. It
    // still leaves an error text.
    CIniDocument unnamed;
    unnamed.SetString(L"Release", kVersion, kMark);
    SetLastErrorText(L"");
    EXPECT_FALSE(unnamed.Save(TRUE, FALSE, NULL));
    EXPECT_FALSE(CString(g_strLastError).IsEmpty());
}

// The document names the file and the code, then the system's words without their line break.
TEST(IniDocumentFile, ASaveErrorQuotesTheSystem)
{
    ScratchFolder folder;
    const CString path = folder.At(L"missing\\reg.ini");
    SetLastErrorText(L"");
    ASSERT_FALSE(RecordInstall(path.GetString()));
    const CString text = g_strLastError;
    const CString head = L"File " + path + L" can't be saved (ErrorCode=";
    ASSERT_EQ(head, text.Left(head.GetLength())) << testing::PrintToString(std::wstring(text.GetString()));
    // _wtoi reads the digits after "ErrorCode=" and stops at the ")".
    const int code = _wtoi(text.GetString() + head.GetLength());
    // A code of 0 would mean no system error was recorded at all.
    ASSERT_NE(0, code);
    CString expected;
    // The system message is trimmed, so its closing line break does not appear in the error text.
    expected.Format(L"%s%d): %s", head.GetString(), code, AfxGetSystemMessage(code).Trim().GetString());
    EXPECT_EQ(expected, text);
    EXPECT_NE(L'\n', text[text.GetLength() - 1]);
}

// Windows refuses to rename onto a read-only file, so Save clears the attribute first. Wine renames
// onto it even for an ordinary user, so here only the result shows.
TEST(IniDocumentFile, ReadOnlyEarlierFileIsReplaced)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"reg.ini");
    WriteBytes(path, Utf16Bytes(kEarlier));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(RecordInstall(path));
    EXPECT_EQ(Utf16Bytes(kAfterInstall), ReadBytes(path));
    // The replaced file has lost its read-only attribute.
    EXPECT_EQ(0u, GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(std::set<std::wstring>{L"reg.ini"}, folder.Entries());
}

TEST(IniDocumentFile, HandedInWriterReportsItsFailure)
{
    ScratchFolder folder;
    CIniDocument doc;
    // Parse takes the text directly, so the document has no path and can only be saved through a
    // handed-in writer.
    doc.Parse(kEarlier.c_str(), static_cast<int>(kEarlier.size()));

    CTextWriter good;
    good.Attach(new CFileOutStream(folder.Path(L"out.ini").c_str(), FALSE), TRUE);
    // With pairForEmptyValue TRUE, keys with empty values are written with "=", such as "; note="
    // and "Flag=". "Lost=line" and [Empty] are still left out.
    EXPECT_TRUE(doc.Save(TRUE, TRUE, &good));
    // Save does not close a handed-in writer; closing here finishes the file before it is read.
    good.Close();
    EXPECT_EQ(Utf16Bytes(L"[Tools]\r\nCount=3\r\n; note=\r\nFlag=\r\n\r\n[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n\r\n"
                         L"[\x7EC4\x4EF6]\r\n\x540D\x79F0=\x5BA2\x6237\x7AEF\r\n\r\n"),
              ReadBytes(folder.Path(L"out.ini")));

    CTextWriter bad;
    bad.Attach(new CFileOutStream(folder.Path(L"missing\\out.ini").c_str(), FALSE), TRUE);
    // The stream's folder does not exist, and Save reports that with FALSE.
    EXPECT_FALSE(doc.Save(TRUE, FALSE, &bad));
}

TEST(IniDocumentFile, WindowsProfileReaderSeesTheSameContent)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"reg.ini");
    // Comment lines and keys without "=" are left out: the profile reader has rules of its own for them.
    WriteBytes(path, CodePageBytes(L"[Tools]\r\nCount=3\r\nName = Kit Two \r\n[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n"
                                   L"[\x7EC4\x4EF6]\r\n\x540D\x79F0=\x5BA2\x6237\x7AEF\r\n"
                                   L"[\x8BBE\x7F6E]\r\n\x8DEF\x5F84=C:\\\x6587\x4EF6\r\nk=a=b\r\n",
                                   CP_UTF8));
    // The file is written in UTF-8 without a mark. After RecordInstall it is UTF-16LE with a mark,
    // which the profile functions read as Unicode text.
    ASSERT_TRUE(RecordInstall(path));

    CIniDocument doc;
    ASSERT_TRUE(doc.Load(path.c_str()));
    std::vector<wchar_t> buffer(4096);
    // The profile reader returns the names as NUL-separated strings ending in an empty string; the
    // loop below stops at that empty string.
    const DWORD namesLength = GetPrivateProfileSectionNamesW(buffer.data(), 4096, path.c_str());
    std::vector<std::wstring> names;
    for (const wchar_t* at = buffer.data(); *at != 0; at += wcslen(at) + 1)
        names.push_back(at);
    ASSERT_GT(namesLength, 0u);
    // Same count and same order of sections: the profile reader and the document must list them in
    // file order.
    ASSERT_EQ(static_cast<size_t>(doc.GetSectionCount()), names.size());
    for (int s = 0; s < doc.GetSectionCount(); ++s) {
        const CIniSection* section = doc.GetSectionAt(s);
        EXPECT_EQ(std::wstring(section->GetName()), names[s]);
        // A NULL key asks for every key name in the section, in the same NUL-separated form.
        GetPrivateProfileStringW(names[s].c_str(), NULL, L"", buffer.data(), 4096, path.c_str());
        std::vector<std::wstring> keys;
        for (const wchar_t* at = buffer.data(); *at != 0; at += wcslen(at) + 1)
            keys.push_back(at);
        const CIniKeyList& pairs = section->GetPairs();
        ASSERT_EQ(static_cast<size_t>(pairs.GetCount()), keys.size()) << names[s];
        for (int i = 0; i < pairs.GetCount(); ++i) {
            EXPECT_EQ(std::wstring(pairs.GetKeyAt(i)), keys[i]);
            GetPrivateProfileStringW(names[s].c_str(), keys[i].c_str(), L"<none>", buffer.data(), 4096, path.c_str());
            EXPECT_EQ(std::wstring(pairs.GetValueAt(i)), std::wstring(buffer.data())) << keys[i];
        }
    }
}
