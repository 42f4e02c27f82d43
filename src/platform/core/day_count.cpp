/*
 * Converts a date or moment to days since 1899-12-30 plus a fraction of the day: noon on
 * 1900-01-01 gives 2.5.
 */
#include "platform/core/day_count.h"

namespace mobrivex {

namespace {
const QDate dayZero(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
} // namespace

double toDayCount(const QDate& day) {
    return static_cast<double>(dayZero.daysTo(day));
}

double toDayCount(const QDateTime& moment) {
    const QTime t = moment.time();
    return toDayCount(moment.date()) + t.msecsSinceStartOfDay() / msPerDay;
}

} // namespace mobrivex
