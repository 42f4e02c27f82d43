#pragma once

#include <QDate>
#include <QDateTime>

namespace mobrivex {

// Moments as a day count with a time fraction, day 0 = 1899-12-30, for the
// computations that work in whole days and fractions of a day.
double toDayCount(const QDateTime& moment);
double toDayCount(const QDate& day);

} // namespace mobrivex
