/*
 * Checks COleDateTime from afx/AfxDateTime.h. Building it from SYSTEMTIME fields counts days since
 * 30 December 1899, with the time of day as the fraction. A FILETIME is converted to local time,
 * and invalid input gives the invalid status. Subtracting two values gives a span counted in whole
 * seconds. AddSeconds moves a FILETIME on by a number of seconds.
 */
#include "afx/AfxDateTime.h"

#include <gtest/gtest.h>

namespace {

FILETIME AddSeconds(FILETIME ft, double seconds)
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    // A FILETIME counts 100-nanosecond ticks, ten million per second; the cast truncates, so 0.5
    // seconds adds 5,000,000 ticks.
    ticks.QuadPart += static_cast<ULONGLONG>(seconds * 1e7);
    return FILETIME{ticks.LowPart, ticks.HighPart};
}

} // namespace

TEST(COleDateTime, CalendarFieldsGiveDaysSince30December1899)
{
    struct Case { SYSTEMTIME time; double days; };
    // 1 January 1900 is two days after the zero date and 18:00 is 0.75 of a day, giving 2.75. 6:00
    // on 29 December is day -1 plus 0.25 of a day, written -1.25.
    const Case cases[] = {
        {{1899, 12, 0, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 1, 0, 1, 18, 0, 0, 0}, 2.75},
        {{2000, 1, 0, 1, 12, 0, 0, 0}, 36526.5},
        {{2000, 1, 0, 1, 12, 0, 0, 999}, 36526.5}, // milliseconds are dropped
        {{1899, 12, 0, 29, 6, 0, 0, 0}, -1.25},    // day before zero, time of day still positive
    };
    for (const Case& c : cases) {
        COleDateTime t(c.time);
        EXPECT_EQ(COleDateTime::valid, t.GetStatus());
        EXPECT_DOUBLE_EQ(c.days, t.m_dt);
        EXPECT_EQ(c.time.wYear, t.GetYear());
        EXPECT_EQ(c.time.wMonth, t.GetMonth());
        EXPECT_EQ(c.time.wDay, t.GetDay());
        EXPECT_EQ(c.time.wHour, t.GetHour());
    }
    // Month 13 and day 40 make the value invalid, and GetYear then reads -1.
    SYSTEMTIME bad = {2001, 13, 0, 40, 0, 0, 0, 0};
    COleDateTime t(bad);
    EXPECT_EQ(COleDateTime::invalid, t.GetStatus());
    EXPECT_EQ(-1, t.GetYear());
}

TEST(COleDateTime, AFileTimeBecomesLocalTime)
{
    SYSTEMTIME utc = {2021, 3, 0, 4, 5, 6, 7, 0};
    FILETIME ft, localFt;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &localFt));
    SYSTEMTIME local;
    ASSERT_TRUE(FileTimeToSystemTime(&localFt, &local));

    COleDateTime t;
    t = ft;
    EXPECT_EQ(COleDateTime::valid, t.GetStatus());
    EXPECT_EQ(local.wYear, t.GetYear());
    EXPECT_EQ(local.wMonth, t.GetMonth());
    EXPECT_EQ(local.wDay, t.GetDay());
    EXPECT_EQ(local.wHour, t.GetHour());
    EXPECT_EQ(local.wMinute, t.GetMinute());
    EXPECT_EQ(local.wSecond, t.GetSecond());
    EXPECT_TRUE(t == COleDateTime(local));

    // An all-ones FILETIME cannot be turned into a calendar time, so the value is invalid.
    COleDateTime bad(FILETIME{0xFFFFFFFF, 0xFFFFFFFF});
    EXPECT_EQ(COleDateTime::invalid, bad.GetStatus());
}

TEST(COleDateTime, DifferencesOfFileTimesCountWholeSeconds)
{
    const FILETIME base = FILETIME{0x5A3C1D00, 0x01D7A1B2};
    struct Case { double seconds; double expected; };
    const Case cases[] = {{2.0, 2.0}, {3.0, 3.0}, {0.5, 0.0}, {-2.0, -2.0}, {86400.0 * 400 + 3, 86400.0 * 400 + 3}};
    for (const Case& c : cases) {
        COleDateTime a(AddSeconds(base, c.seconds)), b(base);
        COleDateTimeSpan span = a - b;
        EXPECT_EQ(c.expected, span.GetTotalSeconds()) << c.seconds;
        EXPECT_NEAR(c.expected / 86400.0, span.GetTotalDays(), 1e-9) << c.seconds;
        EXPECT_EQ(c.expected > 0, a > b) << c.seconds;
        EXPECT_EQ(c.expected < 0, a < b) << c.seconds;
        EXPECT_EQ(c.expected == 0, a == b) << c.seconds;
    }
    SYSTEMTIME before = {1899, 12, 0, 29, 6, 0, 0, 0}, after = {1899, 12, 0, 30, 18, 0, 0, 0};
    // The stored values are -1.25 and 0.75, two apart. But 6:00 on the 29th to 18:00 on the 30th
    // is 36 hours, so the span is 1.5 days.
    EXPECT_DOUBLE_EQ(1.5, (COleDateTime(after) - COleDateTime(before)).GetTotalDays());
    EXPECT_TRUE(COleDateTime(before) < COleDateTime(after));
}
