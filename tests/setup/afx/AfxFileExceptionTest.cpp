/*
 * Checks CFileException from afx/AfxFileException.h. It covers the table from Windows error codes
 * to causes, and ThrowOsError carrying the code, cause and file name in what it throws. It also
 * covers GetErrorMessage copying the system's message text into a caller's buffer without passing
 * its end. SystemText fetches the same system text through FormatMessageW to compare against.
 */
#include "afx/AfxFileException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring SystemText(DWORD osError)
{
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, osError, 0, text, 512, nullptr);
    return text;
}

} // namespace

TEST(CFileException, SystemErrorsMapToMfcCauses)
{
    struct Case { LONG osError; int cause; };
    const Case cases[] = {
        {NO_ERROR, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
        {12345, CFileException::genericException},
    };
    // Any code not in the table, such as 12345, falls to genericException; ThrowOsError must throw
    // for every row, NO_ERROR included.
    for (const Case& c : cases) {
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.osError)) << c.osError;
        try {
            CFileException::ThrowOsError(c.osError, L"C:\\x.txt");
            ADD_FAILURE() << "nothing raised for " << c.osError;
        } catch (const CFileException& e) {
            EXPECT_EQ(c.cause, e.m_cause);
            EXPECT_EQ(c.osError, e.m_lOsError);
            EXPECT_EQ(CString(L"C:\\x.txt"), e.m_strFileName);
        }
    }
}

TEST(CFileException, TheMessageIsTheSystemsTextCutToTheBuffer)
{
    const std::wstring full = SystemText(ERROR_FILE_NOT_FOUND);
    ASSERT_GT(full.size(), 8u);
    CFileException e(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"C:\\missing.txt");
    struct Case { UINT capacity; std::wstring expected; };
    // A capacity of n holds at most n-1 characters plus the terminator. One short of the text
    // drops its last character, 5 keeps four characters and 1 keeps only the terminator.
    const Case cases[] = {
        {512, full},
        {static_cast<UINT>(full.size() + 1), full},
        {static_cast<UINT>(full.size()), full.substr(0, full.size() - 1)},
        {5, full.substr(0, 4)},
        {1, L""},
    };
    for (const Case& c : cases) {
        wchar_t buf[520];
        wmemset(buf, L'#', 520);
        UINT help = 99;
        EXPECT_TRUE(e.GetErrorMessage(buf, c.capacity, &help)) << c.capacity;
        EXPECT_EQ(c.expected, buf) << c.capacity;
        EXPECT_EQ(L'#', buf[c.capacity]) << "wrote past the buffer";
        // The help context is set to 0 on success.
        EXPECT_EQ(0u, help);
    }
    wchar_t buf[4] = {L'#'};
    // A zero capacity or a null buffer is refused without anything being written.
    EXPECT_FALSE(e.GetErrorMessage(buf, 0));
    EXPECT_EQ(L'#', buf[0]);
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));
}

TEST(CFileException, AnErrorWithoutSystemTextStillHasAMessage)
{
    // For each of these codes the message must still contain the file name.
    for (LONG osError : {-1L, 0L, 0x7FFFFFF0L}) {
        CFileException e(CFileException::genericException, osError, L"C:\\f.txt");
        wchar_t buf[256];
        ASSERT_TRUE(e.GetErrorMessage(buf, 256));
        EXPECT_NE(nullptr, wcsstr(buf, L"C:\\f.txt")) << buf;
    }
}
