// The system's text for an error code, and the file exception's message that quotes it.
#include "afx/AfxSystemMessage.h"

#include "afx/AfxFileException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the reference text straight from the system table with language 0 and inserts ignored; a
// failed lookup leaves the zeroed buffer, so the text is empty.
std::wstring FormattedBySystem(DWORD code)
{
    wchar_t text[2048] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 2048, nullptr);
    return text;
}

const DWORD kCodes[] = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                        ERROR_DISK_FULL, ERROR_DIRECTORY, ERROR_NOT_ENOUGH_MEMORY};

} // namespace

TEST(AfxGetSystemMessage, TheSystemsWordsOrNothing)
{
    for (DWORD code : kCodes) {
        const std::wstring expected = FormattedBySystem(code);
        // Each listed code must have system text, or the comparison would prove nothing.
        ASSERT_FALSE(expected.empty()) << code;
        EXPECT_EQ(CString(expected.c_str()), AfxGetSystemMessage(code)) << code;
    }
    // A code with no system text gives an empty string.
    EXPECT_TRUE(AfxGetSystemMessage(0x7FFFFFF0).IsEmpty());
}

TEST(AfxGetSystemMessage, TheFileExceptionQuotesIt)
{
    for (DWORD code : kCodes) {
        // The cause is derived from the OS error, and GetErrorMessage must give exactly the
        // system's text for that code.
        CFileException e(CFileException::OsErrorToException(static_cast<LONG>(code)), static_cast<LONG>(code));
        wchar_t buf[1024];
        ASSERT_TRUE(e.GetErrorMessage(buf, 1024));
        EXPECT_EQ(AfxGetSystemMessage(code), CString(buf)) << code;
    }
}
