/*
 * Tests the day-number calendar: 1 January 1600 is day 0, dates outside 1600 to 3999 or impossible
 * ones give NoDate, and the reverse conversion of a bad number gives all zeros. The same functions
 * also step dates by months and years, clamping the day. Their last argument is an epoch that
 * turns two-digit years into full years. Seconds-of-day arithmetic and conversions to Qt dates,
 * times and the pinned clock are checked alongside.
 */
#include "entryfields/core/day_numbers.h"
#include "platform/core/clock.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

TEST(DayNumbers, EveryDayOfTheRangeRoundTripsAndMatchesTheCalendar) {
    const QDate first(1600, 1, 1);
    int failures = 0;
    // Walks every day number of the range against QDate counting from 1 January 1600, and stops
    // after five failures to keep the report short.
    for (DayNumber j = MinDayNumber; j <= MaxDayNumber && failures < 5; ++j) {
        const DMY d = DayNumberToDMY(j);
        const QDate expected = first.addDays(j);
        if (d != DMY{expected.day(), expected.month(), expected.year()} ||
            DMYToDayNumber(d.day, d.month, d.year, 0) != j ||
            DayOfWeek(j) != expected.dayOfWeek() % 7) {
            ADD_FAILURE() << "day number " << j;
            ++failures;
        }
    }
}

TEST(DayNumbers, RangeBoundaries) {
    EXPECT_EQ(DMYToDayNumber(1, 1, 1600, 0), 0);
    // 1600 is a leap year, so 29 February is day 59 and 1 March is day 60.
    EXPECT_EQ(DMYToDayNumber(29, 2, 1600, 0), 59);
    EXPECT_EQ(DMYToDayNumber(1, 3, 1600, 0), 60);
    EXPECT_EQ(DMYToDayNumber(31, 12, 3999, 0), 876581);
    EXPECT_EQ(DMYToDayNumber(1, 1, 1599, 0), NoDate);
    EXPECT_EQ(DMYToDayNumber(1, 1, 4000, 0), NoDate);
    EXPECT_EQ(DMYToDayNumber(0, 1, 2000, 0), NoDate);
    EXPECT_EQ(DMYToDayNumber(1, 13, 2000, 0), NoDate);
    EXPECT_EQ(DayNumberToDMY(NoDate), (DMY{0, 0, 0}));
    EXPECT_EQ(DayNumberToDMY(MaxDayNumber + 1), (DMY{0, 0, 0}));
    EXPECT_EQ(DayOfWeek(0), 6); // a Saturday
    // 7 lies outside 0 to 6 and marks a missing date.
    EXPECT_EQ(DayOfWeek(NoDate), 7);
    EXPECT_EQ(DayOfWeekDMY(1, 1, 2000, 0), 6);
}

TEST(DayNumbers, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{1600, true}, {1700, false}, {1900, false}, {2000, true},
                 {2004, true}, {2023, false}, {2100, false}, {2400, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInMonth(2, c.year, 0), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_TRUE(IsValidDate(29, 2, 2000, 0));
    EXPECT_FALSE(IsValidDate(29, 2, 1900, 0));
    EXPECT_EQ(DaysInMonth(4, 2001, 0), 30);
    EXPECT_EQ(DaysInMonth(12, 2001, 0), 31);
    // Year 4000 lies outside the range, so its months have no days.
    EXPECT_EQ(DaysInMonth(2, 4000, 0), 0);
    EXPECT_EQ(DaysInMonth(0, 2000, 0), 0);
    EXPECT_EQ(DaysInMonth(13, 2000, 0), 0);
}

TEST(DayNumbers, MonthStepsKeepOrClampTheDay) {
    struct Case {
        DMY from;
        int months;
        int years;
        DMY to;
    } cases[] = {
        {{31, 1, 2001}, 1, 0, {28, 2, 2001}},     {{31, 1, 2000}, 1, 0, {29, 2, 2000}},
        {{29, 2, 2000}, 0, 1, {28, 2, 2001}},     {{30, 1, 2001}, 1, 0, {28, 2, 2001}},
        {{31, 3, 2000}, -1, 0, {29, 2, 2000}},    {{15, 1, 2000}, -13, 0, {15, 12, 1998}},
        {{31, 12, 2000}, 2, 0, {28, 2, 2001}},    {{31, 5, 2000}, 1, 0, {30, 6, 2000}},
        {{31, 10, 1999}, 14, -1, {31, 12, 1999}},
    };
    for (const Case& c : cases) {
        const DayNumber from = DMYToDayNumber(c.from.day, c.from.month, c.from.year, 0);
        EXPECT_EQ(DayNumberToDMY(IncDateByMonths(from, c.months, c.years)), c.to)
            << c.from.day << "." << c.from.month << "." << c.from.year << " + " << c.months;
    }
    // Stepping past either end of the range, or from NoDate, gives NoDate.
    EXPECT_EQ(IncDateByMonths(MaxDayNumber, 1, 0), NoDate);
    EXPECT_EQ(IncDateByMonths(MinDayNumber, -1, 0), NoDate);
    EXPECT_EQ(IncDateByMonths(NoDate, 1, 0), NoDate);
}

TEST(DayNumbers, TwoDigitYearsFollowTheEpoch) {
    struct Case {
        int year;
        int epoch;
        int expanded;
    } cases[] = {{5, 1900, 1905},  {99, 1900, 1999}, {0, 1950, 2000}, {49, 1950, 2049},
                 {50, 1950, 1950}, {99, 1950, 1999}, {5, 0, 5},       {1999, 1950, 1999},
                 {0, 2000, 2000},  {99, 3950, 3999}, {10, 3950, 4010}};
    for (const Case& c : cases)
        EXPECT_EQ(ExpandYear(c.year, c.epoch), c.expanded) << c.year << " " << c.epoch;
    EXPECT_EQ(DMYToDayNumber(1, 1, 0, 1900), DMYToDayNumber(1, 1, 1900, 0));
    EXPECT_EQ(DMYToDayNumber(1, 1, 30, 1950), DMYToDayNumber(1, 1, 2030, 0));
    // With epoch 0, year 50 stays year 50, before 1600, so the date is invalid.
    EXPECT_FALSE(IsValidDate(1, 1, 50, 0));
    EXPECT_FALSE(IsValidDate(1, 1, 10, 3950));
    EXPECT_EQ(DaysInMonth(2, 0, 1950), 29); // 2000
}

TEST(SecondsOfDay, ArithmeticWrapsWithinTheDay) {
    // 13 * 3600 + 45 * 60 + 30 = 49530; 25 hours wraps to 1 hour, 3600.
    EXPECT_EQ(HMSToSeconds(13, 45, 30), 49530);
    EXPECT_EQ(HMSToSeconds(25, 0, 0), 3600);
    EXPECT_EQ(SecondsToHMS(49530), (HMS{13, 45, 30}));
    EXPECT_EQ(SecondsToHMS(NoTime), (HMS{0, 0, 0}));
    // The first argument is a second of the day, and the others are the hours, minutes and seconds
    // to move by; 10 - 20 wraps to 86390. 3600 + 23 hours reaches 86400, which wraps to 0, and 48
    // hours back is two whole days.
    EXPECT_EQ(DecTime(10, 0, 0, 20), 86390);
    EXPECT_EQ(IncTime(86399, 0, 0, 1), 0);
    EXPECT_EQ(IncTime(3600, 23, 0, 0), 0);
    EXPECT_EQ(DecTime(0, 48, 0, 0), 0);
    EXPECT_TRUE(IsValidTime(23, 59, 59));
    EXPECT_FALSE(IsValidTime(24, 0, 0));
    EXPECT_FALSE(IsValidTime(0, 60, 0));
    EXPECT_FALSE(IsValidTime(0, 0, -1));
}

TEST(DayNumbers, ConvertWithTheProgramsDatesAndTheClock) {
    EXPECT_EQ(DateTimeToDayNumber(QDate(2024, 3, 5)), DMYToDayNumber(5, 3, 2024, 0));
    EXPECT_EQ(DateTimeToDayNumber(QDate()), NoDate);
    EXPECT_EQ(DateTimeToDayNumber(QDate(1599, 12, 31)), NoDate);
    EXPECT_EQ(DayNumberToDateTime(0), QDate(1600, 1, 1));
    EXPECT_TRUE(DayNumberToDateTime(NoDate).isNull());
    EXPECT_EQ(SecondsToDateTime(49530), QTime(13, 45, 30));
    EXPECT_FALSE(SecondsToDateTime(NoTime).isValid());
    // FixedClock pins the clock, so Today and CurrentTime read 29 February 2024 at 8:30:15.
    const FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 15)));
    EXPECT_EQ(Today(), DMYToDayNumber(29, 2, 2024, 0));
    EXPECT_EQ(CurrentTime(), HMSToSeconds(8, 30, 15));
}
