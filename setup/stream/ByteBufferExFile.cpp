// The file operations of CByteBufferEx: loading and saving its bytes or its text.
#include "stream/ByteBufferEx.h"

#include "afx/AfxFile.h"
#include "sys/FileMessages.h"
#include "sys/FileUtil.h"
#include "sys/LastError.h"
#include "text/TextFile.h"

#include <cstring>

namespace {

// The reset threshold of a failed load: a small buffer keeps its storage for the next attempt.
const int KEEP_STORAGE_UP_TO = 16384;

} // namespace

BOOL CByteBufferEx::ReadFromFile(CFile& file, int count)
{
    if (count < 0) {
        SetLastErrorFormat(OUT_OF_FILE_LENGTH_FORMAT, (LPCTSTR)file.GetFileName());
        return FALSE;
    }
    if (!SetLength(count)) {
        SetLastErrorFormat(OUT_OF_MEMORY_FORMAT, (LPCTSTR)file.GetFileName());
        return FALSE;
    }
    Terminate();
    UINT read = 0;
    if (!ReadFileChecked(file, m_pData, static_cast<UINT>(count), &read))
        return FALSE;
    if (read < static_cast<UINT>(count)) {
        // The bytes the file lacks are zero, whatever the storage held before.
        memset(m_pData + read, 0, count - read);
        SetLastErrorFormat(OUT_OF_FILE_LENGTH_FORMAT, (LPCTSTR)file.GetFileName());
        return FALSE;
    }
    return TRUE;
}

BOOL CByteBufferEx::LoadFromFile(const wchar_t* path, int offset, int count)
{
    m_nLength = 0;
    Reset(KEEP_STORAGE_UP_TO);
    CFile file;
    if (!OpenFileChecked(file, path, CFile::modeRead))
        return FALSE;
    long long fileLength = 0;
    try {
        fileLength = static_cast<long long>(file.GetLength());
        long long wanted = count == -1 ? fileLength - offset : count;
        if (offset < 0 || wanted < 0 || offset + wanted > fileLength) {
            SetLastErrorFormat(OUT_OF_FILE_LENGTH_FORMAT, path);
            return FALSE;
        }
        if (!IsLengthAllowed(wanted) || !SetLength(static_cast<int>(wanted))) {
            SetLastErrorFormat(OUT_OF_MEMORY_FORMAT, path);
            return FALSE;
        }
        file.Seek(offset, CFile::begin);
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        Clear();
        return FALSE;
    }
    if (ReadFromFile(file, m_nLength))
        return TRUE;
    Clear();
    return FALSE;
}

BOOL CByteBufferEx::LoadText(const wchar_t* path)
{
    CString text;
    if (ReadTextFile(text, path)) {
        AssignString(text);
        if (GetLength() == text.GetLength() * 2)
            return TRUE;
        SetLastErrorFormat(OUT_OF_MEMORY_FORMAT, path);
    }
    Reset(KEEP_STORAGE_UP_TO);
    return FALSE;
}

BOOL CByteBufferEx::SaveToFile(const wchar_t* path, BOOL append)
{
    return WriteFileBytes(m_pData, path, m_nLength, append);
}

BOOL CByteBufferEx::WriteToFile(CFile& file)
{
    return WriteFileChecked(file, m_pData, static_cast<UINT>(m_nLength));
}

BOOL CByteBufferEx::SaveText(const wchar_t* path, int encoding, BOOL append)
{
    const wchar_t* text = GetText();
    return WriteTextFile(text ? text : L"", path, encoding, append);
}

BOOL CByteBufferEx::WriteTextTo(CFile& file, int encoding, BOOL append)
{
    const wchar_t* text = GetText();
    return WriteTextToOpenFile(text ? text : L"", file, encoding, append);
}
