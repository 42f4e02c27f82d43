/*
 * Checks Money's rounding to cents, with ties going to the even cent, and checks that its sums and
 * plain texts stay exact where doubles drift.
 */
#include "platform/core/money.h"

#include <gtest/gtest.h>

using mobrivex::Money;

TEST(Money, RoundsToCentsHalfToEven) {
    struct Case {
        std::int64_t units;
        std::int64_t expectedUnits;
    } cases[] = {
        {12345, 12300},   // 1.2345 -> 1.23
        {12350, 12400},   // 1.2350 -> 1.24 (4 is even)
        {12250, 12200},   // 1.2250 -> 1.22 (2 is even)
        {-12350, -12400}, // negative ties go to even too
        {-12251, -12300}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromUnits(c.units).roundedToCents().units(), c.expectedUnits) << c.units;
}

TEST(Money, SumsExactlyWhereDoublesDrift) {
    Money total;
    // In doubles, ten additions of 0.1 fall just short of 1.0, but Money's total must be exactly
    // 100 cents.
    for (int i = 0; i < 10; ++i)
        total += Money::fromDouble(0.1);
    EXPECT_EQ(total, Money::fromCents(100));
    // 19999999.999 rounds up, carrying through every digit.
    EXPECT_EQ(Money::fromDouble(19999999.999).roundedToCents().toPlainString(),
              QStringLiteral("20000000.00"));
    EXPECT_EQ(Money::fromDouble(-12.5).toPlainString(), QStringLiteral("-12.50"));
    EXPECT_EQ(Money::fromDouble(0.05).toPlainString(), QStringLiteral("0.05"));
}
