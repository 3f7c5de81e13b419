/*
 * Answers questions about a path from CFile::GetStatus (exists as a file, exists as a folder, is
 * read-only) and clears the read-only attribute. A null path or a failed status call counts as no.
 */
#include "sys/PathUtil.h"

#include "afx/AfxFile.h"
#include "sys/LastError.h"

BOOL IsExistingFile(LPCTSTR path)
{
    CFileStatus status;
    return path && CFile::GetStatus(path, status) && !(status.m_attribute & CFile::directory);
}

BOOL IsExistingFolder(LPCTSTR path)
{
    CFileStatus status;
    // Only the folder test rejects names with bad path characters before asking for the status.
    return path && !HasBadPathChar(path) && CFile::GetStatus(path, status) &&
           (status.m_attribute & CFile::directory);
}

BOOL IsReadOnlyFile(LPCTSTR path)
{
    CFileStatus status;
    return path && CFile::GetStatus(path, status) && (status.m_attribute & CFile::readOnly);
}

BOOL ClearReadOnly(LPCTSTR path)
{
    CFileStatus status;
    if (!path || !CFile::GetStatus(path, status))
        return FALSE;
    // A path that is already writable succeeds without any write. Otherwise only the read-only bit
    // is removed, and the other attributes are written back as they were read.
    if (!(status.m_attribute & CFile::readOnly))
        return TRUE;
    status.m_attribute &= static_cast<BYTE>(~CFile::readOnly);
    try {
        CFile::SetStatus(path, status);
    } catch (const CFileException& e) {
        SetLastErrorFromException(e);
        return FALSE;
    }
    return TRUE;
}
