/*
 * Converts UTC FILETIME stamps into the two forms written for created items, clamping values
 * outside each form's range.
 */
#include "zip/ZipCreateTime.h"

namespace {

const LONGLONG kUnixEpochAsFileTime = 116444736000000000LL;
const LONGLONG kFileTimeTicksPerSecond = 10000000LL;

LONGLONG FileTimeValue(const FILETIME& time)
{
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                                 time.dwLowDateTime);
}

WORD DosDate(int year, int month, int day)
{
    // The year offset from 1980 goes in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4;
    // 1980-01-01 gives 0x0021.
    return static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
}

} // namespace

ZipDosTime DosTimeFromFileTime(const FILETIME& utc)
{
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st) ||
        st.wYear < 1980)
        return {DosDate(1980, 1, 1), 0};
    if (st.wYear > 2107)
        return {DosDate(2107, 12, 31), static_cast<WORD>((23 << 11) | (59 << 5) | 29)};
    return {DosDate(st.wYear, st.wMonth, st.wDay),
            static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2))};
}

DWORD UnixTimeFromFileTime(const FILETIME& utc)
{
    // FILETIME ticks are 100 ns. The epoch's FILETIME gives 0, and 10,000,000 ticks later gives 1
    // second.
    LONGLONG seconds = (FileTimeValue(utc) - kUnixEpochAsFileTime) / kFileTimeTicksPerSecond;
    if (seconds < 0)
        return 0;
    if (seconds > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    return static_cast<DWORD>(seconds);
}

FILETIME CurrentFileTime()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return now;
}
