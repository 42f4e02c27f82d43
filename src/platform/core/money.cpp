/*
 * Builds Money from floating amounts and takes it to whole cents, both for the value written to
 * storage and for the plain text that toPlainString gives.
 */
#include "platform/core/money.h"

#include "platform/core/rounding.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace mobrivex {

Money Money::fromDouble(double value) {
    return Money(roundToInt64(value * Scale));
}

Money Money::centsOf(long double value) {
    // Beyond what Money holds the amount stays at its limit.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 100;
    return fromCents(std::clamp<std::int64_t>(roundToInt64(value * 100), -limit, limit));
}

Money Money::roundedToCents() const {
    return Money(divideHalfEven(units_, 100) * 100);
}

QString Money::toPlainString() const {
    const Money c = roundedToCents();
    // Cents are split from their absolute value so the sign is written once: -123450 units give
    // -1234 cents, whole 12, frac 34, and "-12.34".
    const std::int64_t cents = c.units_ / 100;
    const std::int64_t whole = std::llabs(cents) / 100;
    const int frac = static_cast<int>(std::llabs(cents) % 100);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(frac, 2, 10, QLatin1Char('0'));
}

} // namespace mobrivex
