#include "platform/core/rounding.h"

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
