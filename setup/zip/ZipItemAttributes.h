// The Windows file attributes an extracted item gets, from the host system that made the entry
// (the high byte of "version made by") and the entry's external attributes.
#pragma once

#include <windows.h>

DWORD ZipItemAttributes(int host, DWORD external);
