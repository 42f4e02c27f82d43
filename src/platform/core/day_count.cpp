#include "platform/core/day_count.h"

#include "platform/core/rounding.h"

#include <cmath>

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

QDate dateOfDayCount(double days) {
    return dayZero.addDays(static_cast<qint64>(std::floor(days)));
}

QDateTime fromDayCount(double days) {
    const double whole = std::floor(days);
    const int ms = roundToInt((days - whole) * msPerDay);
    QDateTime dt(dayZero.addDays(static_cast<qint64>(whole)), QTime(0, 0));
    return dt.addMSecs(ms);
}

} // namespace mobrivex
