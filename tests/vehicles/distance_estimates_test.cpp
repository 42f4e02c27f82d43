#include "platform/core/clock.h"
#include "vehicles/data/distance_estimates.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

const QDate Today(2024, 3, 15);
constexpr auto Smaller = IntervalChoice::Smaller;
constexpr auto Larger = IntervalChoice::Larger;

class Estimates : public ::testing::Test {
protected:
    FixedClock clock{Today};
};

} // namespace

TEST(Real48, KeepsFortySignificantBitsRoundingToNearest) {
    const long double bit40 = std::ldexp(1.0L, -40);
    const long double bit39 = std::ldexp(1.0L, -39);
    const struct {
        long double in, out;
    } rows[] = {
        {0, 0},
        {3, 3},
        {1 + bit39, 1 + bit39},                  // fits: unchanged
        {1 + bit40 / 2, 1},                      // below half: down
        {1 + bit40 + bit40 / 2, 1 + bit39},      // above half: up
        {1 + bit40, 1 + bit39},                  // tie: away from zero
        {-(1 + bit40), -(1 + bit39)},            // sign kept apart
        {2 - std::ldexp(1.0L, -62), 2},          // carry into the exponent
        {std::ldexp(1.0L, -130), 0},             // below the smallest 6-byte real
        {12000 * OneOverYear, 0x8.381c0e07p+2L}, // first dropped bit 0: down
        {1000 * OneOverYear, 0xa.f57abd5ebp-2L}, // first dropped bit 1: up
    };
    for (const auto& row : rows)
        EXPECT_EQ(roundToReal48(row.in), row.out) << static_cast<double>(row.in);
}

TEST(Rounding, ConstantsAreHeldAsTheOldProgramHeldThem) {
    EXPECT_EQ(static_cast<double>(DaysPerMonth), 30.420000076293945);
    EXPECT_EQ(EarliestEstimateDate, QDate(1600, 1, 1));
    EXPECT_EQ(LatestEstimateDate, QDate(3999, 12, 31));
}

TEST_F(Estimates, DateForReading) {
    const struct {
        int target, current, perYear, days;
    } rows[] = {
        {5000, 5000, 12000, 0},
        {5500, 5000, 12000, 15},  // 500 / (12000/365) = 15.2
        {4500, 5000, 12000, -15}, // a reading already passed lies in the past
        {6200, 5000, 12000, 37},  // 36.5 exactly, nudged above the half by the 6-byte rate
        {3800, 5000, 12000, -37},
        {5100, 5000, 1000, 36}, // the 6-byte rate rounds up: cutting it would give 37
        {17000, 5000, 12000, 365},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EstimateDateForReading(row.target, row.current, row.perYear),
                  Today.addDays(row.days))
            << row.target << " " << row.current << " " << row.perYear;
}

TEST_F(Estimates, DateForReadingStaysInsideTheDateFieldsRange) {
    EXPECT_EQ(EstimateDateForReading(0, 2000000, 1), QDate(1600, 1, 1));
    EXPECT_EQ(EstimateDateForReading(2000000, 0, 1), QDate(3999, 12, 31));
    EXPECT_EQ(EstimateDateForReading(0, 100, 1), Today.addDays(-36500));
}

TEST_F(Estimates, ReadingAtDate) {
    const struct {
        int current, perYear, days, reading;
    } rows[] = {
        {1000, 36500, 0, 1000},    // today: the current reading
        {1000, 36500, -30, 0},     // 1000 - 100 x 30 is below 0
        {1000, 36500, 30, 4000},   // ahead of today: above the current reading
        {10000, 12000, -30, 9014}, // 10000 - 986.3
        {10000, 12000, 30, 10986}, // 10000 + 986.3
        {10000, 12000, 1, 10033},  // 32.88 a day
    };
    for (const auto& row : rows)
        EXPECT_EQ(EstimateReadingAtDate(row.current, row.perYear, Today.addDays(row.days)),
                  row.reading)
            << row.current << " " << row.perYear << " " << row.days;
}

TEST(Intervals, DaysFromMonthsAndDistance) {
    // 3000 miles at 12000 a year is 91.25 days, just under with the old constant.
    EXPECT_EQ(MaintIntervalDays(12000, 6, 3000), 0xb.67fffffffffff83p+3L);
    EXPECT_EQ(MaintIntervalDays(12000, 6, 3000, Larger), 0xb.6851ecp+4L); // 6 x 30.42 in single
    EXPECT_EQ(MaintIntervalDays(12000, 0, 3000), 0);
    EXPECT_EQ(MaintIntervalDays(12000, 6, 0, Larger), 0xb.6851ecp+4L);
    EXPECT_NEAR(static_cast<double>(MaintIntervalDays(12000, 12, 100000, Larger)),
                3041.6666666666667, 1e-9);
}

TEST(Intervals, CallersRoundTheDaysWhenAddingThem) {
    const QDate done(2023, 5, 1);
    EXPECT_EQ(addRoundedDays(done, MaintIntervalDays(12000, 6, 100000)), done.addDays(183));
    EXPECT_EQ(addRoundedDays(done, MaintIntervalDays(12000, 6, 3000)), done.addDays(91));
    // 1200 miles: 36.5 days by the exact rate, a hair under by the constant.
    EXPECT_EQ(addRoundedDays(done, MaintIntervalDays(12000, 12, 1200)), done.addDays(36));
    EXPECT_EQ(addRoundedDays(done, 2.5L), done.addDays(2));
    EXPECT_EQ(addRoundedDays(done, -1e12L), QDate(1600, 1, 1));
    EXPECT_EQ(addRoundedDays(QDate(), 5), QDate());
}

TEST(Intervals, Distance) {
    const struct {
        int perYear, months, distance;
        IntervalChoice choice;
        int interval;
    } rows[] = {
        {12000, 6, 7500, Smaller, 6000},
        {12000, 6, 7500, Larger, 7500},
        {12000, 6, 3000, Smaller, 3000},
        {12000, 3, 3000, Smaller, 3000}, // 3 months of 12000 a year: 3000
        {12000, 6, 0, Smaller, 0},
        {12000, 0, 3000, Larger, 3000},
        // The month's share is the decimal 0.08333333333333333, a hair under
        // 1/12, so the halves of the exact arithmetic come out just below.
        {30, 1, 100, Smaller, 2}, // 2.4999...
        {18, 1, 100, Smaller, 1}, // 1.4999..., not 2
        {6, 1, 100, Smaller, 0},  // 0.4999...
        {30, 1, 0, Larger, 2},
        {10002, 3, 9000, Smaller, 2500}, // 2500.4999...
        {10006, 3, 9000, Smaller, 2501}, // 2501.4999..., not 2502
    };
    for (const auto& row : rows)
        EXPECT_EQ(MaintIntervalDistance(row.perYear, row.months, row.distance, row.choice),
                  row.interval)
            << row.perYear << " " << row.months << " " << row.distance;
}

TEST_F(Estimates, DueDateByDistance) {
    const struct {
        int due, perYear, current, dateDays, days;
    } rows[] = {
        {11200, 12000, 10000, 100, 36}, // 36.5 by the exact rate, a hair under here: no 6-byte step
        {13600, 12000, 10000, 200, 109}, // 109.5 likewise: not 110
        {11200, 12000, 10000, 30, 30},   // the date comes first
        {9500, 12000, 10000, 10, -15},   // distance already passed: a day in the past
        {20000, 12000, 10000, -5, -5},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DueDateByDistance(row.due, row.perYear, row.current, Today.addDays(row.dateDays)),
                  Today.addDays(row.days))
            << row.due << " " << row.current << " " << row.dateDays;
    EXPECT_EQ(DueDateByDistance(0, 1, 2000000, Today), QDate(1600, 1, 1));
}

TEST_F(Estimates, DueDistanceByDate) {
    const struct {
        int due, perYear, current, dateDays, distance;
    } rows[] = {
        {15000, 12000, 10000, 30, 10986}, // projected reading comes first
        {10500, 12000, 10000, 30, 10500}, // the due distance comes first
        {10986, 12000, 10000, 30, 10986}, // equal
        {15000, 12000, 10000, -30, 9014}, // a date in the past: below the current reading
        {10000, 36500, 10000, 0, 10000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DueDistanceByDate(row.due, row.perYear, row.current, Today.addDays(row.dateDays)),
                  row.distance)
            << row.due << " " << row.current << " " << row.dateDays;
}
