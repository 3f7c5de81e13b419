#include "sys/FileUtil.h"

#include "afx/AfxDateTime.h"
#include "afx/AfxFile.h"
#include "sys/LastError.h"

#include <climits>
#include <cmath>

namespace {

const double kSameTimeSeconds = 2.0;

} // namespace

int GetFileTimesAndLength(LPCTSTR path, COleDateTime& created, COleDateTime& modified)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        SetLastErrorFromException(error);
        return -1;
    }
    CFileStatus status;
    if (!file.GetStatus(status)) {
        SetLastErrorFromException(CFileException(CFileException::genericException,
                                                 static_cast<LONG>(GetLastError()), path));
        return -1;
    }
    // A length that an int can't hold would be reported as another file's length.
    if (status.m_size > INT_MAX) {
        SetLastErrorFromException(CFileException(CFileException::genericException, ERROR_FILE_TOO_LARGE, path));
        return -1;
    }
    created = status.m_ctime;
    modified = status.m_mtime;
    return static_cast<int>(status.m_size);
}

int CompareFiles(LPCTSTR pathA, LPCTSTR pathB, BOOL bySize, BOOL byTime)
{
    COleDateTime createdA, modifiedA, createdB, modifiedB;
    int lengthA = GetFileTimesAndLength(pathA, createdA, modifiedA);
    int lengthB = GetFileTimesAndLength(pathB, createdB, modifiedB);
    if (lengthA == -1 || lengthB == -1)
        return 1;
    if (bySize && lengthA != lengthB)
        return lengthA - lengthB;
    if (byTime)
        return CompareFileTimes(modifiedA, modifiedB);
    return 0;
}

int CompareFileTimes(const COleDateTime& a, const COleDateTime& b)
{
    // Whole seconds, truncated toward zero; the span is already rounded to milliseconds so that
    // times a whole number of seconds apart are not a hair short of it.
    double seconds = std::trunc((a - b).GetTotalSeconds());
    if (std::fabs(seconds) <= kSameTimeSeconds)
        return 0;
    return seconds > 0 ? 1 : -1;
}
