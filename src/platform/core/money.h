#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace mobrivex {

// A money amount held as a whole count of ten-thousandths, so that sums and
// comparisons are exact. Amounts are stored in the tables rounded to cents.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * 100); }
    // Rounds half to even to the nearest ten-thousandth.
    static Money fromDouble(double value);
    // Round(value × 100) cents, half to even: an amount computed in extended
    // precision taken to cents.
    static Money centsOf(long double value);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    long double toLongDouble() const { return static_cast<long double>(units_) / Scale; }
    // Half to even to whole cents.
    Money roundedToCents() const;
    bool isZero() const { return units_ == 0; }

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // Plain text with a point and two decimals, no grouping ("-1234.50").
    QString toPlainString() const;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

} // namespace mobrivex
