#pragma once

#include <cstdint>

// Whole numbers and cents take the nearest value with halves to the even
// neighbour (std::nearbyint in the default mode, never std::round).
namespace mobrivex {

// Half to even; NaN and infinities stay as they are.
long double roundHalfEven(long double value);

// Half to even into an int: NaN gives 0, values beyond int are clamped.
int roundToInt(long double value);

// Half to even into 64 bits: NaN gives 0, values beyond the range are clamped.
std::int64_t roundToInt64(long double value);

// Money to cents: round(x * 100) * 0.01, half to even.
double roundToCents(double value);

} // namespace mobrivex
