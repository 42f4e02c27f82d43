#pragma once

#include <QString>
#include <charconv>
#include <cstdint>

// Every rounding of the program. Whole numbers, cents and decimal texts take
// the nearest value with halves to the even neighbour (std::nearbyint in the
// default mode, never std::round); halves go away from zero only where a
// printed mask asks for it, and for a paint device's size in millimetres,
// which Qt's own devices round that way.
namespace mobrivex {

// Half to even; NaN and infinities stay as they are.
long double roundHalfEven(long double value);

// Half to even into an int: NaN gives 0, values beyond int are clamped.
int roundToInt(long double value);

// Half to even into 64 bits: NaN gives 0, values beyond the range are clamped.
std::int64_t roundToInt64(long double value);

// Money to cents: round(x * 100) * 0.01, half to even.
double roundToCents(double value);

// value / divisor to the nearest whole number, half to even, in integers
// only (no double could hold every amount exactly). The divisor is above 0.
std::int64_t divideHalfEven(std::int64_t value, std::int64_t divisor);

// Half away from zero into an int, as qRound: NaN gives 0, values beyond int
// are clamped.
int roundToIntHalfAwayFromZero(double value);

// The value with `decimals` places (significant places after the first in
// scientific notation), exactly rounded from its binary value with exact
// ties to the even digit; '.' as the point and 'e' before the exponent
// whatever the C library's locale. Infinities and NaN read "inf" and "nan".
QString halfEvenText(long double value, std::chars_format format, int decimals);
QString halfEvenText(double value, std::chars_format format, int decimals);

// The value's shortest decimal text (the one that reads back as the value)
// rounded at `decimals` places with halves away from zero, as a reader rounds
// a printed figure: 1.005 to two places gives "1.01", where halfEvenText
// gives "1.00" (the double nearest 1.005 lies just below it). Fixed
// notation, '.' as the point.
QString halfAwayFromZeroText(double value, int decimals);

} // namespace mobrivex
