#include "vehicles/data/distance_estimates.h"

#include "platform/core/clock.h"
#include "platform/core/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mobrivex {

// The 6-byte real keeps 40 significant bits (a hidden leading 1 and 39 stored
// bits), a separate sign bit and an exponent byte biased by 129. Storing an
// extended value there keeps the top 40 of its 64 mantissa bits and adds the
// first bit dropped to them: round to nearest, a tie going away from zero. A
// carry out of the top bit moves the exponent up (ldexp below does that by
// itself). Magnitudes below 2^-128 become 0; no rate or day count comes near
// the top of the range (about 1.7e38).
long double roundToReal48(long double value) {
    if (value == 0 || !std::isfinite(value))
        return value;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const std::uint64_t kept = (mantissa >> 24) + ((mantissa >> 23) & 1U);
    const long double magnitude = std::ldexp(static_cast<long double>(kept), exponent - 40);
    if (magnitude < std::ldexp(1.0L, -128))
        return 0;
    return value < 0 ? -magnitude : magnitude;
}

QDate addRoundedDays(const QDate& date, long double days) {
    if (!date.isValid())
        return date;
    // A distance per year of 1 puts estimates centuries away; keep them where
    // the date fields can show them.
    const long double whole = std::isnan(days) ? 0 : roundHalfEven(days);
    const long double kept = std::clamp<long double>(whole, date.daysTo(EarliestEstimateDate),
                                                     date.daysTo(LatestEstimateDate));
    return date.addDays(static_cast<qint64>(kept));
}

QDate EstimateDateForReading(int targetReading, int currentReading, int milesPerYear) {
    const QDate today = Clock::today();
    if (targetReading == currentReading)
        return today;
    // The old program kept the daily rate in a 6-byte real; due dates on a
    // half day depend on it.
    const long double rate = roundToReal48(milesPerYear * OneOverYear);
    const long double distance = static_cast<long double>(targetReading) - currentReading;
    return addRoundedDays(today, distance / rate);
}

int EstimateReadingAtDate(int currentReading, int milesPerYear, const QDate& date) {
    const QDate today = Clock::today();
    if (date == today)
        return currentReading;
    const long double rate = roundToReal48(milesPerYear * OneOverYear);
    const long double daysAgo = roundToReal48(date.daysTo(today));
    return std::max(0, roundToInt(currentReading - rate * daysAgo));
}

long double MaintIntervalDays(int milesPerYear, int months, int distance, IntervalChoice choice) {
    const long double byDistance = distance / (milesPerYear * OneOverYear);
    const long double byMonths = months * DaysPerMonth;
    if (choice == IntervalChoice::Smaller)
        return byDistance < byMonths ? byDistance : byMonths;
    return byDistance > byMonths ? byDistance : byMonths;
}

int MaintIntervalDistance(int milesPerYear, int months, int distance, IntervalChoice choice) {
    const long double byMonths = months * (milesPerYear * OneOverTwelve);
    const bool byDistance =
        choice == IntervalChoice::Smaller ? distance < byMonths : distance > byMonths;
    return byDistance ? distance : roundToInt(byMonths);
}

QDate DueDateByDistance(int dueDistance, int milesPerYear, int currentReading, const QDate& date) {
    const QDate today = Clock::today();
    const long double remaining = static_cast<long double>(dueDistance) - currentReading;
    const long double daysToDue = roundHalfEven(remaining / (milesPerYear * OneOverYear));
    if (daysToDue < today.daysTo(date))
        return addRoundedDays(today, daysToDue);
    return date;
}

int DueDistanceByDate(int dueDistance, int milesPerYear, int currentReading, const QDate& date) {
    const long double remaining = static_cast<long double>(dueDistance) - currentReading;
    const long double days = Clock::today().daysTo(date); // negative for a date in the past
    const long double driven = roundHalfEven(days * milesPerYear * OneOverYear);
    return driven > remaining ? dueDistance : roundToInt(currentReading + driven);
}

} // namespace mobrivex
