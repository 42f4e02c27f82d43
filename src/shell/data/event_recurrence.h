#pragma once

#include <QDate>
#include <QDateTime>

namespace mobrivex {

// Units of an alarm's lead time.
enum AlarmUnitCode : int {
    AlarmMinutes = 0,
    AlarmHours = 1,
    AlarmDays = 2,
    AlarmWeeks = 3,
    AlarmMonths = 4,
    AlarmYears = 5,
};

// A calendar event's recurrence. Weekdays run 1 Sunday to 7 Saturday;
// ordinals 1 to 4 are first to fourth, 5 is last.
//   type 1: every data1 days
//   type 2: every data1 weeks on weekday data2
//   type 3: every data1 months on day data2 (clamped to the month)
//   type 4: every data1 months on the data2-th weekday data3
//   type 5: every year on month data1, day data2 (clamped)
//   type 6: every year in month data1 on the data2-th weekday data3
// Any other type is no recurrence.
struct Recurrence {
    int type = 0;
    int data1 = 0;
    int data2 = 0;
    int data3 = 0;
};

// True when the recurrence can occur at all: a known type, an interval above
// 0, and weekday, ordinal, month and day within their ranges.
bool HasOccurrences(const Recurrence& r);

// 1 Sunday .. 7 Saturday.
int WeekdayOf(const QDate& date);

// The moment moved by quantity units forward or back. The time of day is kept
// unless the unit is minutes or hours. For months a non-zero day replaces the
// day of the month first; the day is then clamped to the month's length.
QDateTime OffsetByAlarmUnit(int quantity, int unit, int day, bool forward, const QDateTime& moment);

// The k-th weekday of the date's month (k = 5: the last); null when k or the
// weekday is out of range.
QDate NthWeekdayOfMonth(int k, int weekday, const QDate& date);

// The occurrence after an occurrence; null when the recurrence has none.
QDate StepToNext(const Recurrence& r, const QDate& date);

// The occurrence within a window of days (both ends included); null when none.
// A null durationStart counts as the day count 0; a null durationUntil means
// the recurrence has no end.
QDate NextOccurrence(const Recurrence& r, const QDate& windowStart, const QDate& windowEnd,
                     const QDate& durationUntil, const QDate& durationStart);

// The first occurrence from today on (Clock::today()) and within the
// recurrence's duration; null when none.
QDate FirstOccurrence(const Recurrence& r, const QDate& durationStart, const QDate& durationUntil);

} // namespace mobrivex
