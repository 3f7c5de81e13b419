// COleDateTime: a point in time as MFC's OLE date (days since 30 Dec 1899, in local time), as the
// file utilities compare file times; COleDateTimeSpan is the difference of two of them.
#pragma once

#include <windows.h>

class COleDateTimeSpan {
public:
    explicit COleDateTimeSpan(double days = 0.0) : m_span(days) {}

    double GetTotalDays() const { return m_span; }
    // Rounded to whole milliseconds, so that times a whole number of seconds apart give exactly
    // that number despite the binary fraction of a day.
    double GetTotalSeconds() const;

    double m_span;
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    // A file time is UTC; like MFC, the date holds it converted to local time and, like every date
    // made from calendar fields, without its milliseconds.
    COleDateTime(const FILETIME& fileTime) { *this = fileTime; }
    COleDateTime(const SYSTEMTIME& systemTime) { *this = systemTime; }

    COleDateTime& operator=(const FILETIME& fileTime);
    COleDateTime& operator=(const SYSTEMTIME& systemTime);

    DateTimeStatus GetStatus() const { return m_status; }
    // Calendar fields of a valid date (to the second); -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    COleDateTimeSpan operator-(const COleDateTime& other) const;
    bool operator==(const COleDateTime& other) const { return m_status == other.m_status && m_dt == other.m_dt; }
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const { return (*this - other).m_span < 0.0; }
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    BOOL ToSystemTime(SYSTEMTIME& out) const;
};
