/*
 * Wraps one Win32 file handle, opened from MFC-style mode and share flags that the helpers below
 * turn into CreateFileW arguments. Open and Abort set and clear the shared state, m_hFile and
 * m_strFileName, together; hFileNull in m_hFile means closed. Every operation after Open calls
 * RequireOpen first, and every failing system call becomes a CFileException built from
 * GetLastError and the stored path. Open reports failure through its result, and the destructor
 * only calls Abort, so neither of them throws.
 */
#include "afx/AfxFile.h"

namespace {

DWORD DesiredAccess(UINT openFlags)
{
    // Only the low two bits choose access; the value 3 matches no mode and yields 0, which Open
    // turns into ERROR_INVALID_PARAMETER.
    switch (openFlags & 0x0003) {
    case CFile::modeRead:
        return GENERIC_READ;
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return 0;
    }
}

DWORD ShareMode(UINT openFlags)
{
    // shareExclusive and shareCompat both fall to the default, so the file is opened with no
    // sharing at all.
    switch (openFlags & 0x0070) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:
        return 0; // shareExclusive, shareCompat
    }
}

DWORD CreationDisposition(UINT openFlags)
{
    // modeNoTruncate only matters together with modeCreate: modeCreate alone gives CREATE_ALWAYS
    // (an existing file is cut to zero), both give OPEN_ALWAYS, and neither gives OPEN_EXISTING.
    if (!(openFlags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (openFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

CString FullPath(LPCTSTR fileName)
{
    wchar_t full[MAX_PATH];
    DWORD chars = GetFullPathNameW(fileName, MAX_PATH, full, nullptr);
    // When the call fails or the full path needs MAX_PATH characters or more, the name is kept
    // exactly as given.
    return chars > 0 && chars < MAX_PATH ? CString(full) : CString(fileName);
}

} // namespace

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) : m_hFile(hFileNull)
{
    // The error is thrown by value, as the header asks, so the caller catches a copy and has
    // nothing to delete.
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Abort, not Close, so that a failing CloseHandle can never throw out of a destructor.
    Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // Reopening an open object first drops its old handle, and on failure the object stays closed.
    Abort();
    DWORD access = DesiredAccess(openFlags);
    // Handles are never inherited: a child process started while a file is open must not keep it
    // locked after the installer closed it.
    HANDLE h = INVALID_HANDLE_VALUE;
    // A null name or a mode with no access sets ERROR_INVALID_PARAMETER, so the failure branch
    // below reports that code instead of a stale one.
    if (fileName && access)
        h = CreateFileW(fileName, access, ShareMode(openFlags), nullptr, CreationDisposition(openFlags),
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    else
        SetLastError(ERROR_INVALID_PARAMETER);
    if (h == INVALID_HANDLE_VALUE) {
        LONG osError = static_cast<LONG>(GetLastError());
        if (error)
            *error = CFileException(CFileException::OsErrorToException(osError), osError, fileName);
        return FALSE;
    }
    m_hFile = h;
    m_strFileName = FullPath(fileName);
    return TRUE;
}

UINT CFile::Read(void* buf, UINT count)
{
    RequireOpen();
    // A zero count returns at once without calling ReadFile; at end of file ReadFile succeeds and
    // the result is 0.
    if (count == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, buf, count, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* buf, UINT count)
{
    RequireOpen();
    if (count == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, buf, count, &written, nullptr))
        ThrowLastError();
    // A write that succeeds but stores fewer bytes than asked is raised as diskFull.
    if (written < count)
        throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    RequireOpen();
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    // `from` goes straight to SetFilePointerEx, which works because begin, current and end equal
    // FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (!SetFilePointerEx(m_hFile, distance, &position, from))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::SeekToEnd()
{
    return Seek(0, end);
}

void CFile::SeekToBegin()
{
    Seek(0, begin);
}

ULONGLONG CFile::GetPosition() const
{
    RequireOpen();
    LARGE_INTEGER distance, position;
    distance.QuadPart = 0;
    // Moving 0 bytes from the current position reads the position without changing it.
    if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    RequireOpen();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength)
{
    // Seek also checks that the file is open; the file pointer stays at newLength afterwards.
    Seek(static_cast<LONGLONG>(newLength), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    BOOL closed = CloseHandle(m_hFile);
    // The error is read straight after CloseHandle, before the string work below could overwrite
    // it.
    LONG osError = static_cast<LONG>(GetLastError());
    // The object counts as closed even when CloseHandle failed, so a later Close or the destructor
    // never closes the handle twice.
    m_hFile = hFileNull;
    CString fileName = m_strFileName;
    m_strFileName.Empty();
    if (!closed)
        CFileException::ThrowOsError(osError, fileName);
}

void CFile::Abort()
{
    // The result of CloseHandle is ignored on purpose: Abort must never raise.
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    // ReverseFind gives -1 when there is no backslash, so Mid(0) returns the whole path.
    return m_strFileName.Mid(m_strFileName.ReverseFind(L'\\') + 1);
}

void CFile::ThrowLastError() const
{
    // Must come straight after the failing call, before anything else can change the thread's last
    // error.
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::RequireOpen() const
{
    // ERROR_INVALID_HANDLE is given here because there is no failing call whose error could be
    // read.
    if (m_hFile == hFileNull)
        throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
}
