/*
 * Converts between FILETIME, SYSTEMTIME and OLE dates by way of whole seconds counted from 1601.
 * Before any arithmetic, ToLinear turns a date stored in the OLE split form into a plain day
 * count; FromLinear turns the result back.
 */
#include "afx/AfxDateTime.h"

#include <cmath>

namespace {

const double kSecondsPerDay = 86400.0;
const double kTicksPerSecond = 1e7;
// Days from 1 Jan 1601 (file time zero) to 30 Dec 1899 (date zero).
const double kFileTimeEpochDays = 109205.0;

// Dates before 30 Dec 1899 keep the time of day as a positive fraction after a negative day
// number (-1.25 is 29 Dec 1899, 06:00); differences and conversions need the plain day count.
double ToLinear(double date)
{
    // -1.25: the day is -1 and the fraction -0.25, giving -0.75, i.e. 0.75 of a day before date
    // zero.
    if (date >= 0.0)
        return date;
    double day = std::ceil(date);
    return day - (date - day);
}

double FromLinear(double days)
{
    if (days >= 0.0)
        return days;
    // -0.75: floor gives -1 and the fraction 0.25, giving -1.25, i.e. 29 Dec 1899, 06:00.
    double day = std::floor(days);
    return day - (days - day);
}

} // namespace

double COleDateTimeSpan::GetTotalSeconds() const
{
    // 1/86400 of a day times 86400 may land just off 1.0; rounding to milliseconds gives exactly
    // 1.
    return std::round(m_span * kSecondsPerDay * 1000.0) / 1000.0;
}

COleDateTime& COleDateTime::operator=(const FILETIME& fileTime)
{
    FILETIME local;
    SYSTEMTIME systemTime;
    // Either failed conversion leaves the date invalid with the value 0.
    if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToSystemTime(&local, &systemTime)) {
        m_dt = 0.0;
        m_status = invalid;
        return *this;
    }
    return *this = systemTime;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& systemTime)
{
    SYSTEMTIME whole = systemTime;
    whole.wMilliseconds = 0;
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&whole, &fileTime)) {
        m_dt = 0.0;
        m_status = invalid;
        return *this;
    }
    ULONGLONG ticks = (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // Ticks are 100 ns; flooring drops any part of a second.
    double seconds = std::floor(static_cast<double>(ticks) / kTicksPerSecond);
    // 31 Dec 1899 00:00 is 109206 days after 1601, giving 1.0.
    m_dt = FromLinear(seconds / kSecondsPerDay - kFileTimeEpochDays);
    m_status = valid;
    return *this;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // Linear values, so 29 Dec 1899 06:00 minus 30 Dec 1899 00:00 gives -0.75 days.
    return COleDateTimeSpan(ToLinear(m_dt) - ToLinear(other.m_dt));
}

BOOL COleDateTime::ToSystemTime(SYSTEMTIME& out) const
{
    if (m_status != valid)
        return FALSE;
    double seconds = std::round((ToLinear(m_dt) + kFileTimeEpochDays) * kSecondsPerDay);
    // Dates before 1601 have no file time.
    if (seconds < 0.0)
        return FALSE;
    ULONGLONG ticks = static_cast<ULONGLONG>(seconds) * 10000000ULL;
    FILETIME fileTime;
    fileTime.dwLowDateTime = static_cast<DWORD>(ticks);
    fileTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return FileTimeToSystemTime(&fileTime, &out);
}

// Each getter converts the whole date again; -1 when it is not valid or lies before 1601.
int COleDateTime::GetYear() const
{
    SYSTEMTIME st;
    return ToSystemTime(st) ? st.wYear : -1;
}

int COleDateTime::GetMonth() const
{
    SYSTEMTIME st;
    return ToSystemTime(st) ? st.wMonth : -1;
}

int COleDateTime::GetDay() const
{
    SYSTEMTIME st;
    return ToSystemTime(st) ? st.wDay : -1;
}

int COleDateTime::GetHour() const
{
    SYSTEMTIME st;
    return ToSystemTime(st) ? st.wHour : -1;
}

int COleDateTime::GetMinute() const
{
    SYSTEMTIME st;
    return ToSystemTime(st) ? st.wMinute : -1;
}

int COleDateTime::GetSecond() const
{
    SYSTEMTIME st;
    return ToSystemTime(st) ? st.wSecond : -1;
}
