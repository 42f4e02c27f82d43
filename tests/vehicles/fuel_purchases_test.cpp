/*
 * Tests the fuel-purchase data layer: listing a vehicle's purchases in a chosen column order, the
 * efficiency and cost figures worked out from the listed rows over date ranges, saving, loading
 * and deleting single purchases, the entry checks, and the stored date ranges for both figures. A
 * fixture builds a temporary data folder with two vehicles and writes purchase rows straight into
 * the vfuelcp table. The helpers go through ListFuelPurchases first and pass its rows on to
 * FuelFiguresOf or LoadFuelRanges, so the figures are taken from the rows as the dialog's list
 * holds them. The range tests save into vfuelcal with one "today" and read back with another.
 */
#include "entry_checks.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "test_support.h"
#include "vehicles/data/fuel_purchases.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Stands in for the current day in the range, default-range and future-date expectations; 2024 is
// a leap year, so the February ranges end on the 29th.
const QDate Today(2024, 3, 15);

// The fuel list's columns, first sorted by date, oldest first.
ListSortOrder fuelOrder() {
    // The column indexes given to clicked() follow this list: 0 is PurchaseDate and 3 is Cost.
    return ListSortOrder({QStringLiteral("PurchaseDate"), QStringLiteral("OdomReading"),
                          QStringLiteral("FuelAmount"), QStringLiteral("Cost")});
}

// Each test gets a fresh data folder holding two vehicles, so keys and row counts start from the
// same state every time.
class FuelPurchases : public ::testing::Test {
protected:
    // Declared before vehicle and other because members are initialised in declaration order, and
    // both of those initialisers insert rows through the folder.
    TempDataFolder folder;
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("Make"), QStringLiteral("Ford")}});
    // A second vehicle whose purchases must never show up in the first vehicle's list or figures.
    int other = folder.insertRow(QStringLiteral("vehicle"),
                                 {{QStringLiteral("Make"), QStringLiteral("Fiat")}});
    Database& db() { return folder.database(); }

    // Returns the new row's key, which is what FuelListRow::key holds. A key of 0 means the
    // fixture's vehicle. The tests treat a reading of 0 as no reading and a fuel amount of 0 as no
    // fuel bought.
    int purchase(const QDate& date, int reading, double fuel, double cost = 30, int key = 0) {
        return folder.insertRow(QStringLiteral("vfuelcp"),
                                {{QStringLiteral("VRecKey"), key ? key : vehicle},
                                 {QStringLiteral("PurchaseDate"), date},
                                 {QStringLiteral("OdomReading"), reading},
                                 {QStringLiteral("FuelAmount"), fuel},
                                 {QStringLiteral("Cost"), cost}});
    }
    // The vehicle's purchases as the dialog's list holds them.
    QList<FuelListRow> listed(const ListSortOrder& order = fuelOrder()) {
        // EXPECT_TRUE records a failed read but keeps going; valueOr then yields an empty list, so
        // later expectations fail instead of the test crashing.
        const auto rows = ListFuelPurchases(db(), vehicle, order);
        EXPECT_TRUE(rows);
        return rows.valueOr({});
    }
    // The ranges as the dialog loads them, with the purchases its list holds
    // (newest first, as after a click on the date).
    Result<FuelRanges> loadRanges(const QDate& today) {
        // One click on the date column of the default order gives newest first, as
        // ListRowsAndTheirOrder shows.
        ListSortOrder newestFirst = fuelOrder();
        newestFirst.clicked(0);
        return LoadFuelRanges(db(), vehicle, listed(newestFirst), today);
    }
    // The figures as the dialog finds them, from the purchases its list holds.
    FuelFigures figures(const std::optional<DateRange>& cost,
                        const std::optional<DateRange>& efficiency) {
        // Uses the default oldest-first list; FiguresFromListRowsInAnyOrder shows the result does
        // not depend on that choice.
        return FuelFiguresOf(listed(), cost, efficiency);
    }
    // Asks for efficiency alone, by default from the first day of 2024 through Today.
    std::optional<double> efficiency(const DateRange& range = {QDate(2024, 1, 1), Today}) {
        return figures(std::nullopt, range).efficiency;
    }
    std::optional<Money> cost(const DateRange& range) { return figures(range, std::nullopt).cost; }
};

// Builds an entry whose two dates are valid and unmodified, with their short text; the range tests
// set the modified flags themselves when a save should write.
RangeEntry range(const QDate& start, const QDate& end) {
    return {{start, true, false, shortDateText(start)}, {end, true, false, shortDateText(end)}};
}

} // namespace

// (1300 − 1000) / 10 and (1600 − 1300) / 12: the distance to a purchase
// counts against the fuel bought at the one before.
TEST_F(FuelPurchases, EfficiencyOverAChainOfPurchases) {
    // Three readings give two pairs: 300 km on 10 units and 300 on 12, so 600 / 22 ≈ 27.2727. The
    // 9 units bought at 1600 have no later reading and are not counted.
    purchase(QDate(2024, 1, 5), 1000, 10);
    purchase(QDate(2024, 1, 20), 1300, 12);
    purchase(QDate(2024, 2, 3), 1600, 9);
    const auto result = efficiency();
    ASSERT_TRUE(result);
    EXPECT_NEAR(*result, 600.0 / 22.0, 1e-12);
    // The figure rounds to 27.27 when shown with two decimals.
    EXPECT_EQ(QString::number(*result, 'f', 2), QStringLiteral("27.27"));
}

// The unread purchase ends the pair before it and starts no pair after it, so 1000 → 1600 is not
// bridged across the gap.
TEST_F(FuelPurchases, AMissingReadingBreaksTheChain) {
    purchase(QDate(2024, 1, 5), 1000, 10);
    purchase(QDate(2024, 1, 20), 0, 12); // no reading
    purchase(QDate(2024, 2, 3), 1600, 9);
    purchase(QDate(2024, 2, 20), 1900, 11);
    // Only 1600 → 1900 on the 9 units bought at 1600.
    EXPECT_NEAR(*efficiency(), 300.0 / 9.0, 1e-12);
}

// Each stage adds purchases and checks that no figure exists until a usable pair does.
TEST_F(FuelPurchases, NoPairGivesNoFigure) {
    EXPECT_FALSE(efficiency());
    purchase(QDate(2024, 1, 5), 1000, 10);
    EXPECT_FALSE(efficiency()); // a single purchase
    purchase(QDate(2024, 1, 20), 1000, 10);
    EXPECT_FALSE(efficiency()); // the reading did not go up
    // The second 1000 and 1500 form the first usable pair (500 on 10). 1500 bought no fuel, so
    // 1500 → 1800 gives nothing, and the result stays 500 / 10.
    purchase(QDate(2024, 2, 3), 1500, 0, 20);
    purchase(QDate(2024, 2, 9), 1800, 5);
    EXPECT_NEAR(*efficiency(), 500.0 / 10.0, 1e-12); // 1500 had no fuel: 1500 → 1800 skipped
}

// Purchases of one day are walked by their readings, then as they were added.
TEST_F(FuelPurchases, SameDayPurchasesWalkedByReading) {
    // The higher reading is inserted first on the same day, so a walk in insertion order would
    // pair 1400 → 1000 and then 1000 → 1600.
    purchase(QDate(2024, 1, 5), 1400, 8);
    purchase(QDate(2024, 1, 5), 1000, 10);
    purchase(QDate(2024, 1, 6), 1600, 9);
    // 1000 → 1400 on 10, 1400 → 1600 on 8.
    EXPECT_NEAR(*efficiency(), 600.0 / 18.0, 1e-12);
}

// The expected January efficiency of 300 / 10 counts only 1000 → 1300. The pair 500 → 1000 starts
// in December, and 1300 → 1600 ends on 16 March, after the range, so a pair counts only when both
// of its dates are inside the range.
TEST_F(FuelPurchases, RangeAndVehicleLimitTheFigures) {
    purchase(QDate(2023, 12, 30), 500, 10, 40);
    purchase(QDate(2024, 1, 5), 1000, 10, 30.25);
    purchase(QDate(2024, 1, 20), 1300, 12, 29.75);
    purchase(QDate(2024, 3, 16), 1600, 9, 50); // after the range
    purchase(QDate(2024, 1, 10), 5000, 10, 99, other);
    const DateRange january{QDate(2024, 1, 1), QDate(2024, 1, 31)};
    EXPECT_NEAR(*efficiency(january), 300.0 / 10.0, 1e-12);
    // Cost adds the two January purchases, 30.25 + 29.75 = 60; the other vehicle's 99 on 10
    // January is left out.
    EXPECT_EQ(cost(january), dollars(60));
    // A range with no purchases gives no cost at all rather than zero.
    EXPECT_FALSE(cost({QDate(2022, 1, 1), QDate(2022, 12, 31)}));
}

// One pass gives each range the figures it gets alone, whether the ranges
// are apart, overlap, nest or one is left out.
TEST_F(FuelPurchases, BothFiguresFromOneReadMatchEachAlone) {
    // The same purchases as RangeAndVehicleLimitTheFigures plus one on 3 February, so the four
    // ranges below cover different sets of pairs.
    purchase(QDate(2023, 12, 30), 500, 10, 40);
    purchase(QDate(2024, 1, 5), 1000, 10, 30.25);
    purchase(QDate(2024, 1, 20), 1300, 12, 29.75);
    purchase(QDate(2024, 2, 3), 1700, 9, 12.1);
    purchase(QDate(2024, 3, 16), 2000, 7, 50);
    purchase(QDate(2024, 1, 10), 5000, 10, 99, other);
    const DateRange december{QDate(2023, 12, 1), QDate(2023, 12, 31)};
    const DateRange january{QDate(2024, 1, 1), QDate(2024, 1, 31)};
    const DateRange winter{QDate(2023, 12, 1), QDate(2024, 2, 29)};
    const DateRange spring{QDate(2024, 2, 1), QDate(2024, 5, 31)};
    const std::optional<DateRange> none;
    // Each case asks for the two figures in one call. A none entry means that figure is not wanted
    // and must come back empty.
    const struct {
        std::optional<DateRange> cost, efficiency;
    } cases[] = {{january, january}, {december, spring}, {spring, december}, {winter, january},
                 {january, winter},  {january, none},    {none, spring},     {none, none}};
    for (const auto& c : cases) {
        const FuelFigures both = figures(c.cost, c.efficiency);
        // Each figure is compared with the result of asking for it alone.
        EXPECT_EQ(both.cost, c.cost ? cost(*c.cost) : std::nullopt);
        EXPECT_EQ(both.efficiency, c.efficiency ? efficiency(*c.efficiency) : std::nullopt);
    }
    // The December cost is only the 40 of 30 December. Spring efficiency is 1700 → 2000 on 9
    // units; 16 March falls after Today but inside the spring range, so it counts.
    const FuelFigures spread = figures(december, spring);
    EXPECT_EQ(spread.cost, dollars(40));
    EXPECT_NEAR(*spread.efficiency, 300.0 / 9.0, 1e-12);
}

// The figures from the rows a list holds do not depend on the list's order.
TEST_F(FuelPurchases, FiguresFromListRowsInAnyOrder) {
    // The data mixes same-day purchases, an unread purchase, two purchases with one reading on one
    // day, a purchase with no fuel and another vehicle's row, so any figure that depended on row
    // order would differ between the orders below.
    purchase(QDate(2024, 1, 5), 1400, 8, 30.25);
    purchase(QDate(2024, 1, 5), 1000, 10, 12.5);
    purchase(QDate(2024, 1, 20), 0, 12, 40);
    purchase(QDate(2024, 2, 3), 1600, 9, 29.75);
    purchase(QDate(2024, 2, 20), 1900, 11, 7);
    purchase(QDate(2024, 2, 20), 1900, 3, 9);
    purchase(QDate(2024, 3, 1), 2300, 0, 50);
    purchase(QDate(2024, 1, 10), 5000, 10, 99, other);
    const DateRange all{QDate(2024, 1, 1), Today};
    const DateRange february{QDate(2024, 2, 1), QDate(2024, 2, 29)};
    const FuelFigures expected = figures(all, february);
    ASSERT_TRUE(expected.cost && expected.efficiency);
    ListSortOrder order = fuelOrder();
    // The order object is never reset, so clicking each of the four columns twice runs through
    // eight successive orders, each column once in each direction.
    for (int column = 0; column < 4; ++column) {
        for (int click = 0; click < 2; ++click) {
            order.clicked(column);
            const QList<FuelListRow> rows = listed(order);
            const FuelFigures inOrder = FuelFiguresOf(rows, all, february);
            EXPECT_EQ(inOrder.cost, expected.cost);
            EXPECT_EQ(inOrder.efficiency, expected.efficiency);
            // Swapping the two ranges checks that the efficiency over all dates matches the
            // efficiency() helper, which takes the same range.
            EXPECT_EQ(FuelFiguresOf(rows, february, all).efficiency, efficiency(all));
        }
    }
}

TEST_F(FuelPurchases, ListRowsAndTheirOrder) {
    // The rows are inserted out of date order, so the default oldest-first list should read first,
    // third, second.
    const int first = purchase(QDate(2024, 1, 5), 12345, 10.5, 1234.5);
    const int second = purchase(QDate(2024, 2, 5), 0, 0, 20);
    const int third = purchase(QDate(2024, 1, 20), 900, 0.75, 5);
    ListSortOrder order = fuelOrder();
    auto list = ListFuelPurchases(db(), vehicle, order);
    ASSERT_TRUE(list);
    ASSERT_EQ(list.value().size(), 3);
    const FuelListRow& row = list.value().first();
    EXPECT_EQ(row.key, first);
    EXPECT_EQ(row.date, QDate(2024, 1, 5));
    EXPECT_EQ(row.odometer, 12345);
    EXPECT_EQ(row.fuel, 10.5);
    EXPECT_EQ(row.cost, dollars(1234.5));
    EXPECT_EQ(list.value().at(1).key, third);
    EXPECT_EQ(list.value().at(1).fuel, 0.75);
    // A purchase with no reading and no fuel is listed with both as 0.
    EXPECT_EQ(list.value().at(2).odometer, 0);
    EXPECT_EQ(list.value().at(2).fuel, 0);

    // The first click on the date sorts it descending; on another column ascending.
    order.clicked(0);
    EXPECT_EQ(ListFuelPurchases(db(), vehicle, order).value().first().key, second);
    order.clicked(3);
    EXPECT_EQ(ListFuelPurchases(db(), vehicle, order).value().first().key, third);
    order.clicked(3);
    EXPECT_EQ(ListFuelPurchases(db(), vehicle, order).value().first().key, first);

    // Deletion is limited to the given vehicle. With another vehicle's key the call still succeeds
    // but removes nothing, so two rows remain.
    ASSERT_TRUE(DeleteFuelPurchase(db(), vehicle, first));
    EXPECT_EQ(ListFuelPurchases(db(), vehicle, order).value().size(), 2);
    ASSERT_TRUE(DeleteFuelPurchase(db(), other, second)); // another vehicle's key: nothing
    EXPECT_EQ(ListFuelPurchases(db(), vehicle, order).value().size(), 2);
}

// An amount below one unit comes back as it was saved.
TEST_F(FuelPurchases, PurchaseRoundTripKeepsAnAmountBelowOne) {
    // The field order, as the assertions below read it, is date, cost, odometer, fuel. A key of -1
    // asks the save to insert a new row and return its key.
    const FuelPurchase saved{QDate(2024, 3, 1), dollars(3.25), 0, 0.5};
    const auto key = SaveFuelPurchase(db(), vehicle, -1, saved);
    ASSERT_TRUE(key);
    auto loaded = LoadFuelPurchase(db(), vehicle, key.value());
    ASSERT_TRUE(loaded && loaded.value());
    EXPECT_EQ(loaded.value()->fuel, 0.5);
    EXPECT_EQ(loaded.value()->odometer, 0);
    EXPECT_EQ(loaded.value()->cost, dollars(3.25));

    // Saving with the existing key changes the row in place: the table still holds one row, and it
    // has the new reading.
    FuelPurchase edited = *loaded.value();
    edited.odometer = 4321;
    ASSERT_TRUE(SaveFuelPurchase(db(), vehicle, key.value(), edited));
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 1);
    EXPECT_EQ(LoadFuelPurchase(db(), vehicle, key.value()).value()->odometer, 4321);
    // Loading the key under another vehicle succeeds but finds nothing.
    EXPECT_EQ(LoadFuelPurchase(db(), other, key.value()).value(), std::nullopt);
}

TEST(FuelPurchaseChecks, InOrder) {
    // A purchase dated today for one cent, with zero reading and zero fuel and both flags set,
    // passes the checks. Each case below changes one thing and names the field and message it
    // should produce.
    const FuelPurchaseEntry good{{Today, Money::fromCents(1), 0, 0}, true, true};
    EXPECT_FALSE(CheckFuelPurchase(good, Today)); // today is fine
    const std::vector<EntryCase<FuelPurchaseEntry, FuelPurchaseField>> cases = {
        {[](FuelPurchaseEntry& e) { e.purchase.date = QDate(); }, FuelPurchaseField::Date,
         QStringLiteral("Please enter date of fuel purchase.")},
        {[](FuelPurchaseEntry& e) { e.purchase.date = Today.addDays(1); }, FuelPurchaseField::Date,
         QStringLiteral("Date of fuel purchase cannot be a future date.  Please enter again.")},
        {[](FuelPurchaseEntry& e) { e.purchase.cost = Money(); }, FuelPurchaseField::Cost,
         QStringLiteral("Cost must be greater than zero.")},
        {[](FuelPurchaseEntry& e) { e.odometerValid = false; }, FuelPurchaseField::Odometer,
         QStringLiteral("Odometer reading is not valid.  Please make correction.")},
        {[](FuelPurchaseEntry& e) { e.purchase.fuel = -1; }, FuelPurchaseField::Fuel,
         QStringLiteral("Fuel amount is not valid.  Please make correction.")},
    };
    ExpectEntryProblems(good, cases,
                        [](const FuelPurchaseEntry& e) { return CheckFuelPurchase(e, Today); });
}

// With no purchases, both ranges have no start and end on the given day.
TEST_F(FuelPurchases, RangesDefaultToTheFirstPurchaseAndToday) {
    auto ranges = loadRanges(Today);
    ASSERT_TRUE(ranges);
    EXPECT_FALSE(ranges.value().cost.start.isValid());
    EXPECT_EQ(ranges.value().cost.end, Today);
    EXPECT_FALSE(ranges.value().efficiency.start.isValid());
    EXPECT_EQ(ranges.value().efficiency.end, Today);

    // The later purchase is inserted first, so the default start must be the earliest date, not
    // the first row added.
    purchase(QDate(2023, 6, 1), 100, 5);
    purchase(QDate(2023, 2, 1), 50, 5);
    ranges = loadRanges(Today);
    EXPECT_EQ(ranges.value().cost.start, QDate(2023, 2, 1));
    EXPECT_EQ(ranges.value().efficiency.start, QDate(2023, 2, 1));
}

// A range ending today is kept as "today": opened a week later it ends on
// that day; a range ending on another day keeps its day.
TEST_F(FuelPurchases, ARangeEndingTodayComesBackAsToday) {
    // Both ranges are marked modified, so the first save writes a vfuelcal row.
    FuelRangesEntry entry;
    entry.cost = range(QDate(2024, 1, 1), QDate(2024, 2, 1));
    entry.efficiency = range(QDate(2023, 1, 1), QDate(2023, 12, 31));
    entry.cost.start.modified = entry.cost.end.modified = true;
    entry.efficiency.start.modified = entry.efficiency.end.modified = true;
    ASSERT_TRUE(SaveFuelRanges(db(), vehicle, entry, Today));
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcal")), 1);

    // The stored end moved back to today.
    FuelRangesEntry back;
    // Only the cost end is modified, now set to Today. The row count stays at 1, so the second
    // save updates the stored row instead of adding one.
    back.cost = range(QDate(2024, 1, 1), Today);
    back.cost.end.modified = true;
    back.efficiency = range(QDate(2023, 1, 1), QDate(2023, 12, 31));
    ASSERT_TRUE(SaveFuelRanges(db(), vehicle, back, Today));
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcal")), 1);

    const QDate weekLater = Today.addDays(7);
    // Loaded seven days on, the cost range's stored "today" end becomes that later day; the
    // efficiency end was a fixed day and stays 31 December.
    const auto ranges = loadRanges(weekLater);
    ASSERT_TRUE(ranges);
    EXPECT_EQ(ranges.value().cost.start, QDate(2024, 1, 1));
    EXPECT_EQ(ranges.value().cost.end, weekLater);
    EXPECT_EQ(ranges.value().efficiency.start, QDate(2023, 1, 1));
    EXPECT_EQ(ranges.value().efficiency.end, QDate(2023, 12, 31));
}

// A date cleared comes back as the range's default: the first purchase, or
// today for an end. A date typed wrong keeps the one stored.
TEST_F(FuelPurchases, AClearedDateComesBackAsTheDefault) {
    purchase(QDate(2023, 6, 1), 100, 5);
    FuelRangesEntry entry;
    entry.cost = range(QDate(2024, 1, 1), QDate(2024, 2, 1));
    entry.efficiency = range(QDate(2023, 8, 1), QDate(2023, 12, 31));
    entry.cost.start.modified = entry.cost.end.modified = true;
    entry.efficiency.start.modified = entry.efficiency.end.modified = true;
    ASSERT_TRUE(SaveFuelRanges(db(), vehicle, entry, Today));

    FuelRangesEntry changed = entry;
    // Cleared dates are valid and modified with empty text; the dates typed wrong below are
    // invalid but modified, with the text as typed.
    changed.cost.start = {QDate(), true, true, QString()};
    changed.cost.end = {QDate(), true, true, QString()};
    changed.efficiency.start = {QDate(), false, true, QStringLiteral("02/30/2024")};
    changed.efficiency.end = {QDate(), false, true, QStringLiteral("13/01/2024")};
    ASSERT_TRUE(SaveFuelRanges(db(), vehicle, changed, Today));

    // The cleared cost dates come back as the first purchase (1 June 2023) and Today; the
    // efficiency range keeps the 1 August and 31 December saved before.
    const auto ranges = loadRanges(Today);
    ASSERT_TRUE(ranges);
    EXPECT_EQ(ranges.value().cost.start, QDate(2023, 6, 1));
    EXPECT_EQ(ranges.value().cost.end, Today);
    EXPECT_EQ(ranges.value().efficiency.start, QDate(2023, 8, 1));
    EXPECT_EQ(ranges.value().efficiency.end, QDate(2023, 12, 31));
}

TEST_F(FuelPurchases, UnchangedRangesWriteNothing) {
    // Neither range is marked modified, so the save succeeds and writes no row.
    ASSERT_TRUE(SaveFuelRanges(db(), vehicle, {range(Today, Today), range(Today, Today)}, Today));
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcal")), 0);
}

TEST(FuelRangeChecks, InOrder) {
    // A start and end on the same day are accepted and count as a complete range.
    EXPECT_FALSE(CheckFuelRange(range(QDate(2024, 1, 1), QDate(2024, 1, 1))));
    EXPECT_TRUE(RangeIsComplete(range(QDate(2024, 1, 1), QDate(2024, 1, 1))));
    RangeEntry bad = range(QDate(2024, 1, 1), QDate(2024, 2, 1));
    bad.start.valid = false;
    // An invalid start is reported with the start's message, and the range is not complete.
    EXPECT_EQ(CheckFuelRange(bad)->message,
              QStringLiteral("The start date is not valid.  Please enter again."));
    EXPECT_FALSE(RangeIsComplete(bad));
    // An empty end date is reported against the end field.
    const auto noEnd = CheckFuelRange(range(QDate(2024, 1, 1), QDate()));
    EXPECT_EQ(noEnd->field, RangeField::End);
    EXPECT_EQ(noEnd->message, QStringLiteral("The end date is not valid.  Please enter again."));
    RangeEntry reversed = range(QDate(2024, 2, 1), QDate(2024, 1, 1));
    // The message quotes the start's text as typed, so the text is set to make the expected
    // message exact.
    reversed.start.text = QStringLiteral("02/01/2024");
    const auto order = CheckFuelRange(reversed);
    EXPECT_EQ(order->field, RangeField::End);
    EXPECT_EQ(order->message, QStringLiteral("The end date must be later than or the same as the "
                                             "start date, 02/01/2024.  Please enter again."));
    EXPECT_FALSE(RangeIsComplete(reversed));
}
