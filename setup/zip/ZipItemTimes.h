// An item's times: the DOS date and time of its directory entry, read as local time, and the
// extended timestamp ("UT") of its local extra field, which overrides them where present.
#pragma once

#include "zip/ZipArchive.h"

// Sets all three times from the DOS date (high word) and time (low word); zero when they do not
// form a valid date.
void SetDosTimes(ZipItemInfo* info, DWORD dosDateTime);

// Takes the times of the first "UT" block of the extra field, as far as its data reaches.
void ApplyExtendedTimestamp(ZipItemInfo* info, const BYTE* extra, int length);
