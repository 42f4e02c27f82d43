#include "platform/core/rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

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

} // namespace mobrivex
