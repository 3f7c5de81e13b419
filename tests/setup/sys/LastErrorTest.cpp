/*
 * Checks the global g_strLastError and its writers, SetLastErrorText, SetLastErrorFormat and
 * SetLastErrorFromException. A global test environment records the text before any test runs, so a
 * test can check that the process starts with it empty.
 */
#include "sys/LastError.h"

#include "SysTestSupport.h"
#include "afx/AfxFileException.h"

#include <gtest/gtest.h>

namespace {

// The last-error text as it was before the first case of this program ran, whichever cases run
// and in whatever order (repeated runs keep the first record).
CString g_lastErrorAtStart = L"(never recorded)";
bool g_recorded = false;

class RecordLastErrorAtStart : public ::testing::Environment {
public:
    void SetUp() override
    {
        // gtest runs an environment's SetUp before the first test, so this sees the text as the
        // program found it.
        if (!g_recorded)
            g_lastErrorAtStart = g_strLastError;
        g_recorded = true;
    }
};

::testing::Environment* const g_recorder = ::testing::AddGlobalTestEnvironment(new RecordLastErrorAtStart);

TEST(LastError, IsEmptyWhenTheProcessStarts)
{
    EXPECT_TRUE(g_lastErrorAtStart.IsEmpty()) << g_lastErrorAtStart.GetString();
}

TEST(LastError, EachWriterReplacesTheWholeText)
{
    SetLastErrorText(L"first");
    SetLastErrorFormat(L"File %s deleting failure!\t", L"C:\\x.txt");
    EXPECT_EQ(CString(L"File C:\\x.txt deleting failure!\t"), g_strLastError);
    // The second format replaces the first text entirely instead of appending to it.
    SetLastErrorFormat(L"File %s Copy Failure (ErrorCode=%d)!\t", L"a", 32);
    EXPECT_EQ(CString(L"File a Copy Failure (ErrorCode=32)!\t"), g_strLastError);
}

TEST(LastError, FormatTakesACStringAsItsText)
{
    CString path(L"C:\\dir\\name.txt");
    SetLastErrorFormat(L"File %s not found!\t", path);
    EXPECT_EQ(CString(L"File C:\\dir\\name.txt not found!\t"), g_strLastError);
}

TEST(LastError, FileErrorGivesTheSystemMessageCutTo511Characters)
{
    CFileException error(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"C:\\x.txt");
    SetLastErrorFromException(error);
    wchar_t expected[512] = {};
    // The expected text is built with the same 512-character buffer, terminator included, which
    // caps it at 511 characters.
    error.GetErrorMessage(expected, 512);
    EXPECT_FALSE(g_strLastError.IsEmpty());
    EXPECT_EQ(CString(expected), g_strLastError);
    EXPECT_LE(g_strLastError.GetLength(), 511);
}

} // namespace
