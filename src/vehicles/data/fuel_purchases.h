#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/money.h"
#include "platform/core/result.h"
#include "vehicles/data/list_sort_order.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace mobrivex {

class Database;

// ---- The purchase list ------------------------------------------------------------

// The fuel list's sort: "Date", "Odometer Reading", "Fuel Amount", "Cost".
ListSortOrder& FuelListSort();

// ---- One purchase -------------------------------------------------------------------

struct FuelPurchase {
    QDate date;
    Money cost;
    int odometer = 0; // 0: no reading
    double fuel = 0;  // 0: no amount
};

// A purchase as the list holds it.
struct FuelListRow : FuelPurchase {
    int key = 0;
};

Result<QList<FuelListRow>> ListFuelPurchases(Database& db, int vehicleKey,
                                             const ListSortOrder& order);
Result<> DeleteFuelPurchase(Database& db, int vehicleKey, int purchaseKey);

// What the purchase dialog holds; a field's "valid" is its own check.
struct FuelPurchaseEntry {
    FuelPurchase purchase;
    bool odometerValid = true;
    bool fuelValid = true;
};
enum class FuelPurchaseField { Date, Cost, Odometer, Fuel };
using FuelPurchaseProblem = InputCheck<FuelPurchaseField>;
std::optional<FuelPurchaseProblem> CheckFuelPurchase(const FuelPurchaseEntry& entry,
                                                     const QDate& today);

// None when the purchase is gone.
Result<std::optional<FuelPurchase>> LoadFuelPurchase(Database& db, int vehicleKey, int purchaseKey);
// Writes the purchase under its key, or adds it when the key is 0 or less;
// gives its key.
Result<int> SaveFuelPurchase(Database& db, int vehicleKey, int purchaseKey,
                             const FuelPurchase& purchase);

// ---- Ranges, cost and efficiency ----------------------------------------------------

struct DateRange {
    QDate start;
    QDate end;
};

// A range without an end ends today; one without a start starts with the
// first of the purchases, given as a list holds them in any order (and stays
// without a start when there are none).
DateRange DefaultFuelRange(DateRange range, const QList<FuelListRow>& purchases,
                           const QDate& today);

// The two remembered ranges, each completed by DefaultFuelRange.
struct FuelRanges {
    DateRange cost;
    DateRange efficiency;
};
Result<FuelRanges> LoadFuelRanges(Database& db, int vehicleKey, const QList<FuelListRow>& purchases,
                                  const QDate& today);

// A date field of a range as the dialog holds it.
struct RangeDateEntry {
    QDate date;
    bool valid = true;
    bool modified = false;
    QString text; // as typed, for the messages
};
struct RangeEntry {
    RangeDateEntry start;
    RangeDateEntry end;
};
struct FuelRangesEntry {
    RangeEntry cost;
    RangeEntry efficiency;
};

// Keeps the dates the user changed; an end of today is kept as "today", so
// the range keeps ending on the day the dialog is opened, and a date cleared
// comes back as the range's default.
Result<> SaveFuelRanges(Database& db, int vehicleKey, const FuelRangesEntry& ranges,
                        const QDate& today);

enum class RangeField { Start, End };
using RangeProblem = InputCheck<RangeField>;
// The refresh buttons' checks of a range.
std::optional<RangeProblem> CheckFuelRange(const RangeEntry& range);
// Both ends set and in order: the only ranges the figures are computed for.
bool RangeIsComplete(const RangeEntry& range);

// The figures of the vehicle's purchases, given as a list holds them in any
// order; a range left out gets no figure.
// - cost: the sum of the purchases' costs in the range; none when it is 0 or
//   less.
// - efficiency: distance per unit of fuel over the range. Walking the
//   purchases in date order (same-day ones by reading, then as added), the
//   distance to each purchase counts against the fuel bought at the one
//   before, when both have a reading and an amount and the reading went up.
//   None when there is no such pair.
struct FuelFigures {
    std::optional<Money> cost;
    std::optional<double> efficiency;
};
FuelFigures FuelFiguresOf(const QList<FuelListRow>& purchases,
                          const std::optional<DateRange>& costRange,
                          const std::optional<DateRange>& efficiencyRange);

} // namespace mobrivex
