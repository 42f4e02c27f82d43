#pragma once

#include "platform/core/rounding.h" // roundToInt: every estimate rounds through it

#include <QDate>

namespace mobrivex {

// Pure computations: no table is read here; the log and schedule lookups that
// feed them are in vehicle_data.h. Whole numbers are rounded half to even
// (roundToInt of platform/core/rounding.h).
//
// Every estimate works from the distance driven per year (MDPY below): a year
// is 365 days, a month 30.42 days. The arithmetic is extended precision and
// its constants are kept exactly as the old program held them, so that due
// dates and readings come out the same to the day and the unit.
inline constexpr long double OneOverYear = 0.0027397260273972603L; // a day's share of a year
inline constexpr long double DaysPerMonth = 30.42f;                // single precision on purpose
inline constexpr long double OneOverTwelve =
    0.08333333333333333L; // a month's share of a year, as written

// The dates the entry fields can hold; estimated dates are kept inside.
inline constexpr QDate EarliestEstimateDate = QDate::fromJulianDay(2305448); // 1600-01-01
inline constexpr QDate LatestEstimateDate = QDate::fromJulianDay(3182029);   // 3999-12-31

enum class IntervalChoice { Smaller, Larger };

// The value as the old 6-byte real holds it (40 significant bits), read back.
long double roundToReal48(long double value);

// date + Round(days) days, kept inside EarliestEstimateDate..LatestEstimateDate.
// A null date stays null.
QDate addRoundedDays(const QDate& date, long double days);

// The day on which the odometer, reading currentReading today, reads targetReading.
QDate EstimateDateForReading(int targetReading, int currentReading, int milesPerYear);
// The reading estimated at date, never below 0.
int EstimateReadingAtDate(int currentReading, int milesPerYear, const QDate& date);

// A maintenance interval in days (not rounded: callers round it when they add
// it to a date) and in distance, from its months and its distance; on a tie the
// months decide.
long double MaintIntervalDays(int milesPerYear, int months, int distance,
                              IntervalChoice choice = IntervalChoice::Smaller);
int MaintIntervalDistance(int milesPerYear, int months, int distance,
                          IntervalChoice choice = IntervalChoice::Smaller);

// The earlier of date and the day the odometer reaches dueDistance.
QDate DueDateByDistance(int dueDistance, int milesPerYear, int currentReading, const QDate& date);
// The smaller of dueDistance and the reading projected at date.
int DueDistanceByDate(int dueDistance, int milesPerYear, int currentReading, const QDate& date);

} // namespace mobrivex
