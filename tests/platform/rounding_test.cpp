#include "platform/core/rounding.h"

#include <QtGlobal>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace mobrivex;

TEST(Rounding, HalvesGoToEvenAndStayInRange) {
    EXPECT_EQ(roundToInt(0.5L), 0);
    EXPECT_EQ(roundToInt(1.5L), 2);
    EXPECT_EQ(roundToInt(2.5L), 2);
    EXPECT_EQ(roundToInt(-2.5L), -2);
    EXPECT_EQ(roundToInt(2.5000000001L), 3);
    // Values a hair from a half, closer than a double can tell apart.
    EXPECT_EQ(roundToInt(std::nextafter(2.5L, 3.0L)), 3);
    EXPECT_EQ(roundToInt(std::nextafter(3.5L, 3.0L)), 3);
    EXPECT_EQ(roundToInt(std::nextafter(-2.5L, -3.0L)), -3);
    EXPECT_EQ(roundToInt(std::nextafter(1e8L + 0.5L, 0.0L)), 100000000);
    EXPECT_EQ(roundToInt(1e12L), INT_MAX);
    EXPECT_EQ(roundToInt(-1e12L), INT_MIN);
    EXPECT_EQ(roundToInt(std::numeric_limits<long double>::quiet_NaN()), 0);
}

TEST(Rounding, IntegerDivisionGoesToTheNearestWithHalvesToEven) {
    // Every quotient of small numbers against the rounding of its exact value.
    for (std::int64_t value = -1000; value <= 1000; ++value) {
        for (std::int64_t divisor = 1; divisor <= 24; ++divisor) {
            const auto exact = static_cast<long double>(value) / divisor;
            ASSERT_EQ(divideHalfEven(value, divisor),
                      static_cast<std::int64_t>(std::nearbyint(exact)))
                << value << " / " << divisor;
        }
    }
    // Ties at the ends of the range, where twice the rest nears the limit.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(divideHalfEven(most, 2), most / 2 + 1);
    EXPECT_EQ(divideHalfEven(least + 1, 2), least / 2);
    EXPECT_EQ(divideHalfEven(most, most), 1);
    EXPECT_EQ(divideHalfEven(most - 1, most), 1);
    EXPECT_EQ(divideHalfEven(most / 2, most), 0);
    EXPECT_EQ(divideHalfEven(least, 1), least);
}

TEST(Rounding, HalfAwayFromZeroWhereQtRoundsThatWay) {
    EXPECT_EQ(roundToIntHalfAwayFromZero(190.5), 191);
    EXPECT_EQ(roundToIntHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(roundToIntHalfAwayFromZero(std::nextafter(0.5, 0.0)), 0);
    EXPECT_EQ(roundToIntHalfAwayFromZero(1e12), INT_MAX);
    EXPECT_EQ(roundToIntHalfAwayFromZero(-1e12), INT_MIN);
    EXPECT_EQ(roundToIntHalfAwayFromZero(std::numeric_limits<double>::quiet_NaN()), 0);
    // A page's millimetres, as they were rounded before.
    for (int pixels = 1; pixels <= 20000; ++pixels)
        ASSERT_EQ(roundToIntHalfAwayFromZero(pixels * 25.4 / 72), qRound(pixels * 25.4 / 72))
            << pixels;
}

TEST(Rounding, DecimalTextsRoundTiesToEvenOrAwayFromZeroAsAsked) {
    struct Case {
        double value;
        int decimals;
        const char* halfEven;
        const char* halfAway;
    };
    const Case cases[] = {
        {2.5, 0, "2", "3"},
        {-2.5, 0, "-2", "-3"},
        {0.125, 2, "0.12", "0.13"},
        // The doubles nearest these lie just below them; a reader sees the halves.
        {1.005, 2, "1.00", "1.01"},
        {2.675, 2, "2.67", "2.68"},
        {9.995, 2, "9.99", "10.00"},
        {0.5, 3, "0.500", "0.500"},
        {1234.5678, 2, "1234.57", "1234.57"},
        {1e22, 0, "10000000000000000000000", "10000000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(halfEvenText(c.value, std::chars_format::fixed, c.decimals),
                  QLatin1String(c.halfEven))
            << c.value;
        EXPECT_EQ(halfAwayFromZeroText(c.value, c.decimals), QLatin1String(c.halfAway)) << c.value;
    }
    EXPECT_EQ(halfEvenText(123456.0, std::chars_format::scientific, 2), "1.23e+05");
    // Texts too long for the usual buffer are written whole.
    EXPECT_EQ(
        halfEvenText(std::numeric_limits<long double>::max(), std::chars_format::fixed, 0).size(),
        4933);
    EXPECT_EQ(halfEvenText(1.0L / 3, std::chars_format::fixed, 200).size(), 202);
}
