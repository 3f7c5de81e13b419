// CFile: a Win32 file handle with MFC's CFile names, flags and semantics, for the installer's file code.
// Errors are raised as CFileException thrown BY VALUE: catch them as `const CFileException&` (no heap
// pointers, nothing to delete). Open reports failure through its result and never throws.
#pragma once

#include "afx/AfxFileException.h"
#include "afx/AfxFileStatus.h"
#include "afx/AfxString.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

    static const HANDLE hFileNull;

    CFile();
    // Wraps an open handle; Close and the destructor close it.
    explicit CFile(HANDLE hFile);
    // Opens like Open, but raises the CFileException when the open fails.
    CFile(LPCTSTR fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Closes a file that is open first (without raising). On failure `error`, when given, receives
    // the cause, the system error and the path.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buf, UINT count);
    virtual void Write(const void* buf, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToEnd();
    void SeekToBegin();
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    virtual void Close();
    // Closes without raising anything; for clean-up after a failure.
    virtual void Abort();

    CString GetFileName() const;
    CString GetFilePath() const { return m_strFileName; }
    operator HANDLE() const { return m_hFile; }

    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Restores attributes and every non-zero time; raises CFileException when the file refuses.
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);

    HANDLE m_hFile;

protected:
    [[noreturn]] void ThrowLastError() const;
    void RequireOpen() const;

    CString m_strFileName;
};
