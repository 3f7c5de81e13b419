/*
 * Wraps CFile calls so that each failure becomes the last-error text and a FALSE result instead of
 * an exception. OpenFileChecked chooses the share mode, clears a read-only attribute before
 * writing, and rejects a missing file unless the mode creates it. ReadWholeFile and WriteFileBytes
 * open through it and then go through the checked read, write and close. A whole read hands the
 * caller a calloc block with the content length, while a whole write creates, truncates or
 * appends.
 */
#include "sys/FileUtil.h"

#include "afx/AfxFile.h"
#include "sys/FileMessages.h"
#include "sys/LastError.h"
#include "sys/PathUtil.h"

#include <climits>
#include <cstdlib>

namespace {

const UINT kWritingModes = CFile::modeWrite | CFile::modeReadWrite | CFile::modeCreate;
// Room for the four zero bytes after the content, within the sizes an int can hold.
const ULONGLONG kMaxWholeFile = INT_MAX - 4;

// A failure that no file exception reports still leaves the system's text for its cause.
BOOL FailWithSystemError(LONG osError, LPCTSTR path)
{
    SetLastErrorFromException(CFileException(CFileException::OsErrorToException(osError), osError, path));
    return FALSE;
}

} // namespace

BOOL CloseChecked(CFile& file)
{
    try {
        file.Close();
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    return TRUE;
}

BOOL OpenFileChecked(CFile& file, LPCTSTR path, UINT mode)
{
    // CFile::modeRead has none of these bits, so a plain read counts as not writing.
    BOOL writing = (mode & kWritingModes) != 0;
    // Only a writer clears the read-only attribute, and the result of ClearReadOnly is not checked
    // here; Open reports whatever then fails. A missing file is an error only when modeCreate
    // would not let Open make it.
    if (IsExistingFile(path)) {
        if (writing && IsReadOnlyFile(path))
            ClearReadOnly(path);
    } else if (!(mode & CFile::modeCreate)) {
        SetLastErrorFormat(L"File %s not exists!\t", path);
        return FALSE;
    }
    // A writer keeps the file to itself, and a reader lets others read and write alongside it.
    mode |= writing ? CFile::shareExclusive : CFile::shareDenyNone;
    CFileException error;
    if (file.Open(path, mode, &error))
        return TRUE;
    SetLastErrorFromException(error);
    return FALSE;
}

BOOL ReadFileChecked(CFile& file, void* data, UINT count, UINT* read)
{
    try {
        UINT got = file.Read(data, count);
        if (read)
            *read = got;
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteFileChecked(CFile& file, const void* data, UINT count)
{
    try {
        file.Write(data, count);
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    return TRUE;
}

BOOL ReadWholeOpenFile(CFile& file, BYTE*& data, int& length)
{
    ULONGLONG size;
    try {
        size = file.GetLength();
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    // The size limit keeps size + 4 within an int, and a larger file takes the same out-of-memory
    // message as a failed calloc. For example, a 10-byte file gets a 14-byte block whose bytes 10
    // to 13 are zero.
    BYTE* block = size <= kMaxWholeFile ? static_cast<BYTE*>(calloc(static_cast<size_t>(size) + 4, 1)) : nullptr;
    if (!block) {
        SetLastErrorFormat(OUT_OF_MEMORY_FORMAT, file.GetFilePath());
        return FALSE;
    }
    UINT read = 0;
    // One Read of the whole length. The cast to UINT cannot cut the size, since the size is at
    // most INT_MAX - 4 by this point.
    BOOL whole = ReadFileChecked(file, block, static_cast<UINT>(size), &read);
    // A file that gives fewer bytes than its length (it shrank meanwhile) is not read whole.
    if (whole && read != size) {
        SetLastErrorFormat(OUT_OF_FILE_LENGTH_FORMAT, file.GetFilePath());
        whole = FALSE;
    }
    if (!whole) {
        free(block);
        return FALSE;
    }
    // The outputs are set only on success, and the caller frees `data` with free.
    data = block;
    length = static_cast<int>(size);
    return TRUE;
}

BOOL ReadWholeFile(BYTE*& data, LPCTSTR path, int& length)
{
    CFile file;
    if (!OpenFileChecked(file, path, CFile::modeRead))
        return FALSE;
    BOOL read = ReadWholeOpenFile(file, data, length);
    // Abort closes without throwing, so only the read decides the result.
    file.Abort();
    return read;
}

BOOL WriteFileBytes(const void* data, LPCTSTR path, int length, BOOL append)
{
    // A null `data` is accepted only with a length of zero, which writes nothing.
    if (length < 0 || (length > 0 && !data))
        return FailWithSystemError(ERROR_INVALID_PARAMETER, path);
    // Appending applies only to an existing file. Otherwise modeCreate makes the file or truncates
    // it to zero length.
    BOOL appending = append && IsExistingFile(path);
    UINT mode = appending ? CFile::modeWrite : (CFile::modeCreate | CFile::modeWrite);
    CFile file;
    if (!OpenFileChecked(file, path, mode))
        return FALSE;
    try {
        if (appending)
            file.SeekToEnd();
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    if (!WriteFileChecked(file, data, static_cast<UINT>(length)))
        return FALSE;
    // Checking the close also reports a failure that only shows up when the file is closed.
    return CloseChecked(file);
}
