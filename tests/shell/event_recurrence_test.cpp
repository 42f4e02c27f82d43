/*
 * Tests alarm offsets and the dates of repeating events. OffsetByAlarmUnit moves a date-time by a
 * count of minutes up to years. NthWeekdayOfMonth finds the k-th or last weekday of a month, and
 * StepToNext goes from a date to the next date of a Recurrence. FirstOccurrence finds the first
 * occurrence from today, which a FixedClock sets, within a start and an optional end. A Recurrence
 * is four ints, a type and three data fields, whose meaning for each type the cases show;
 * out-of-range ones must yield no date from any of these functions.
 */
#include "platform/core/clock.h"
#include "shell/data/event_recurrence.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Weekdays are numbered from Sunday as 1, so Monday is 2 and Friday 6, which is the numbering the
// recurrence functions take.
constexpr int Sunday = 1, Monday = 2, Tuesday = 3, Thursday = 5, Friday = 6;

// Builds a date-time with zero milliseconds, which every offset result must keep.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

// Minutes and hours carry across midnight in both directions, and days and weeks keep the time of
// day. Months and years clamp a day past the month's end, so Jan 31 plus one month gives Feb 29,
// 2024. A nonzero day picks that day of the target month, also clamped, so 31 in April gives 30. A
// unit number outside the known ones returns the input unchanged.
TEST(AlarmOffset, ByEachUnit) {
    struct Case {
        const char* what;
        int quantity;
        int unit;
        int day;
        bool forward;
        QDateTime from;
        QDateTime expected;
    } cases[] = {
        {"10:00 - 30 minutes", 30, AlarmMinutes, 0, false, at(2026, 5, 4, 10),
         at(2026, 5, 4, 9, 30)},
        {"minutes across midnight", 90, AlarmMinutes, 0, true, at(2026, 5, 4, 23),
         at(2026, 5, 5, 0, 30)},
        {"hours back across midnight", 3, AlarmHours, 0, false, at(2026, 5, 4, 1, 15),
         at(2026, 5, 3, 22, 15)},
        {"days keep the time", 2, AlarmDays, 0, false, at(2026, 3, 1, 8, 45),
         at(2026, 2, 27, 8, 45)},
        {"weeks", 2, AlarmWeeks, 0, true, at(2026, 12, 25, 7), at(2027, 1, 8, 7)},
        {"a month from January 31", 1, AlarmMonths, 0, true, at(2024, 1, 31, 9),
         at(2024, 2, 29, 9)},
        {"a month back from March 31", 1, AlarmMonths, 0, false, at(2023, 3, 31), at(2023, 2, 28)},
        {"months back into the year before", 2, AlarmMonths, 0, false, at(2026, 1, 15),
         at(2025, 11, 15)},
        {"14 months forward", 14, AlarmMonths, 0, true, at(2026, 11, 5), at(2028, 1, 5)},
        {"a day of the month given", 1, AlarmMonths, 31, true, at(2026, 4, 10), at(2026, 5, 31)},
        {"a given day clamped", 1, AlarmMonths, 31, true, at(2026, 3, 31), at(2026, 4, 30)},
        {"a year from February 29", 1, AlarmYears, 0, true, at(2000, 2, 29, 6), at(2001, 2, 28, 6)},
        {"years back to a leap year", 4, AlarmYears, 0, false, at(2004, 2, 29), at(2000, 2, 29)},
        {"an unknown unit changes nothing", 5, 9, 0, true, at(2026, 5, 4, 10), at(2026, 5, 4, 10)},
    };
    for (const Case& c : cases) {
        const QDateTime result = OffsetByAlarmUnit(c.quantity, c.unit, c.day, c.forward, c.from);
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(result.time().msec(), 0) << c.what;
    }
}

// k runs from 1 to 5, where 5 means the last such weekday, whether the month has four or five of
// them. k of 0 or 6, or weekday 8, gives an invalid date. Only the month and year of the given
// date count, so April 20 gives April 1.
TEST(Recurrence, NthWeekdayOfMonth) {
    struct Case {
        int k;
        int weekday;
        QDate month;
        QDate expected;
    } cases[] = {
        {1, Monday, QDate(2024, 4, 20), QDate(2024, 4, 1)}, // the 1st is a Monday
        {2, Monday, QDate(2024, 4, 1), QDate(2024, 4, 8)},
        {4, Thursday, QDate(2024, 11, 1), QDate(2024, 11, 28)},
        {5, Monday, QDate(2024, 4, 1), QDate(2024, 4, 29)}, // last: five Mondays
        {5, Monday, QDate(2024, 2, 1), QDate(2024, 2, 26)}, // last: four Mondays
        {5, Sunday, QDate(2024, 3, 1), QDate(2024, 3, 31)}, // the last day itself
        {0, Monday, QDate(2024, 4, 1), QDate()},
        {6, Monday, QDate(2024, 4, 1), QDate()},
        {1, 8, QDate(2024, 4, 1), QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NthWeekdayOfMonth(c.k, c.weekday, c.month), c.expected)
            << c.k << " " << c.weekday;
}

// The cases show the types. Type 1 is every data1 days, and type 2 every data1 weeks on weekday
// data2. Type 3 is every data1 months on day data2, clamped in short months, and type 4 every
// data1 months on the data2-th weekday data3, with 5 meaning the last. Type 5 is yearly in month
// data1 on day data2, and type 6 yearly in month data1 on the data2-th weekday data3. From a date
// off the pattern the step goes to the next matching date, not a full interval on.
TEST(Recurrence, StepToNextOfEachType) {
    struct Case {
        const char* what;
        Recurrence r;
        QDate from;
        QDate expected;
    } cases[] = {
        {"every 10 days", {1, 10, 0, 0}, QDate(2024, 2, 25), QDate(2024, 3, 6)},
        {"every week on Monday, from a Wednesday",
         {2, 1, Monday, 0},
         QDate(2024, 5, 15),
         QDate(2024, 5, 20)},
        {"every 2 weeks on Friday, from a Friday",
         {2, 2, Friday, 0},
         QDate(2024, 5, 17),
         QDate(2024, 5, 31)},
        {"every month on the 31st into February",
         {3, 1, 31, 0},
         QDate(2024, 1, 31),
         QDate(2024, 2, 29)},
        {"every month on the 31st out of February",
         {3, 1, 31, 0},
         QDate(2024, 2, 29),
         QDate(2024, 3, 31)},
        {"every month on the 31st into April",
         {3, 1, 31, 0},
         QDate(2024, 3, 31),
         QDate(2024, 4, 30)},
        {"every 2 months, last Monday", {4, 2, 5, Monday}, QDate(2024, 4, 29), QDate(2024, 6, 24)},
        {"every month, last Monday, from before it",
         {4, 1, 5, Monday},
         QDate(2024, 4, 10),
         QDate(2024, 4, 29)},
        {"every year on February 29", {5, 2, 29, 0}, QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {"every year on July 4, from before it",
         {5, 7, 4, 0},
         QDate(2024, 3, 1),
         QDate(2024, 7, 4)},
        {"every year, 4th Thursday of November",
         {6, 11, 4, Thursday},
         QDate(2024, 11, 28),
         QDate(2025, 11, 27)},
    };
    // After a clamped Feb 29 the next monthly step is Mar 31, so the day asked for is kept and not
    // the clamped one.
    for (const Case& c : cases)
        EXPECT_EQ(StepToNext(c.r, c.from), c.expected) << c.what;
}

// Occurrences are counted from start, and the first one on or after today is returned. An invalid
// until means no end, and a date equal to until is still returned. Every 10 days from Jan 1, 2024
// hits Mar 1 after 60 days, so today Mar 5 gives Mar 11. Every 2 weeks on Friday from Monday Jan 1
// runs Jan 5, Jan 19, Feb 2, Feb 16, Mar 1 and then Mar 15.
TEST(Recurrence, FirstOccurrenceFromToday) {
    struct Case {
        const char* what;
        Recurrence r;
        QDate today;
        QDate start;
        QDate until;
        QDate expected;
    } cases[] = {
        {"every 10 days",
         {1, 10, 0, 0},
         QDate(2024, 3, 5),
         QDate(2024, 1, 1),
         QDate(3000, 12, 31),
         QDate(2024, 3, 11)},
        {"every 10 days, on an occurrence",
         {1, 10, 0, 0},
         QDate(2024, 3, 1),
         QDate(2024, 1, 1),
         {},
         QDate(2024, 3, 1)},
        {"starting later",
         {1, 10, 0, 0},
         QDate(2024, 3, 5),
         QDate(2024, 6, 9),
         {},
         QDate(2024, 6, 9)},
        {"every 2 weeks on Friday",
         {2, 2, Friday, 0},
         QDate(2024, 3, 5),
         QDate(2024, 1, 1),
         {},
         QDate(2024, 3, 15)},
        {"weekly, aligned to the weekday",
         {2, 1, Tuesday, 0},
         QDate(2024, 3, 6),
         QDate(2024, 3, 1),
         {},
         QDate(2024, 3, 12)},
        {"the 31st in February of a leap year",
         {3, 1, 31, 0},
         QDate(2024, 2, 10),
         QDate(2024, 1, 31),
         {},
         QDate(2024, 2, 29)},
        {"the 31st in February of a common year",
         {3, 1, 31, 0},
         QDate(2023, 2, 1),
         QDate(2023, 1, 31),
         {},
         QDate(2023, 2, 28)},
        {"the 31st in a 30-day month",
         {3, 1, 31, 0},
         QDate(2024, 4, 5),
         QDate(2024, 1, 31),
         {},
         QDate(2024, 4, 30)},
        {"every 3 months on the 15th",
         {3, 3, 15, 0},
         QDate(2024, 2, 20),
         QDate(2024, 1, 15),
         {},
         QDate(2024, 4, 15)},
        {"the 5th Monday is the last",
         {4, 1, 5, Monday},
         QDate(2024, 4, 2),
         QDate(2024, 1, 1),
         {},
         QDate(2024, 4, 29)},
        {"first Tuesday every 2 months",
         {4, 2, 1, Tuesday},
         QDate(2024, 2, 10),
         QDate(2024, 1, 1),
         {},
         QDate(2024, 3, 5)},
        {"February 29 in a common year",
         {5, 2, 29, 0},
         QDate(2025, 1, 10),
         QDate(2024, 1, 1),
         {},
         QDate(2025, 2, 28)},
        {"yearly, already past this year",
         {5, 1, 10, 0},
         QDate(2025, 1, 11),
         QDate(2024, 1, 1),
         {},
         QDate(2026, 1, 10)},
        {"4th Thursday of November",
         {6, 11, 4, Thursday},
         QDate(2024, 6, 1),
         QDate(2024, 1, 1),
         {},
         QDate(2024, 11, 28)},
        {"the end has passed",
         {1, 1, 0, 0},
         QDate(2024, 3, 5),
         QDate(2024, 1, 1),
         QDate(2024, 3, 4),
         QDate()},
        {"the next one is after the end",
         {3, 1, 20, 0},
         QDate(2024, 3, 21),
         QDate(2024, 1, 20),
         QDate(2024, 4, 10),
         QDate()},
        {"the end day itself",
         {1, 7, 0, 0},
         QDate(2024, 3, 6),
         QDate(2024, 2, 6),
         QDate(2024, 3, 12),
         QDate(2024, 3, 12)},
        {"the end on the first of a month, today",
         {3, 1, 1, 0},
         QDate(2024, 4, 1),
         QDate(2024, 1, 1),
         QDate(2024, 4, 1),
         QDate(2024, 4, 1)},
        {"yearly, the only one left on the end day",
         {5, 1, 1, 0},
         QDate(2024, 6, 15),
         QDate(2024, 6, 1),
         QDate(2025, 1, 1),
         QDate(2025, 1, 1)},
    };
    for (const Case& c : cases) {
        // Today is set for each case. A start after today gives the start itself when it is an
        // occurrence. A next date past until, such as Apr 20 against an end of Apr 10, gives an
        // invalid date.
        const FixedClock clock(c.today);
        EXPECT_EQ(FirstOccurrence(c.r, c.start, c.until), c.expected) << c.what;
    }
}

TEST(Recurrence, IntervalOfZeroOrOutOfRangeDataHasNoOccurrence) {
    const FixedClock clock(QDate(2024, 3, 5));
    // Each entry has one of these: a zero or negative interval, weekday 0, 8 or 9, day 0 or 32, k
    // of 0 or 6, month 0 or 13, or a type outside 1 to 6.
    const Recurrence none[] = {
        {1, 0, 0, 0},      {1, -3, 0, 0}, {2, 0, Monday, 0}, {3, 0, 15, 0}, {4, 0, 1, Monday},
        {2, 1, 0, 0},      {2, 1, 8, 0},  {3, 1, 0, 0},      {3, 1, 32, 0}, {4, 1, 0, Monday},
        {4, 1, 6, Monday}, {4, 1, 1, 0},  {5, 13, 1, 0},     {5, 0, 1, 0},  {6, 2, 1, 9},
        {0, 1, 1, 1},      {7, 1, 1, 1},  {-1, 1, 1, 1},
    };
    for (const Recurrence& r : none) {
        // The four fields go into failure output, since these cases carry no label.
        const QString what =
            QStringLiteral("%1 %2 %3 %4").arg(r.type).arg(r.data1).arg(r.data2).arg(r.data3);
        // All four entry points must agree that such a recurrence has no date, whatever range they
        // are given.
        EXPECT_FALSE(HasOccurrences(r)) << what.toStdString();
        EXPECT_EQ(FirstOccurrence(r, QDate(2024, 1, 1), QDate(3000, 12, 31)), QDate())
            << what.toStdString();
        EXPECT_EQ(StepToNext(r, QDate(2024, 3, 5)), QDate()) << what.toStdString();
        EXPECT_EQ(
            NextOccurrence(r, QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(), QDate(2024, 1, 1)),
            QDate())
            << what.toStdString();
    }
}
