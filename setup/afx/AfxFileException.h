// CFileException: what a failed file operation of CFile raises, with MFC's cause codes.
// Thrown BY VALUE and caught by const reference (`catch (const CFileException& e)`); there are no
// heap-allocated exception objects to delete in this code base.
#pragma once

#include "afx/AfxString.h"

class CFileException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR fileName = nullptr);

    // The system's text for m_lOsError, cut to maxChars - 1 characters and always terminated;
    // a descriptive fallback when the system has no text for it. FALSE only without a buffer.
    BOOL GetErrorMessage(LPTSTR buf, UINT maxChars, PUINT help = nullptr) const;

    static int OsErrorToException(LONG lOsError);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};
