/*
 * Finds the dates on which a calendar recurrence falls and moves alarm moments by their lead time.
 * NextOccurrence looks for an occurrence inside one window of days, with one helper per recurrence
 * type. StepToNext gives the occurrence after a known one. FirstOccurrence combines the two,
 * searching month-sized windows from today's month and stepping forward past dates before today.
 * StepToNext, NextOccurrence and FirstOccurrence first pass the recurrence through HasOccurrences,
 * so a zero interval never reaches the divisions by step and interval.
 */
#include "shell/data/event_recurrence.h"

#include "platform/core/clock.h"
#include "shell/data/date_helpers.h"

#include <QTimeZone>
#include <algorithm>

namespace mobrivex {

namespace {

// The day count 0: what a recurrence without a start counts from.
const QDate DayZero(1899, 12, 30);
// A recurrence without an end runs to the last day the program knows.
const QDate LastDay(3999, 12, 31);

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

QDate startOf(const QDate& durationStart) {
    return durationStart.isValid() ? durationStart : DayZero;
}

QDate endOf(const QDate& durationUntil) {
    return durationUntil.isValid() ? durationUntil : LastDay;
}

QDate firstOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

// The day of the month, clamped to the month's length.
QDate dayInMonth(int year, int month, int day) {
    return QDate(year, month, std::min(day, MonthLength(month, year)));
}

// Only years and months count, and days are ignored; the result is negative when `to` lies in an
// earlier month.
qint64 monthsBetween(const QDate& from, const QDate& to) {
    return (qint64(to.year()) - from.year()) * 12 + (to.month() - from.month());
}

// Wall-clock arithmetic: minutes and hours move the clock reading, whatever
// the local time zone does in between.
QDateTime addWallClockSeconds(const QDateTime& moment, qint64 seconds) {
    // Reading the clock as UTC makes addSecs a plain shift with no daylight-saving jumps; the
    // result is rebuilt as local time from the shifted reading.
    const QDateTime moved =
        QDateTime(moment.date(), moment.time(), QTimeZone::utc()).addSecs(seconds);
    return QDateTime(moved.date(), moved.time());
}

QDate offsetByMonths(const QDate& date, qint64 months, int day) {
    const qint64 total = qint64(date.year()) * 12 + (date.month() - 1) + months;
    // Floor division keeps months before year 0 right: a total of -1 gives year -1 and month 12,
    // where plain division would give year 0 and month 0.
    const int year = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
    const int month = static_cast<int>(total - qint64(year) * 12) + 1;
    // A day of 0 keeps the date's own day. The chosen day is clamped, so day 31 moved into a
    // 30-day month lands on the 30th.
    return dayInMonth(year, month, std::max(1, day != 0 ? day : date.day()));
}

// The first date from `first` on, in steps of `step` days, that lies on or
// after the window's start; null when that is after the window's end.
QDate steppedIntoWindow(const QDate& first, qint64 step, const QDate& windowStart,
                        const QDate& windowEnd) {
    // This is a ceiling division: from day 0 to a window starting on day 10 in steps of 3 takes 4
    // steps and lands on day 12. Callers reach it only with first before windowStart and a step
    // above 0.
    const qint64 steps = (first.daysTo(windowStart) + step - 1) / step;
    const QDate candidate = first.addDays(steps * step);
    return candidate <= windowEnd ? candidate : QDate();
}

// Types 3 and 4: the first occurrence, else the window month's own when it
// lies a whole number of intervals after the first one's month.
template <typename InMonth>
QDate monthlyOccurrence(const QDate& first, int interval, const QDate& windowStart,
                        const QDate& windowEnd, InMonth inMonth) {
    if (first > windowEnd)
        return {};
    if (first >= windowStart)
        return first;
    // Only window months a whole number of intervals from the first one's month can hold an
    // occurrence: every 3 months from month 1 reaches month 7 but not month 8.
    if (monthsBetween(first, windowStart) % interval != 0)
        return {};
    return inMonth(windowStart);
}

QDate nextOfType1(const Recurrence& r, const QDate& windowStart, const QDate& windowEnd,
                  const QDate& start) {
    if (start >= windowStart)
        return start;
    return steppedIntoWindow(start, r.data1, windowStart, windowEnd);
}

QDate nextOfType2(const Recurrence& r, const QDate& windowStart, const QDate& windowEnd,
                  const QDate& start) {
    // The first data2 weekday on or after start: from a Wednesday (4) to a Monday (2) is (2 - 4 +
    // 7) % 7 = 5 days.
    const QDate first = start.addDays((r.data2 - WeekdayOf(start) + 7) % 7);
    if (first > windowEnd)
        return {};
    if (first >= windowStart)
        return first;
    return steppedIntoWindow(first, 7 * qint64(r.data1), windowStart, windowEnd);
}

QDate nextOfType3(const Recurrence& r, const QDate& windowStart, const QDate& windowEnd,
                  const QDate& start) {
    const auto inMonth = [&r](const QDate& d) { return dayInMonth(d.year(), d.month(), r.data2); };
    // When data2's day in the start's month lies before start, as the 15th does for a start on the
    // 20th, the first occurrence moves to the next month.
    QDate first = start.day() == r.data2 ? start : inMonth(start);
    if (first < start)
        first = inMonth(firstOfMonth(start).addMonths(1));
    return monthlyOccurrence(first, r.data1, windowStart, windowEnd, inMonth);
}

QDate nextOfType4(const Recurrence& r, const QDate& windowStart, const QDate& windowEnd,
                  const QDate& start) {
    const auto inMonth = [&r](const QDate& d) { return NthWeekdayOfMonth(r.data2, r.data3, d); };
    // As for type 3, an nth weekday that falls before start moves the first occurrence to the
    // following month.
    QDate first = inMonth(start);
    if (first < start)
        first = inMonth(firstOfMonth(start).addMonths(1));
    return monthlyOccurrence(first, r.data1, windowStart, windowEnd, inMonth);
}

// Types 5 and 6: the yearly occurrence in the window's month.
QDate yearlyInMonth(const Recurrence& r, int year) {
    if (r.type == 5)
        return dayInMonth(year, r.data1, r.data2);
    return NthWeekdayOfMonth(r.data2, r.data3, QDate(year, r.data1, 1));
}

QDate nextYearly(const Recurrence& r, const QDate& windowStart, const QDate& start,
                 const QDate& until) {
    // A yearly recurrence can occur only in a window that starts in its month, and the occurrence
    // is kept only when it lies between start and until.
    if (windowStart.month() != r.data1)
        return {};
    const QDate occurrence = yearlyInMonth(r, windowStart.year());
    return occurrence >= start && occurrence <= until ? occurrence : QDate();
}

} // namespace

bool HasOccurrences(const Recurrence& r) {
    // Types 4 and 6 share the ordinal and weekday ranges; for types 5 and 6, data1 is a month, not
    // an interval.
    const bool weekday3 = inRange(r.data3, 1, 7);
    const bool ordinal2 = inRange(r.data2, 1, 5);
    switch (r.type) {
    case 1:
        return r.data1 > 0;
    case 2:
        return r.data1 > 0 && inRange(r.data2, 1, 7);
    case 3:
        return r.data1 > 0 && inRange(r.data2, 1, 31);
    case 4:
        return r.data1 > 0 && ordinal2 && weekday3;
    case 5:
        return inRange(r.data1, 1, 12) && inRange(r.data2, 1, 31);
    case 6:
        return inRange(r.data1, 1, 12) && ordinal2 && weekday3;
    default:
        return false;
    }
}

int WeekdayOf(const QDate& date) {
    // Qt numbers Monday 1 to Sunday 7, and this shift makes Sunday 1 and Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

QDateTime OffsetByAlarmUnit(int quantity, int unit, int day, bool forward,
                            const QDateTime& moment) {
    // A null moment comes back unchanged, as does any moment given an unknown unit below.
    if (!moment.isValid())
        return moment;
    const qint64 q = forward ? qint64(quantity) : -qint64(quantity);
    switch (unit) {
    case AlarmMinutes:
        return addWallClockSeconds(moment, q * 60);
    case AlarmHours:
        return addWallClockSeconds(moment, q * 3600);
    case AlarmDays:
        // Days and weeks move only the date, so the time of day stays the same across a
        // daylight-saving change.
        return QDateTime(moment.date().addDays(q), moment.time());
    case AlarmWeeks:
        return QDateTime(moment.date().addDays(7 * q), moment.time());
    case AlarmMonths:
        return QDateTime(offsetByMonths(moment.date(), q, day), moment.time());
    case AlarmYears:
        return QDateTime(moment.date().addYears(static_cast<int>(q)), moment.time());
    default:
        return moment;
    }
}

QDate NthWeekdayOfMonth(int k, int weekday, const QDate& date) {
    if (!inRange(k, 1, 5) || !inRange(weekday, 1, 7) || !date.isValid())
        return {};
    // The last weekday is found by stepping back from the month's last day: from a last day on a
    // Tuesday (3) to a Friday (6) goes back (3 - 6 + 7) % 7 = 4 days.
    if (k == 5) {
        const QDate last(date.year(), date.month(), date.daysInMonth());
        return last.addDays(-((WeekdayOf(last) - weekday + 7) % 7));
    }
    const QDate first = firstOfMonth(date);
    // Ordinals 1 to 4 always stay in the month, since the fourth of any weekday falls on day 28 at
    // the latest.
    return first.addDays((weekday - WeekdayOf(first) + 7) % 7 + 7 * (k - 1));
}

QDate StepToNext(const Recurrence& r, const QDate& date) {
    if (!HasOccurrences(r) || !date.isValid())
        return {};
    switch (r.type) {
    case 1:
        return date.addDays(r.data1);
    case 2:
        // The offset from the date's weekday to data2, plus data1 weeks; from an occurrence on
        // data2 itself, that is exactly data1 weeks on.
        return date.addDays(r.data2 - WeekdayOf(date) + 7 * qint64(r.data1));
    case 3:
        return offsetByMonths(date, r.data1, r.data2);
    case 4: {
        const QDate inMonth = NthWeekdayOfMonth(r.data2, r.data3, date);
        // This month's nth weekday counts only when it is after the date; otherwise the one data1
        // months on is taken, so an occurrence on that very weekday steps a full interval.
        return inMonth > date
                   ? inMonth
                   : NthWeekdayOfMonth(r.data2, r.data3, firstOfMonth(date).addMonths(r.data1));
    }
    default: {
        // Types 5 and 6 step one year at a time, with data1 as their month.
        const QDate thisYear = yearlyInMonth(r, date.year());
        return thisYear > date ? thisYear : yearlyInMonth(r, date.year() + 1);
    }
    }
}

QDate NextOccurrence(const Recurrence& r, const QDate& windowStart, const QDate& windowEnd,
                     const QDate& durationUntil, const QDate& durationStart) {
    if (!HasOccurrences(r) || !windowStart.isValid() || !windowEnd.isValid())
        return {};
    const QDate start = startOf(durationStart);
    switch (r.type) {
    case 1:
        return nextOfType1(r, windowStart, windowEnd, start);
    case 2:
        return nextOfType2(r, windowStart, windowEnd, start);
    case 3:
        return nextOfType3(r, windowStart, windowEnd, start);
    case 4:
        return nextOfType4(r, windowStart, windowEnd, start);
    default:
        // Only the yearly search is given the duration's end; a null durationUntil becomes the
        // last day the program knows.
        return nextYearly(r, windowStart, start, endOf(durationUntil));
    }
}

QDate FirstOccurrence(const Recurrence& r, const QDate& durationStart, const QDate& durationUntil) {
    const QDate today = Clock::today();
    const QDate until = endOf(durationUntil);
    if (!HasOccurrences(r) || today > until)
        return {};
    // The month that begins on the last day is searched too: its first day may be an occurrence.
    for (QDate month = firstOfMonth(std::max(today, startOf(durationStart))); month <= until;
         month = month.addMonths(1)) {
        // Each window is one calendar month, from its first to its last day, and a month without
        // an occurrence is passed over.
        const QDate monthEnd(month.year(), month.month(), month.daysInMonth());
        QDate occurrence = NextOccurrence(r, month, monthEnd, durationUntil, durationStart);
        if (!occurrence.isValid())
            continue;
        // An occurrence past the duration's end means none is left, since the windows only move
        // later.
        if (occurrence > until)
            return {};
        // The window begins on the month's first day, so its occurrence may lie before today: with
        // today the 20th and every 7 days from the 3rd, the steps go 10, 17, 24.
        while (occurrence < today && occurrence < until) {
            const QDate next = StepToNext(r, occurrence);
            // A step that does not move forward ends the search instead of repeating forever.
            if (!next.isValid() || next <= occurrence)
                return {};
            occurrence = next;
        }
        // The first month that yields any occurrence decides the result, and later months are not
        // tried.
        return occurrence >= today && occurrence <= until ? occurrence : QDate();
    }
    return {};
}

} // namespace mobrivex
