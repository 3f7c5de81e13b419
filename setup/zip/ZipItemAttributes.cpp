#include "zip/ZipItemAttributes.h"

namespace {

// Hosts whose external attributes carry DOS attributes in their low byte: MS-DOS and OS/2 FAT,
// Macintosh, Windows NTFS and VFAT.
BOOL IsDosLikeHost(int host)
{
    return host == 0 || host == 7 || host == 11 || host == 14;
}

const DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
// The Unix mode sits in the high word: its folder type bit and its owner-write bit.
const DWORD kUnixFolder = 0x40000000;
const DWORD kUnixOwnerWrite = 0x00800000;

} // namespace

DWORD ZipItemAttributes(int host, DWORD external)
{
    if (IsDosLikeHost(host))
        return external & kDosBits;
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
    if (external & kUnixFolder)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(external & kUnixOwnerWrite))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}
