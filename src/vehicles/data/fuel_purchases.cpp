/*
 * Lists, loads, saves and deletes a vehicle's fuel purchases in vfuelcp, keeps the date ranges for
 * the cost and efficiency figures in vfuelcal, and works out those figures from the purchase list.
 * LoadFuelRanges reads the vehicle's first vfuelcal row and fills any missing date with a default:
 * today for the end, the earliest purchase for the start. The dialog checks the ranges with
 * CheckFuelRange or RangeIsComplete, and SaveFuelRanges writes only the dates that were changed.
 * FuelFiguresOf totals the cost in one range and walks the odometer readings in the other. Calls
 * that touch the database go through guardDatabase.
 */
#include "vehicles/data/fuel_purchases.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/record_rows.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace mobrivex {

namespace {

const QString VehicleParam = QStringLiteral("VRecKey");

// Shared by readPurchases through ColumnReader, by LoadFuelPurchase and by SaveFuelPurchase.
constexpr Column<FuelPurchase> PurchaseColumns[] = {
    {"PurchaseDate", &FuelPurchase::date},
    {"Cost", &FuelPurchase::cost},
    {"OdomReading", &FuelPurchase::odometer},
    {"FuelAmount", &FuelPurchase::fuel},
};
const QString PurchaseParam = QStringLiteral("FCPRecID");

// The SELECT names only the columns that are read. The key's field handle is fetched once before
// the loop and then read for each row.
QList<FuelListRow> readPurchases(Database& db, int vehicleKey, const QString& orderBy) {
    Query q(db, QStringLiteral("SELECT FCPRecID, PurchaseDate, OdomReading, FuelAmount, Cost "
                               "FROM vfuelcp WHERE VRecKey = :VRecKey ") +
                    orderBy);
    q.setInteger(VehicleParam, vehicleKey);
    // A vehicle's purchases run to thousands: read straight into the rows.
    RowStream stream(q);
    const ColumnReader<FuelPurchase, RowStream> columns(stream, PurchaseColumns);
    const StreamField key = stream.field(PurchaseParam);
    QList<FuelListRow> rows;
    while (stream.next()) {
        FuelListRow& row = rows.emplace_back();
        columns.read(row);
        row.key = key.asInt();
    }
    return rows;
}

// With no range every date is out, so a missing range leaves that figure unset. Invalid dates are
// also out, and both ends are inclusive.
bool inRange(const QDate& date, const std::optional<DateRange>& range) {
    return range && date.isValid() && date >= range->start && date <= range->end;
}

// The distance driven over the fuel bought, walking the purchases in order.
class EfficiencyWalk {
public:
    // Each leg pairs the distance since the previous reading with the fuel bought at the previous
    // purchase. For readings 1000 (10), 1300 (12) and 1600 (8), the legs are 300 on 10 and 300 on
    // 12, giving 600/22 ≈ 27.27; the last purchase's fuel is not used. A leg is skipped when the
    // previous reading or fuel is 0 or the reading does not rise, yet the previous values are
    // always replaced.
    void add(qint64 reading, double bought) {
        if (previousReading_ > 0 && previousFuel_ > 0 && reading > previousReading_) {
            distance_ += reading - previousReading_;
            fuel_ += previousFuel_;
        }
        previousReading_ = reading;
        previousFuel_ = bought;
    }
    // Gives none when no leg was counted. The division is done in long double and the result
    // narrowed to double.
    std::optional<double> result() const {
        if (distance_ <= 0 || fuel_ <= 0)
            return std::nullopt;
        return static_cast<double>(distance_ / fuel_);
    }

private:
    qint64 distance_ = 0;
    long double fuel_ = 0;
    qint64 previousReading_ = 0;
    double previousFuel_ = 0;
};

// Gives the earliest valid date whatever the list order, or none when no purchase has a valid
// date.
std::optional<QDate> firstPurchaseDate(const QList<FuelListRow>& purchases) {
    std::optional<QDate> first;
    for (const FuelListRow& p : purchases) {
        if (p.date.isValid() && (!first || p.date < *first))
            first = p.date;
    }
    return first;
}

// Needs both the entry's valid flag and a date that IsValidDate accepts.
bool dateIsSet(const RangeDateEntry& date) {
    return date.valid && IsValidDate(date.date);
}

// A date changed is kept; one cleared is kept as no date, so the range's
// default comes back for it. An end changed to today is kept as no date too,
// so the range keeps ending on the day the dialog is opened. A date typed
// wrong is not kept.
void writeRangeDate(LiveQuery& q, const QString& column, const RangeDateEntry& date,
                    bool keptAsNone) {
    // A date that was not modified, or was typed wrong, leaves the column as it is.
    if (!date.modified || !date.valid)
        return;
    if (keptAsNone || !IsValidDate(date.date))
        q.field(column).clear();
    else
        q.field(column).setDate(date.date);
}

// Only the end can be kept as none. If the end is changed to today's date it is stored as null, so
// the next LoadFuelRanges fills it with that later day.
void writeRangeDates(LiveQuery& q, const RangeEntry& range, const QString& startColumn,
                     const QString& endColumn, const QDate& today) {
    writeRangeDate(q, startColumn, range.start, false);
    writeRangeDate(q, endColumn, range.end, range.end.date == today);
}

// When nothing was changed, SaveFuelRanges returns before opening a transaction or creating a
// vfuelcal row.
bool anyModified(const FuelRangesEntry& r) {
    return r.cost.start.modified || r.cost.end.modified || r.efficiency.start.modified ||
           r.efficiency.end.modified;
}

} // namespace

// One instance for the program's life, shared by every caller.
ListSortOrder& FuelListSort() {
    static ListSortOrder order({QStringLiteral("PurchaseDate"), QStringLiteral("OdomReading"),
                                QStringLiteral("FuelAmount"), QStringLiteral("Cost")});
    return order;
}

Result<QList<FuelListRow>> ListFuelPurchases(Database& db, int vehicleKey,
                                             const ListSortOrder& order) {
    return guardDatabase(db, QStringLiteral("access expense record"), [&] {
        return readPurchases(db, vehicleKey, order.orderBy(QStringLiteral("FCPRecID")));
    });
}

// The delete also matches the vehicle, so another vehicle's purchase key deletes nothing.
Result<> DeleteFuelPurchase(Database& db, int vehicleKey, int purchaseKey) {
    return guardDatabase(db, QStringLiteral("delete record"), [&] {
        Query q(db, QStringLiteral("DELETE FROM vfuelcp WHERE VRecKey = :VRecKey AND "
                                   "FCPRecID = :FCPRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.setInteger(PurchaseParam, purchaseKey);
        q.execute();
    });
}

// The checks stop at the first failure. Cost must be above zero, while an odometer of 0 and a fuel
// amount of 0 both pass. A negative value, or an entry flag marked invalid, fails that field.
std::optional<FuelPurchaseProblem> CheckFuelPurchase(const FuelPurchaseEntry& e,
                                                     const QDate& today) {
    const FuelPurchase& p = e.purchase;
    if (!IsValidDate(p.date))
        return FuelPurchaseProblem{FuelPurchaseField::Date,
                                   QStringLiteral("Please enter date of fuel purchase.")};
    if (p.date > today)
        return FuelPurchaseProblem{
            FuelPurchaseField::Date,
            QStringLiteral("Date of fuel purchase cannot be a future date.  Please enter again.")};
    if (p.cost <= Money())
        return FuelPurchaseProblem{FuelPurchaseField::Cost,
                                   QStringLiteral("Cost must be greater than zero.")};
    if (p.odometer < 0 || !e.odometerValid)
        return FuelPurchaseProblem{
            FuelPurchaseField::Odometer,
            QStringLiteral("Odometer reading is not valid.  Please make correction.")};
    if (p.fuel < 0 || !e.fuelValid)
        return FuelPurchaseProblem{
            FuelPurchaseField::Fuel,
            QStringLiteral("Fuel amount is not valid.  Please make correction.")};
    return std::nullopt;
}

Result<std::optional<FuelPurchase>> LoadFuelPurchase(Database& db, int vehicleKey,
                                                     int purchaseKey) {
    return guardDatabase(db, QStringLiteral("access fuel info"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vfuelcp WHERE VRecKey = :VRecKey AND "
                                   "FCPRecID = :FCPRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.setInteger(PurchaseParam, purchaseKey);
        q.open();
        if (q.eof())
            return std::optional<FuelPurchase>();
        FuelPurchase p;
        readColumns(q, PurchaseColumns, p);
        // A negative stored reading loads as 0.
        p.odometer = std::max(0, p.odometer);
        // Any amount above 0 is loaded, half a gallon included.
        p.fuel = std::max(0.0, p.fuel);
        return std::optional<FuelPurchase>(p);
    });
}

Result<int> SaveFuelPurchase(Database& db, int vehicleKey, int purchaseKey,
                             const FuelPurchase& purchase) {
    return guardDatabase(db, QStringLiteral("update fuel info"), [&] {
        // The posted row is read back: a failure there undoes the write too.
        Transaction transaction(db);
        LiveQuery q(db, QStringLiteral("vfuelcp"), QStringLiteral("WHERE FCPRecID = :FCPRecID"));
        q.setInteger(PurchaseParam, purchaseKey);
        q.open();
        // A key of 0 or less, or one whose row has gone, appends a row, and the key returned is
        // then the new one.
        if (purchaseKey <= 0 || q.eof())
            q.append();
        else
            q.edit();
        q.field(QStringLiteral("VRecKey")).setInteger(vehicleKey);
        writeColumns(q, PurchaseColumns, purchase);
        q.post();
        const int key = q.field(QStringLiteral("FCPRecID")).asInt();
        transaction.commit();
        return key;
    });
}

// Each end is filled on its own. If no purchase has a valid date, the start stays an invalid
// QDate.
DateRange DefaultFuelRange(DateRange range, const QList<FuelListRow>& purchases,
                           const QDate& today) {
    if (!IsValidDate(range.end))
        range.end = today;
    if (!IsValidDate(range.start))
        range.start = firstPurchaseDate(purchases).value_or(QDate());
    return range;
}

// Only the first row in FuelCalRecID order is used. When the vehicle has none, both ranges come
// entirely from the defaults.
Result<FuelRanges> LoadFuelRanges(Database& db, int vehicleKey, const QList<FuelListRow>& purchases,
                                  const QDate& today) {
    return guardDatabase(db, QStringLiteral("access fuel info"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vfuelcal WHERE VRecKey = :VRecKey "
                                   "ORDER BY FuelCalRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.open();
        FuelRanges stored;
        if (!q.eof()) {
            stored.cost = {q.field(QStringLiteral("CostStartDate")).asDate(),
                           q.field(QStringLiteral("CostEndDate")).asDate()};
            stored.efficiency = {q.field(QStringLiteral("EffStartDate")).asDate(),
                                 q.field(QStringLiteral("EffEndDate")).asDate()};
        }
        return FuelRanges{DefaultFuelRange(stored.cost, purchases, today),
                          DefaultFuelRange(stored.efficiency, purchases, today)};
    });
}

Result<> SaveFuelRanges(Database& db, int vehicleKey, const FuelRangesEntry& ranges,
                        const QDate& today) {
    if (!anyModified(ranges))
        return {};
    return guardDatabase(db, QStringLiteral("update fuel info"), [&] {
        Transaction transaction(db);
        // The ORDER BY matches the one in LoadFuelRanges, so saving and loading look at the rows
        // in the same order.
        LiveQuery q(db, QStringLiteral("vfuelcal"),
                    QStringLiteral("WHERE VRecKey = :VRecKey ORDER BY FuelCalRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        editFirstOrAppend(q);
        q.field(QStringLiteral("VRecKey")).setInteger(vehicleKey);
        writeRangeDates(q, ranges.cost, QStringLiteral("CostStartDate"),
                        QStringLiteral("CostEndDate"), today);
        writeRangeDates(q, ranges.efficiency, QStringLiteral("EffStartDate"),
                        QStringLiteral("EffEndDate"), today);
        q.post();
        transaction.commit();
    });
}

// The start is checked first, then the end, then their order. Equal dates pass, and the message
// quotes the start date as typed.
std::optional<RangeProblem> CheckFuelRange(const RangeEntry& range) {
    if (!dateIsSet(range.start))
        return RangeProblem{RangeField::Start,
                            QStringLiteral("The start date is not valid.  Please enter again.")};
    if (!dateIsSet(range.end))
        return RangeProblem{RangeField::End,
                            QStringLiteral("The end date is not valid.  Please enter again.")};
    if (range.start.date > range.end.date)
        return RangeProblem{
            RangeField::End,
            QStringLiteral("The end date must be later than or the same as the start date, ") +
                range.start.text + QStringLiteral(".  Please enter again.")};
    return std::nullopt;
}

// True exactly when CheckFuelRange would report no problem.
bool RangeIsComplete(const RangeEntry& range) {
    return dateIsSet(range.start) && dateIsSet(range.end) && range.start.date <= range.end.date;
}

// One pass sums the costs in the cost range and collects the purchases in the efficiency range.
// The cost is set only when a cost range is given and the total is above zero. The efficiency may
// stay none even when a range is given.
FuelFigures FuelFiguresOf(const QList<FuelListRow>& purchases,
                          const std::optional<DateRange>& costRange,
                          const std::optional<DateRange>& efficiencyRange) {
    Money total;
    std::vector<const FuelListRow*> walked;
    for (const FuelListRow& p : purchases) {
        if (inRange(p.date, costRange))
            total += p.cost;
        if (inRange(p.date, efficiencyRange))
            walked.push_back(&p);
    }
    // By date, same-day ones by reading, then as added.
    std::sort(walked.begin(), walked.end(), [](const FuelListRow* a, const FuelListRow* b) {
        // Same-day purchases are ordered by reading so that a leg is not lost. For example,
        // readings 1500 and 1400 on one day in the order they were added would skip the leg, since
        // the reading falls; sorted, they count 100.
        return std::tie(a->date, a->odometer, a->key) < std::tie(b->date, b->odometer, b->key);
    });
    EfficiencyWalk walk;
    for (const FuelListRow* p : walked)
        walk.add(p->odometer, p->fuel);
    FuelFigures figures;
    if (costRange && total > Money())
        figures.cost = total;
    if (efficiencyRange)
        figures.efficiency = walk.result();
    return figures;
}

} // namespace mobrivex
