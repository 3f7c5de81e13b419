/*
 * Deletes and copies files with up to five tries, 200 ms apart. Both clear the read-only
 * attribute, which would otherwise make every try fail. Failure is reported through the last-error
 * text.
 */
#include "sys/FileUtil.h"

#include "sys/LastError.h"
#include "sys/PathUtil.h"

namespace {

const int kAttempts = 5;
const DWORD kRetryWaitMs = 200;

// The copy is compared with an existing target only when the caller asked to skip equal files.
BOOL IsSameAsTarget(const CString& source, const CString& target, BOOL skipIfSame)
{
    // Equal means the same length and modified times at most 2 seconds apart, as CompareFiles
    // decides. A file that cannot be read counts as different.
    return skipIfSame && IsExistingFile(target) && CompareFiles(source, target, TRUE, TRUE) == 0;
}

BOOL CopyAttempt(const CString& source, const CString& target)
{
    if (!CopyFileW(source, target, FALSE)) {
        SetLastErrorFormat(L"File %s Copy Failure (ErrorCode=%d)!\t", source.GetString(),
                           static_cast<int>(GetLastError()));
        return FALSE;
    }
    // A copy of a read-only file is read-only too.
    ClearReadOnly(target);
    return TRUE;
}

} // namespace

BOOL DeleteFileRetry(LPCTSTR path)
{
    if (!IsExistingFile(path))
        return TRUE;
    if (!ClearReadOnly(path))
        return FALSE;
    // A failure to clear read-only ends the call before any try. After the last failed try, the
    // message below is the only error text.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (DeleteFileW(path))
            return TRUE;
        Sleep(kRetryWaitMs);
    }
    SetLastErrorFormat(L"File %s deleting failure!\t", path);
    return FALSE;
}

BOOL CopyFileToFolder(LPCTSTR source, LPCTSTR folder, CString& target, BOOL skipIfSame)
{
    target.Empty();
    CString sourceCopy(source), folderCopy(folder);
    sourceCopy.Trim();
    folderCopy.Trim();
    if (sourceCopy.IsEmpty()) {
        SetLastErrorText(L"Null source file to copy!\t");
        return FALSE;
    }
    if (folderCopy.IsEmpty()) {
        // The messages name the source as given, untrimmed.
        SetLastErrorFormat(L"File %s copy to null directory!\t", source);
        return FALSE;
    }
    if (!IsExistingFile(sourceCopy)) {
        SetLastErrorFormat(L"File %s not found!\t", source);
        return FALSE;
    }
    CString name = sourceCopy;
    StripFolder(name);
    // The target is set before any copy, so the caller learns it even when the copy is skipped or
    // fails.
    target = JoinPath(folderCopy, name);
    if (IsSameAsTarget(sourceCopy, target, skipIfSame))
        return TRUE;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) {
            Sleep(kRetryWaitMs);
            // CopyFileW fails on an existing read-only target, so a retry clears the attribute
            // first. After five failures, the last attempt's text is the error.
            if (IsReadOnlyFile(target))
                ClearReadOnly(target);
        }
        if (CopyAttempt(sourceCopy, target))
            return TRUE;
    }
    return FALSE;
}
