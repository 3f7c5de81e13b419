/*
 * Tests CFile against files in a scratch folder. It covers how each open mode reads, writes,
 * creates and truncates, and which share modes let a second open through. It covers how a failed
 * open fills the error record or, from the opening constructor, throws it, and which exceptions
 * transfers on a closed or read-only file throw. It also checks positions, length and names, and
 * that a wrapped handle is closed with its object. Catch turns a thrown CFileException into a
 * Raised value, so each table row can compare the cause, OS error and file name.
 */
#include "afx/AfxFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "ScratchFolder.h"

namespace {

// What a file operation raised, or cause -1 when it raised nothing.
struct Raised {
    int cause = -1;
    LONG osError = 0;
    CString fileName;
};

// Only CFileException is caught, so any other exception still fails the test; when the action
// throws nothing the default Raised, with cause -1, is returned.
template <class Action>
Raised Catch(Action action)
{
    Raised raised;
    try {
        action();
    } catch (const CFileException& e) {
        // Copies the three fields the tests compare, so nothing refers to the exception object
        // after the handler ends.
        raised = {e.m_cause, e.m_lOsError, e.m_strFileName};
    }
    return raised;
}

} // namespace

TEST(CFile, EachOpenModeReadsWritesCreatesAndTruncatesAsMfcDoes)
{
    struct Case {
        const char* name;
        UINT flags;
        bool exists;
        const char* readBack; // what a read at the start gives, null when reading must be refused
        bool writable;
        const char* content; // the file after writing "XY" at the start (when writable)
    };
    // For example, "create" truncates the existing "abcdef", so writing "XY" leaves "XY";
    // "create-new" starts from no file, so a read gives "" and the write gives "XY".
    const Case cases[] = {
        {"read", CFile::modeRead, true, "abcdef", false, "abcdef"},
        {"write", CFile::modeWrite, true, nullptr, true, "XYcdef"},
        {"read-write", CFile::modeReadWrite, true, "abcdef", true, "XYcdef"},
        {"create", CFile::modeCreate | CFile::modeWrite, true, nullptr, true, "XY"},
        {"create-no-truncate", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true, "abcdef", true,
         "XYcdef"},
        {"create-new", CFile::modeCreate | CFile::modeReadWrite, false, "", true, "XY"},
        {"no-truncate-new", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, false, nullptr, true, "XY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        // Existing-file rows get six bytes written first; the others get only a path, so Open
        // itself must create the file.
        std::wstring path = c.exists ? folder.Write(L"f.bin", "abcdef") : folder.Path(L"f.bin");
        CFile file;
        CFileException error;
        ASSERT_TRUE(file.Open(path.c_str(), c.flags, &error));
        char buf[16] = {};
        // Read's byte count indexes the terminator; these files hold at most six bytes, so the
        // index stays inside the 16-byte buffer.
        Raised read = Catch([&] { buf[file.Read(buf, sizeof buf)] = 0; });
        if (c.readBack) {
            EXPECT_EQ(-1, read.cause);
            EXPECT_STREQ(c.readBack, buf);
        } else {
            EXPECT_EQ(CFileException::accessDenied, read.cause);
            EXPECT_EQ(ERROR_ACCESS_DENIED, read.osError);
        }
        // The read moved the position, to 6 for "abcdef", and the content column assumes "XY"
        // lands at offset 0.
        file.SeekToBegin();
        Raised write = Catch([&] { file.Write("XY", 2); });
        EXPECT_EQ(c.writable ? -1 : CFileException::accessDenied, write.cause);
        file.Close();
        // A mode that refuses the write must leave the original bytes, as the "read" row expects.
        EXPECT_EQ(c.content, ReadBytes(path));
    }
}

TEST(CFile, ShareModesDecideWhetherASecondOpenIsAllowed)
{
    struct Case { UINT first; UINT second; bool allowed; };
    // Rows one and two show that an exclusive first open refuses any second open. Row three shows
    // that deny-write refuses a second writer, while row four lets a second reader in. Row seven
    // shows that an exclusive second open is refused because the file is already open.
    const Case cases[] = {
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeWrite | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareExclusive, false},
    };
    ScratchFolder folder;
    std::wstring path = folder.Write(L"shared.txt", "text");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
        CFile first, second;
        ASSERT_TRUE(first.Open(path.c_str(), c.first));
        CFileException error;
        // Open returns a BOOL, and comparing it with FALSE turns it into a bool for the
        // expectation.
        EXPECT_EQ(c.allowed, second.Open(path.c_str(), c.second, &error) != FALSE);
        if (!c.allowed) {
            EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
            EXPECT_EQ(ERROR_SHARING_VIOLATION, error.m_lOsError);
        }
    }
}

TEST(CFile, AFailedOpenFillsTheRecordAndNeverThrows)
{
    ScratchFolder folder;
    struct Case { std::wstring path; UINT flags; int cause; LONG osError; };
    // Opening the folder itself for writing gives accessDenied; a path through missing directories
    // gives badPath even with modeCreate.
    const Case cases[] = {
        {folder.Path(L"missing.txt"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {folder.Path(L"missing.txt"), CFile::modeWrite | CFile::shareExclusive, CFileException::fileNotFound,
         ERROR_FILE_NOT_FOUND},
        {folder.Path(L"no\\such\\dir.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {folder.Path(), CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        // Starts true, so EXPECT_FALSE also fails if Open throws before assigning.
        bool opened = true;
        EXPECT_NO_THROW(opened = file.Open(c.path.c_str(), c.flags, &error) != FALSE);
        EXPECT_FALSE(opened);
        EXPECT_EQ(c.cause, error.m_cause) << c.path;
        EXPECT_EQ(c.osError, error.m_lOsError) << c.path;
        EXPECT_EQ(CString(c.path.c_str()), error.m_strFileName);
        EXPECT_EQ(CFile::hFileNull, file.m_hFile);
        // With no record pointer a failure still returns quietly instead of throwing.
        EXPECT_NO_THROW(file.Open(c.path.c_str(), c.flags)); // no record to fill: still no exception
        // The constructor that opens raises the same record instead.
        Raised raised = Catch([&] { CFile opening(c.path.c_str(), c.flags); });
        EXPECT_EQ(c.cause, raised.cause);
        EXPECT_EQ(c.osError, raised.osError);
    }
}

TEST(CFile, TransfersOnAClosedOrReadOnlyFileRaiseByValue)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"data.bin", "0123456789");
    CFile closed;
    CFile reading(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    char buf[4];
    struct Case { const char* name; std::function<void()> action; int cause; LONG osError; };
    // A closed file reports invalidFile with ERROR_INVALID_HANDLE; writing through the read-only
    // file reports accessDenied; seeking to -1 from the start reports badSeek.
    const Case cases[] = {
        {"read closed", [&] { closed.Read(buf, 4); }, CFileException::invalidFile, ERROR_INVALID_HANDLE},
        {"write closed", [&] { closed.Write(buf, 4); }, CFileException::invalidFile, ERROR_INVALID_HANDLE},
        {"seek closed", [&] { closed.Seek(0, CFile::begin); }, CFileException::invalidFile, ERROR_INVALID_HANDLE},
        {"length closed", [&] { closed.GetLength(); }, CFileException::invalidFile, ERROR_INVALID_HANDLE},
        {"write read-only", [&] { reading.Write("ab", 2); }, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"set length closed", [&] { closed.SetLength(2); }, CFileException::invalidFile, ERROR_INVALID_HANDLE},
        {"seek before start", [&] { reading.Seek(-1, CFile::begin); }, CFileException::badSeek, ERROR_NEGATIVE_SEEK},
    };
    for (const Case& c : cases) {
        Raised raised = Catch(c.action);
        EXPECT_EQ(c.cause, raised.cause) << c.name;
        EXPECT_EQ(c.osError, raised.osError) << c.name;
    }
    EXPECT_EQ(reading.GetFilePath(), Catch([&] { reading.Write("ab", 2); }).fileName);
    // After the refused writes and seek the ten-byte file is unchanged.
    EXPECT_EQ(10u, reading.GetLength());
}

TEST(CFile, PositionsLengthAndNames)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"pos.bin", "0123456789");
    CFile file(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    EXPECT_EQ(CString(L"pos.bin"), file.GetFileName());
    EXPECT_EQ(CString(path.c_str()), file.GetFilePath());
    EXPECT_EQ(10u, file.SeekToEnd());
    // From the end at 10, seeking back 6 gives position 4.
    EXPECT_EQ(4u, file.Seek(-6, CFile::current));
    EXPECT_EQ(4u, file.GetPosition());
    char c = 0;
    EXPECT_EQ(1u, file.Read(&c, 1));
    EXPECT_EQ('4', c);
    // Seeking to 12 in a ten-byte file succeeds, and a read there returns 0 bytes instead of
    // throwing.
    EXPECT_EQ(12u, file.Seek(12, CFile::begin)); // past the end is allowed
    EXPECT_EQ(0u, file.Read(&c, 1));
    file.SetLength(3);
    EXPECT_EQ(3u, file.GetLength());
    // The output is "012ab" of length 5, so the write lands at offset 3: after SetLength(3) the
    // position is at the new end.
    file.Write("ab", 2);
    file.Flush();
    EXPECT_EQ(5u, file.GetLength());
    file.Close();
    // Close resets the handle and forgets the name; the later second Close must not throw.
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);
    EXPECT_TRUE(file.GetFileName().IsEmpty());
    EXPECT_EQ(std::string("012ab"), ReadBytes(path));
    EXPECT_NO_THROW(file.Close());
}

TEST(CFile, AWrappedHandleIsClosedWithTheObject)
{
    ScratchFolder folder;
    std::wstring path = folder.Write(L"h.bin", "abc");
    // Share mode 0 refuses any other open while h stays open.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    {
        CFile wrapped(h);
        char buf[3];
        EXPECT_EQ(3u, wrapped.Read(buf, 3));
        CFile again;
        EXPECT_FALSE(again.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    }
    CFile again;
    // This exclusive open succeeds only because the wrapping CFile closed h when it went out of
    // scope.
    EXPECT_TRUE(again.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}
