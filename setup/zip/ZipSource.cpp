/*
 * Seek turns its origin into an absolute offset and accepts only 0 to INT_MAX before it calls
 * MoveTo. Any other origin counts from the start.
 */
#include "zip/ZipSource.h"

#include <climits>

int CZipSource::Seek(long long offset, int origin)
{
    long long base = origin == FILE_END ? Length() : origin == FILE_CURRENT ? Tell() : 0;
    long long target = base + offset;
    if (target < 0 || target > INT_MAX || !MoveTo(static_cast<int>(target)))
        return -1;
    return static_cast<int>(target);
}
