#include "platform/core/rounding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace mobrivex {

long double roundHalfEven(long double value) {
    return std::nearbyint(value);
}

int roundToInt(long double value) {
    // Rounding a long double is slow. The nearest double lies on the same
    // side of every half as the value, or on the half itself, where only the
    // value can tell.
    const double nearest = static_cast<double>(value);
    if (std::abs(nearest) < 1e9) {
        const double whole = std::nearbyint(nearest);
        if (std::abs(nearest - whole) != 0.5)
            return static_cast<int>(whole);
    }
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp<long double>(std::nearbyint(value), INT_MIN, INT_MAX));
}

std::int64_t roundToInt64(long double value) {
    if (std::isnan(value))
        return 0;
    // The clamp bounds are exact powers of two; the upper one is excluded.
    constexpr long double low = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    constexpr long double high = -low;
    const long double whole = std::nearbyint(value);
    if (whole >= high)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::max(whole, low));
}

double roundToCents(double value) {
    return std::nearbyint(value * 100) * 0.01;
}

std::int64_t divideHalfEven(std::int64_t value, std::int64_t divisor) {
    const std::lldiv_t d = std::lldiv(value, divisor);
    std::int64_t whole = d.quot;
    // The rest against what is left of the divisor, not twice the rest, which
    // overflows for divisors beyond half the range.
    const std::int64_t rest = std::llabs(d.rem);
    const std::int64_t left = divisor - rest;
    if (rest > left || (rest == left && whole % 2 != 0))
        whole += value < 0 ? -1 : 1;
    return whole;
}

int roundToIntHalfAwayFromZero(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::round(value), double(INT_MIN), double(INT_MAX)));
}

namespace {

QString latin1(const char* first, const char* last) {
    return QString::fromLatin1(first, static_cast<qsizetype>(last - first));
}

template <typename Real>
QString halfEvenTextOf(Real value, std::chars_format format, int decimals) {
    // Most texts fit a small buffer; the largest long double written in
    // full has 4933 integer digits.
    std::array<char, 128> small;
    auto written =
        std::to_chars(small.data(), small.data() + small.size(), value, format, decimals);
    if (written.ec == std::errc())
        return latin1(small.data(), written.ptr);
    std::vector<char> large(static_cast<size_t>(std::max(decimals, 0)) + 4960);
    written = std::to_chars(large.data(), large.data() + large.size(), value, format, decimals);
    return written.ec == std::errc() ? latin1(large.data(), written.ptr) : QString();
}

} // namespace

QString halfEvenText(long double value, std::chars_format format, int decimals) {
    return halfEvenTextOf(value, format, decimals);
}

QString halfEvenText(double value, std::chars_format format, int decimals) {
    return halfEvenTextOf(value, format, decimals);
}

QString halfAwayFromZeroText(double value, int decimals) {
    if (std::signbit(value))
        return QLatin1Char('-') + halfAwayFromZeroText(-value, decimals);
    // Room for the 309 integer digits of the largest double and its point.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    if (result.ec != std::errc())
        return halfEvenText(value, std::chars_format::fixed, decimals);
    const QString text = latin1(buffer.data(), result.ptr);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const bool up = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    QString digits = QLatin1Char('0') + integer +
                     fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    for (qsizetype i = digits.size() - 1; up && i >= 0; --i) {
        const bool carry = digits.at(i) == QLatin1Char('9');
        digits[i] = carry ? QLatin1Char('0') : QChar(digits.at(i).unicode() + 1);
        if (!carry)
            break;
    }
    if (digits.size() - decimals > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    const qsizetype integerDigits = digits.size() - decimals;
    return decimals > 0 ? digits.left(integerDigits) + QLatin1Char('.') + digits.mid(integerDigits)
                        : digits;
}

} // namespace mobrivex
