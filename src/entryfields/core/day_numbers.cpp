/*
 * Converts calendar dates to day numbers counted from 1 January 1600, converts day numbers back,
 * and converts clock times to seconds of the day. It also does month and time arithmetic and
 * bridges to QDate and QTime. DMYToDayNumber and DayNumberToDMY are the core pair: a formula that
 * starts each year in March, with January and February 1600 handled on their own. Two-digit years
 * are widened through ExpandYear before any range check, and time results wrap into 0 .. 86399.
 */
#include "entryfields/core/day_numbers.h"

#include "platform/core/clock.h"

namespace mobrivex {

namespace {

constexpr int DaysPer400Years = 146097;
constexpr int DaysPer4Years = 1461;

// C++ % keeps the sign of the dividend, so -10 gives -10 and is moved up to 86390.
int wrapSeconds(long long t) {
    const long long r = t % SecondsPerDay;
    return static_cast<int>(r < 0 ? r + SecondsPerDay : r);
}

} // namespace

// Example with epoch 1950: year 24 becomes 1924, and since 50 > 24 it moves on to 2024; year 75
// stays 1975.
int ExpandYear(int year, int epoch) {
    if (year < 0 || year >= 100)
        return year;
    int expanded = year + (epoch / 100) * 100;
    if (epoch % 100 > year)
        expanded += 100;
    return expanded;
}

// Besides the 100/400 rule, years divisible by 4000 are not leap; no year in MinYear .. MaxYear
// reaches that case.
bool IsLeapYear(int year) {
    if (year % 4 != 0 || year % 4000 == 0)
        return false;
    return year % 100 != 0 || year % 400 == 0;
}

int DaysInMonth(int month, int year, int epoch) {
    year = ExpandYear(year, epoch);
    if (year < MinYear || year > MaxYear || month < 1 || month > 12)
        return 0;
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

bool IsValidDate(int day, int month, int year, int epoch) {
    year = ExpandYear(year, epoch);
    if (day < 1 || month < 1 || month > 12 || year < MinYear || year > MaxYear)
        return false;
    // The year is already expanded, so passing epoch again changes nothing, because ExpandYear
    // leaves years of 100 and up as they are.
    return day <= DaysInMonth(month, year, epoch);
}

DayNumber DMYToDayNumber(int day, int month, int year, int epoch) {
    if (!IsValidDate(day, month, year, epoch))
        return NoDate;
    year = ExpandYear(year, epoch);
    // The formula counts years from March; the first two months of 1600 lie before it.
    if (year == MinYear && month == 1)
        return day - 1;
    if (year == MinYear && month == 2)
        return day + 30;
    // March becomes month 0, and January and February become months 10 and 11 of the year before.
    if (month <= 2) {
        month += 9;
        year -= 1;
    } else {
        month -= 3;
    }
    // Whole centuries give y/100*146097/4, years within the century give y%100*1461/4, and
    // (153m+2)/5 counts the days before month m from March. The 59 covers January and February
    // 1600. Example: 1 March 1600 gives 0+0+0+1+59 = 60.
    const int y = year - MinYear;
    return (y / 100 * DaysPer400Years) / 4 + (y % 100 * DaysPer4Years) / 4 + (153 * month + 2) / 5 +
           day + 59;
}

DMY DayNumberToDMY(DayNumber julian) {
    if (julian < MinDayNumber || julian > MaxDayNumber)
        return {};
    // Day numbers 0 .. 59 are January and February 1600 and are read directly; for example, 45 is
    // 15 February.
    if (julian <= 59) {
        if (julian <= 30)
            return {julian + 1, 1, MinYear};
        return {julian - 30, 2, MinYear};
    }
    // Example: 60 gives j = 3, d = 0, d2 = 1, m5 = 2, month 0 and day 1, which is 1 March 1600.
    const int j = (julian - 59) * 4 - 1;
    int year = j / DaysPer400Years * 100;
    const int d = (j % DaysPer400Years) / 4;
    year += (4 * d + 3) / DaysPer4Years;
    const int d2 = ((4 * d + 3) % DaysPer4Years + 4) / 4;
    const int m5 = 5 * d2 - 3;
    int month = m5 / 153;
    const int day = (m5 % 153 + 5) / 5;
    if (month >= 10) {
        month -= 9;
        year += 1;
    } else {
        month += 3;
    }
    return {day, month, year + MinYear};
}

DayNumber IncDateByMonths(DayNumber julian, int months, int years) {
    const DMY date = DayNumberToDMY(julian);
    if (date.year == 0)
        return NoDate;
    // A day past 28 is first clamped to 28 so that it exists in every month. The excess is then
    // added back, but only up to the target month's length. For example, 31 January 2023 plus 1
    // month lands on 28 February.
    const int excess = date.day > 28 ? date.day - 28 : 0;
    const int clampedDay = date.day - excess;
    long long monthIndex = static_cast<long long>(date.year) * 12 + (date.month - 1) + months +
                           static_cast<long long>(years) * 12;
    // A negative month index gives NoDate; years past MaxYear are refused by DMYToDayNumber.
    if (monthIndex < 0)
        return NoDate;
    const int year = static_cast<int>(monthIndex / 12);
    const int month = static_cast<int>(monthIndex % 12) + 1;
    const DayNumber moved = DMYToDayNumber(clampedDay, month, year, 0);
    if (moved == NoDate)
        return NoDate;
    const int room = DaysInMonth(month, year, 0) - clampedDay;
    return moved + (excess < room ? excess : room);
}

int DayOfWeek(DayNumber julian) {
    if (julian < MinDayNumber || julian > MaxDayNumber)
        return 7;
    // Day 0, 1 January 1600, gives (0+6)%7 = 6, a Saturday.
    return (julian + 6) % 7;
}

int DayOfWeekDMY(int day, int month, int year, int epoch) {
    return DayOfWeek(DMYToDayNumber(day, month, year, epoch));
}

DayNumber Today() {
    return DateTimeToDayNumber(Clock::today());
}

// Hours are reduced mod 24 and the total mod 86400, so 25:00:00 gives 3600.
SecondsOfDay HMSToSeconds(int hours, int minutes, int seconds) {
    return static_cast<SecondsOfDay>((static_cast<long long>(hours % 24) * 3600 +
                                      static_cast<long long>(minutes) * 60 + seconds) %
                                     SecondsPerDay);
}

HMS SecondsToHMS(SecondsOfDay t) {
    if (t < 0 || t >= SecondsPerDay)
        return {};
    return {t / 3600, t % 3600 / 60, t % 60};
}

bool IsValidTime(int hours, int minutes, int seconds) {
    return hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60;
}

SecondsOfDay CurrentTime() {
    return TimeToSeconds(Clock::now().time());
}

SecondsOfDay IncTime(SecondsOfDay t, int hours, int minutes, int seconds) {
    // The sum is taken in long long so that large offsets wrap correctly; for example,
    // IncTime(86000, 0, 10, 0) gives 200.
    const long long amount = static_cast<long long>(hours) * 3600 + minutes * 60LL + seconds;
    return wrapSeconds(t + amount);
}

SecondsOfDay DecTime(SecondsOfDay t, int hours, int minutes, int seconds) {
    const long long amount = static_cast<long long>(hours) * 3600 + minutes * 60LL + seconds;
    return wrapSeconds(t - amount);
}

DayNumber DateTimeToDayNumber(const QDate& date) {
    if (!date.isValid())
        return NoDate;
    return DMYToDayNumber(date.day(), date.month(), date.year(), 0);
}

DayNumber DateTimeToDayNumber(const QDateTime& moment) {
    return DateTimeToDayNumber(moment.date());
}

QDate DayNumberToDateTime(DayNumber julian) {
    const DMY date = DayNumberToDMY(julian);
    if (date.year == 0)
        return {};
    return QDate(date.year, date.month, date.day);
}

QTime SecondsToDateTime(SecondsOfDay t) {
    if (t < 0 || t >= SecondsPerDay)
        return {};
    return QTime(0, 0).addSecs(t);
}

SecondsOfDay TimeToSeconds(const QTime& time) {
    if (!time.isValid())
        return NoTime;
    // Milliseconds are dropped.
    return time.msecsSinceStartOfDay() / 1000;
}

} // namespace mobrivex
