// The text writer: the byte-order mark of each encoding where a file starts, conversions, line
// breaks, ownership of its stream, and failures of the file beneath it.
#include "stream/TextWriter.h"

#include "ScratchFolder.h"
#include "stream/FileOutStream.h"
#include "stream/MemOutStream.h"
#include "sys/LastError.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the wchar_t array as raw bytes, two per character, to build the UTF-16LE bytes the writer
// is expected to produce.
std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

std::string Bytes(const CByteBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

// TEXT has two non-ASCII characters; TEXT_UTF8 and TEXT_936 are the bytes the cases expect for it
// in UTF-8 and as narrow text.
const wchar_t TEXT[] = L"\u7248\u672c=1";
const std::string TEXT_UTF8 = "\xe7\x89\x88\xe6\x9c\xac=1";
const std::string TEXT_936 = "\xb0\xe6\xb1\xbe=1";

// A memory stream that counts its deletions and reports every flush and close.
class WatchedStream : public CMemOutStream {
public:
    // The counter lives outside the object, so the count of deletions can still be read after the
    // writer has deleted the stream.
    explicit WatchedStream(int* deleted) : m_deleted(deleted) {}
    ~WatchedStream() override { ++*m_deleted; }
    // Flush and Close only count and skip the base work; Write is not overridden, so the bytes
    // written still collect in the memory buffer.
    BOOL Flush() override
    {
        ++flushes;
        return TRUE;
    }
    void Close() override { ++closes; }
    int flushes = 0;
    int closes = 0;

private:
    int* m_deleted;
};

} // namespace

TEST(CTextWriter, MarkOfEachEncodingStartsAFile)
{
    // before is the file's old content and append is the open mode. A mark is written only when
    // the file starts empty: truncating "old" gives FF FE plus the text, appending to "ol" adds no
    // mark, and appending to an empty file does add one. ANSI and code 3 get no mark.
    struct Case { int encoding; BOOL append; std::string before; std::string after; };
    const std::string wide = Utf16Bytes(TEXT);
    const Case cases[] = {
        {TEXT_ENC_UTF16LE, FALSE, "old", "\xff\xfe" + wide},
        {TEXT_ENC_UTF8, FALSE, "", "\xef\xbb\xbf" + TEXT_UTF8},
        {TEXT_ENC_ANSI, FALSE, "", TEXT_936},
        {3, FALSE, "", TEXT_936}, // any other code is narrow text
        {TEXT_ENC_UTF16LE, TRUE, "ol", "ol" + wide},
        {TEXT_ENC_UTF8, TRUE, "o", "o" + TEXT_UTF8},
        {TEXT_ENC_UTF16LE, TRUE, "", "\xff\xfe" + wide},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::wstring path = folder.Write(L"out.txt", c.before);
        {
            CTextWriter writer;
            // A new writer defaults to UTF-16LE.
            EXPECT_EQ(TEXT_ENC_UTF16LE, writer.GetEncoding());
            writer.SetEncoding(c.encoding);
            writer.Attach(new CFileOutStream(path.c_str(), c.append), TRUE);
            // The empty write succeeds, and the expected bytes show the mark appearing exactly
            // once.
            EXPECT_TRUE(writer.WriteString(L""));
            EXPECT_TRUE(writer.WriteText(TEXT));
            EXPECT_FALSE(writer.HasFailed());
        }
        // Compared after the writer's scope ends, which closes and deletes the stream it owns and
        // so writes out the buffer.
        EXPECT_EQ(c.after, ReadBytes(path)) << c.encoding << " " << c.append;
    }
}

TEST(CTextWriter, MarkIsDecidedOncePerWriter)
{
    ScratchFolder folder;
    std::wstring first = folder.Path(L"first.txt"), second = folder.Path(L"second.txt");
    CTextWriter writer;
    writer.SetEncoding(TEXT_ENC_UTF8);
    writer.Attach(new CFileOutStream(first.c_str(), FALSE), TRUE);
    writer.WriteChar(L'a');
    // The second file is new and empty, yet gets no mark, because the writer decided about the
    // mark on its first stream only.
    writer.Attach(new CFileOutStream(second.c_str(), FALSE), TRUE);
    writer.WriteChar(L'b');
    writer.Close();
    EXPECT_EQ("\xef\xbb\xbf" "a", ReadBytes(first));
    EXPECT_EQ("b", ReadBytes(second));
}

TEST(CTextWriter, MemoryStreamGetsNoMark)
{
    CMemOutStream memory;
    CTextWriter writer;
    // FALSE leaves ownership with the caller, which fits a stack object the writer must not
    // delete.
    writer.Attach(&memory, FALSE);
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_EQ(&memory, writer.GetStream());
    // Expected: four lines ending in CRLF and no FF FE. An empty CString and a null pointer each
    // give a bare line break; WriteText(nullptr) and a zero count add nothing.
    writer.WriteLine(CString(L"[Release]"));
    writer.WriteLine(L"Marn1=1.0");
    writer.WriteLine(CString());
    writer.WriteLine(static_cast<const wchar_t*>(nullptr));
    writer.WriteText(nullptr);
    EXPECT_TRUE(writer.WriteChars(L"xyz", 0));
    EXPECT_EQ(Utf16Bytes(L"[Release]\r\nMarn1=1.0\r\n\r\n\r\n"), Bytes(memory));
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    // With no stream attached, writes report success and go nowhere.
    EXPECT_TRUE(writer.WriteText(L"detached")); // nothing to write to
}

TEST(CTextWriter, WriteTextCrLf)
{
    // A lone LF or a lone CR becomes CRLF, and an existing CRLF stays single. So "\r\r\n\n"
    // becomes a CR turned into CRLF, the kept CRLF, and an LF turned into CRLF: three breaks.
    struct Case { const wchar_t* text; std::wstring written; };
    const Case cases[] = {
        {L"plain", L"plain"},
        {L"a\nb", L"a\r\nb"},
        {L"a\rb", L"a\r\nb"},
        {L"a\r\nb", L"a\r\nb"},
        {L"\n\n", L"\r\n\r\n"},
        {L"end\r", L"end\r\n"},
        {L"\r\r\n\n", L"\r\n\r\n\r\n"},
        {L"", L""},
        {nullptr, L""},
    };
    for (const Case& c : cases) {
        CMemOutStream memory;
        CTextWriter writer;
        writer.SetEncoding(TEXT_ENC_UTF8);
        writer.Attach(&memory, FALSE);
        EXPECT_TRUE(writer.WriteTextCrLf(c.text));
        std::string expected;
        // Every expected character is ASCII, which is one byte each in UTF-8, so narrowing each
        // wchar_t gives the expected bytes.
        for (wchar_t ch : c.written)
            expected += static_cast<char>(ch);
        EXPECT_EQ(expected, Bytes(memory)) << (c.text ? c.text : L"(null)");
    }
}

TEST(CTextWriter, OwnedStreamIsDeletedNotOwnedIsKept)
{
    int deleted = 0;
    // The owned stream is on the heap because the writer deletes it; the kept one is on the stack
    // and must outlive the writer.
    WatchedStream* owned = new WatchedStream(&deleted);
    WatchedStream kept(&deleted);
    {
        CTextWriter writer;
        writer.Attach(owned, TRUE);
        writer.WriteChar(L'x');
        writer.Attach(&kept, FALSE); // closes (flush, close, delete) the owned one first
        EXPECT_EQ(1, deleted);
        writer.WriteChar(L'y');
    } // the destructor flushes without closing and deletes only what it owns
    EXPECT_EQ(1, deleted);
    // kept receives only 'y', since 'x' went to the owned stream. Its one flush comes from the
    // writer's destructor, which never calls Close.
    EXPECT_EQ(1, kept.flushes);
    EXPECT_EQ(0, kept.closes);
    EXPECT_EQ(Utf16Bytes(L"y"), Bytes(kept));
    {
        CTextWriter writer;
        // A stream that is owned but never written is still deleted when the writer is destroyed.
        writer.Attach(new WatchedStream(&deleted), TRUE);
    }
    EXPECT_EQ(2, deleted);
}

TEST(CTextWriter, FailedFileIsReportedAfterClose)
{
    // A stream on a full medium, written through a writer that does not own it, as a settings
    // document saves: the failure is still known when the writer is closed.
    CFileOutStream stream(L"Z:\\dev\\full", FALSE);
    ASSERT_TRUE(stream.IsOpen());
    CTextWriter writer;
    writer.Attach(&stream, FALSE);
    EXPECT_TRUE(writer.WriteLine(L"[Release]")); // still in the buffer
    // No write has reached the full medium yet, so nothing has failed.
    EXPECT_FALSE(writer.HasFailed());
    g_strLastError = L"";
    // Close flushes the stream and that write fails. The writer does not own the stream, yet it
    // reports the failure too.
    writer.Close();
    EXPECT_TRUE(stream.HasFailed());
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_FALSE(g_strLastError.IsEmpty());

    // An owned stream is gone after Close; the writer still knows.
    CTextWriter owner;
    owner.Attach(new CFileOutStream(L"Z:\\dev\\full", FALSE), TRUE);
    owner.WriteLine(L"[Release]");
    // Close deletes the owned stream, so the failure has to be kept by the writer itself to be
    // reported afterwards.
    owner.Close();
    EXPECT_TRUE(owner.HasFailed());

    CFileOutStream direct(L"Z:\\dev\\full", FALSE);
    CTextWriter large;
    large.Attach(&direct, FALSE);
    // 3000 characters in UTF-16LE are 6000 bytes, more than the stream's 2048-byte buffer.
    EXPECT_FALSE(large.WriteString(CString(L'x', 3000))); // bypasses the buffer and fails at once
    EXPECT_TRUE(large.HasFailed());
}

TEST(CTextWriter, FileInUseKeepsItsContents)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"reg.ini", "[Release]\r\n");
    // Share mode 0 gives this handle sole access, so the stream beneath the writer cannot open the
    // file.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    {
        CFileOutStream stream(path.c_str(), FALSE);
        CTextWriter writer;
        writer.Attach(&stream, FALSE);
        writer.WriteLine(L"Marn1=2.0");
        writer.Close();
        EXPECT_TRUE(stream.HasFailed());
        EXPECT_TRUE(writer.HasFailed());
    }
    CloseHandle(held);
    // The held file still has its original line; nothing from the failed writer replaced it.
    EXPECT_EQ("[Release]\r\n", ReadBytes(path));
}
