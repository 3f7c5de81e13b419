/*
 * Turns Win32 error codes into CFileException cause codes and turns an exception back into
 * readable text. CFile builds its exceptions through OsErrorToException or ThrowOsError, which
 * look the code up in kCauses. GetErrorMessage prefers the system's own text for the stored code
 * and falls back to a formatted line with the cause, the code and the path.
 */
#include "afx/AfxFileException.h"

#include "afx/AfxSystemMessage.h"

#include <cwchar>

namespace {

// One row of the lookup: a system error code and the CFileException cause it stands for.
struct OsErrorCause {
    LONG osError;
    int cause;
};

// System error codes that name a more precise cause than genericException.
const OsErrorCause kCauses[] = {
    {NO_ERROR, CFileException::none},
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_BAD_FORMAT, CFileException::invalidFile},
    {ERROR_INVALID_ACCESS, CFileException::accessDenied},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_BAD_UNIT, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_BAD_COMMAND, CFileException::hardIO},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_BAD_LENGTH, CFileException::badSeek},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_NOT_DOS_DISK, CFileException::invalidFile},
    {ERROR_SECTOR_NOT_FOUND, CFileException::badSeek},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_WRONG_DISK, CFileException::badPath},
    {ERROR_SHARING_BUFFER_EXCEEDED, CFileException::sharingViolation},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_NETWORK_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_BAD_NET_NAME, CFileException::badPath},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {ERROR_DISK_CHANGE, CFileException::fileNotFound},
    {ERROR_DRIVE_LOCKED, CFileException::lockViolation},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_LOCK_FAILED, CFileException::lockViolation},
    {ERROR_BUSY, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_OPERATION_ABORTED, CFileException::hardIO},
};

} // namespace

// A null fileName becomes an empty string, because CString turns null into "".
CFileException::CFileException(int cause, LONG lOsError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(LPTSTR buf, UINT maxChars, PUINT help) const
{
    // `help` is cleared before the buffer check, so it holds 0 even when the call returns FALSE.
    if (help)
        *help = 0;
    if (!buf || maxChars == 0)
        return FALSE;
    // The default code -1, and 0, skip the system lookup and go straight to the formatted
    // fallback.
    CString message = m_lOsError > 0 ? AfxGetSystemMessage(static_cast<DWORD>(m_lOsError)) : CString();
    if (message.IsEmpty())
        message.Format(L"File error %d (system error %ld) on %s.", m_cause, static_cast<long>(m_lOsError),
                       m_strFileName.IsEmpty() ? L"an unnamed file" : static_cast<LPCTSTR>(m_strFileName));
    // At most maxChars - 1 characters are copied so the terminator always fits: with maxChars 10
    // and a 25-character message, 9 characters are copied and buf[9] becomes the terminator.
    UINT chars = static_cast<UINT>(message.GetLength()) < maxChars - 1 ? message.GetLength() : maxChars - 1;
    wmemcpy(buf, message, chars);
    buf[chars] = L'\0';
    return TRUE;
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Linear search; the first matching row wins.
    for (const OsErrorCause& entry : kCauses) {
        if (entry.osError == lOsError)
            return entry.cause;
    }
    // Any code not in the table, including the default -1, gives genericException.
    return genericException;
}

// Always throws; the path is kept so that GetErrorMessage can name the file.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR fileName)
{
    throw CFileException(OsErrorToException(lOsError), lOsError, fileName);
}
