#include "vehicles/data/vehicle_data.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/vehicle_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace mobrivex {

namespace {

const QString KeyParam = QStringLiteral("Key");
const QString VehicleReadAction = QStringLiteral("read automobile database");
const QString VehicleWriteAction = QStringLiteral("update automobile database");
const QString DeleteAction = QStringLiteral("delete automobile records");

// The first row of a query on one key, read by read(); fallback when there is
// no row.
template <typename T, typename Read>
Result<T> firstRowValue(Database& db, const QString& sql, int key, T fallback, Read read) {
    return guardDatabase(db, VehicleReadAction, [&]() -> T {
        Query query(db, sql);
        query.setInteger(KeyParam, key);
        query.open();
        return query.eof() ? fallback : read(query);
    });
}

Result<QString> firstRowText(Database& db, const QString& sql, int key, const QString& column) {
    return firstRowValue(db, sql, key, QString(),
                         [&column](Query& q) { return q.field(column).asString(); });
}

Result<QString> firstRowDateText(Database& db, const QString& sql, int key, const QString& column) {
    return firstRowValue(db, sql, key, QString(),
                         [&column](Query& q) { return ShortDateText(q.field(column).asDate()); });
}

std::unique_ptr<LiveQuery> openLive(Database& db, const QString& table, const QString& tail,
                                    int key) {
    auto query = std::make_unique<LiveQuery>(db, table, tail);
    if (key >= 0)
        query->setInteger(KeyParam, key);
    query->open();
    return query;
}

int firstPolicyOf(Database& db, int vehicleKey) {
    Query query(
        db, QStringLiteral("SELECT InsRecID FROM vpolnum WHERE VehRecID = :Key ORDER BY rowid"));
    query.setInteger(KeyParam, vehicleKey);
    query.open();
    return query.eof() ? -1 : query.field(QStringLiteral("InsRecID")).asInt();
}

int vehicleCountOf(Database& db, int insRecId) {
    Query query(db,
                QStringLiteral("SELECT COUNT(*) AS Vehicles FROM vpolnum WHERE InsRecID = :Key"));
    query.setInteger(KeyParam, insRecId);
    query.open();
    return query.field(QStringLiteral("Vehicles")).asInt();
}

void deleteByKey(Database& db, const QString& table, const QString& keyColumn, int key) {
    Query query(db, QStringLiteral("DELETE FROM %1 WHERE %2 = :Key")
                        .arg(quotedIdentifier(table), quotedIdentifier(keyColumn)));
    query.setInteger(KeyParam, key);
    query.execute();
}

// The item's maintenance rows in the log, best first; a row belongs to the
// item by its description. False when there is none.
bool openLatestMaintRow(Database& db, Query& query, int mid, int vehicleKey) {
    const QString description = TemplateDescription(db, mid).valueOr(QString());
    if (description.isEmpty())
        return false;
    query.setInteger(QStringLiteral("Key"), vehicleKey);
    query.setString(QStringLiteral("MDesc"), description);
    query.open();
    return !query.isEmpty();
}

// ---- The vehicle and everything recorded for it --------------------------------

struct PerVehicleTable {
    const char* table;
    const char* keyColumn;
    bool hasReminders; // rows carry TodoID, EventID and AlarmID
};

// In the order they are deleted; the policies themselves (vins) stay.
constexpr std::array<PerVehicleTable, 10> PerVehicleTables{{
    {"vehicle", "VRecKey", true},
    {"vehmsch", "VRecKey", true},
    {"vehrfee", "VRecKey", false},
    {"vehmhist", "VRecKey", true},
    {"vehlease", "VRecKey", false},
    {"vbdislog", "VRecKey", false},
    {"vbexrec", "VRecKey", false},
    {"vfuelcal", "VRecKey", false},
    {"vfuelcp", "VRecKey", false},
    {"vloan", "VehRecKey", false},
}};

// A reminder that cannot be removed is left behind rather than keeping the
// vehicle: its failure is dropped on purpose.
void removeRowReminders(Database& db, const PerVehicleTable& t, int vehicleKey) {
    Query rows(db, QStringLiteral("SELECT TodoID, EventID, AlarmID FROM %1"
                                  " WHERE VRecKey = :Key ORDER BY rowid")
                       .arg(quotedIdentifier(QLatin1String(t.table))));
    rows.setInteger(KeyParam, vehicleKey);
    rows.open();
    for (; !rows.eof(); rows.next()) {
        if (const int todoId = rows.field(QStringLiteral("TodoID")).asInt(); todoId > 0)
            static_cast<void>(DeleteTodoItem(db, todoId));
        if (const int eventId = rows.field(QStringLiteral("EventID")).asInt(); eventId > 0)
            static_cast<void>(RemoveEvent(db, eventId));
        if (const int alarmId = rows.field(QStringLiteral("AlarmID")).asInt(); alarmId > 0)
            static_cast<void>(RemoveAlarm(db, alarmId));
    }
}

void deleteVehicleRows(Database& db, int vehicleKey) {
    for (const PerVehicleTable& t : PerVehicleTables) {
        if (t.hasReminders)
            removeRowReminders(db, t, vehicleKey);
        deleteByKey(db, QLatin1String(t.table), QLatin1String(t.keyColumn), vehicleKey);
    }
    deleteByKey(db, QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), vehicleKey);
}

// ---- Costs ------------------------------------------------------------------------

// amount / parts to the nearest ten-thousandth, halves to even.
Money shareOf(Money amount, int parts) {
    const std::lldiv_t d = std::lldiv(amount.units(), parts);
    long long share = d.quot;
    const long long twiceRest = 2 * std::llabs(d.rem);
    if (twiceRest > parts || (twiceRest == parts && share % 2 != 0))
        share += (amount.units() < 0) ? -1 : 1;
    return Money::fromUnits(share);
}

Money policyShare(Database& db, int vehicleKey) {
    const int policy = firstPolicyOf(db, vehicleKey);
    if (policy <= 0)
        return {};
    const int vehicles = vehicleCountOf(db, policy);
    if (vehicles <= 0)
        return {};
    Query cost(db, QStringLiteral("SELECT Cost FROM vins WHERE InsRecID = :Key"));
    cost.setInteger(KeyParam, policy);
    cost.open();
    return cost.eof() ? Money() : shareOf(cost.field(QStringLiteral("Cost")).asMoney(), vehicles);
}

Money recordedCostsSince(Database& db, int vehicleKey, const QDate& first) {
    Query amounts(
        db,
        QStringLiteral(
            "SELECT RCost AS Amount FROM vehmhist WHERE DateDone >= :First AND VRecKey = :Key"
            " UNION ALL SELECT TotalFee FROM vehrfee WHERE DatePaid >= :First AND VRecKey = :Key"
            " UNION ALL SELECT Cost FROM vfuelcp WHERE PurchaseDate >= :First AND VRecKey = :Key"
            " UNION ALL SELECT ERAmount FROM vbexrec WHERE ERDate >= :First AND VRecKey = :Key"));
    amounts.setDate(QStringLiteral("First"), first);
    amounts.setInteger(KeyParam, vehicleKey);
    amounts.open();
    Money total;
    for (; !amounts.eof(); amounts.next())
        total += amounts.field(QStringLiteral("Amount")).asMoney();
    return total;
}

Result<> setReadingDate(Database& db, int vehicleKey, QDate VehicleReadingDates::*date,
                        const QDate& value) {
    return guardDatabase(db, VehicleWriteAction, [&] {
        EditVehicleRow(db, vehicleKey, [&](VehicleRow& row) { row.readings.*date = value; });
    });
}

// The vehicle's identification read by read(); fallback when there is no such vehicle.
template <typename T, typename Read>
Result<T> identificationValue(Database& db, int vehicleKey, T fallback, Read read) {
    return guardDatabase(db, VehicleReadAction, [&]() -> T {
        const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
        return row ? read(row->identification) : fallback;
    });
}

// The distance estimated since the odometer was last set. Only days gone by
// count: a missing date or one ahead of today would add distance again every day.
void advanceOdometer(VehicleRow& row, const QDate& today) {
    const VehicleReadingDates& dates = row.readings;
    const QDate reference = std::max(dates.DateCORUpdated, dates.DateCORUpdatedByUser);
    if (!IsValidDate(reference) || reference >= today)
        return;
    const long double driven =
        row.identification.MilesDrivenPerYr * OneOverYear * reference.daysTo(today);
    row.identification.COR += roundToInt(driven);
    row.readings.DateCORUpdated = today;
}

} // namespace

// ---- Lookups ----------------------------------------------------------------------

std::unique_ptr<LiveQuery> OpenCurrentVehicleQuery(Database& db, int vehicleKey) {
    return openLive(db, QStringLiteral("vehicle"), QStringLiteral("WHERE VRecKey = :Key"),
                    vehicleKey);
}

std::unique_ptr<LiveQuery> OpenPolicyQuery(Database& db, int insRecId) {
    if (insRecId < 0)
        return openLive(db, QStringLiteral("vins"), QStringLiteral("ORDER BY InsRecID"), -1);
    return openLive(db, QStringLiteral("vins"), QStringLiteral("WHERE InsRecID = :Key"), insRecId);
}

Result<int> VehicleMilesPerYear(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, 0,
                               [](const VehicleIdentification& id) { return id.MilesDrivenPerYr; });
}

Result<int> VehicleOdometer(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, 0,
                               [](const VehicleIdentification& id) { return id.COR; });
}

Result<QString> VehicleCaption(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, QString(), [](const VehicleIdentification& id) {
        return VehicleCaptionText(id);
    });
}

Result<QString> VehicleTypeText(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, QString(),
                               [](const VehicleIdentification& id) { return id.Type; });
}

Result<QString> TemplateDescription(Database& db, int mid) {
    return firstRowText(db, QStringLiteral("SELECT MDesc FROM vehmtmpl WHERE MID = :Key"), mid,
                        QStringLiteral("MDesc"));
}

Result<QString> LogDescription(Database& db, int mnum) {
    return firstRowText(db, QStringLiteral("SELECT RDesc FROM vehmhist WHERE MNum = :Key"), mnum,
                        QStringLiteral("RDesc"));
}

Result<QString> DistLogTripDate(Database& db, int distLogRecId) {
    return firstRowDateText(
        db, QStringLiteral("SELECT TripDate FROM vbdislog WHERE DistLogRecID = :Key"), distLogRecId,
        QStringLiteral("TripDate"));
}

Result<QString> ExpenseDate(Database& db, int erRecId) {
    return firstRowDateText(db, QStringLiteral("SELECT ERDate FROM vbexrec WHERE ERRecID = :Key"),
                            erRecId, QStringLiteral("ERDate"));
}

Result<QString> FeePaymentDate(Database& db, int fRecKey) {
    return firstRowDateText(db, QStringLiteral("SELECT DatePaid FROM vehrfee WHERE FRecKey = :Key"),
                            fRecKey, QStringLiteral("DatePaid"));
}

Result<QStringList> ListVehicleKeys(Database& db) {
    return guardDatabase(db, VehicleReadAction, [&] {
        QStringList keys;
        for (const VehicleRow& row : ReadVehicleRows(db, VehicleOrder::ByKey))
            keys << QString::number(row.VRecKey);
        return keys;
    });
}

Result<int> FirstPolicyOfVehicle(Database& db, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] { return firstPolicyOf(db, vehicleKey); });
}

Result<int> PolicyVehicleCount(Database& db, int insRecId) {
    return guardDatabase(db, VehicleReadAction, [&] { return vehicleCountOf(db, insRecId); });
}

// ---- Maintenance log and schedule ---------------------------------------------------

Result<QDate> LatestMaintDate(Database& db, int mid, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] {
        Query query(db, QStringLiteral("SELECT DateDone FROM vehmhist"
                                       " WHERE (VRecKey = :Key) AND (RDesc = :MDesc)"
                                       " AND (MRType = 1) ORDER BY DateDone DESC LIMIT 1"));
        if (!openLatestMaintRow(db, query, mid, vehicleKey))
            return QDate();
        return query.field(QStringLiteral("DateDone")).asDate();
    });
}

Result<int> LatestMaintReading(Database& db, int mid, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] {
        Query query(db, QStringLiteral("SELECT MileDone FROM vehmhist"
                                       " WHERE (VRecKey = :Key) AND (RDesc = :MDesc)"
                                       " AND (MRType = 1) ORDER BY MileDone DESC LIMIT 1"));
        if (!openLatestMaintRow(db, query, mid, vehicleKey))
            return 0;
        return query.field(QStringLiteral("MileDone")).asInt();
    });
}

bool ScheduleExists(Database& db, int vehicleKey) {
    Query query(db, QStringLiteral("SELECT VRecKey FROM vehmsch WHERE VRecKey = :VRecKey LIMIT 1"));
    query.setInteger(QStringLiteral("VRecKey"), vehicleKey);
    query.open();
    return !query.isEmpty();
}

Result<bool> VehicleHasSchedule(Database& db, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] { return ScheduleExists(db, vehicleKey); });
}

// ---- Vehicle types ----------------------------------------------------------------

namespace {

const std::array<QString, VehicleTypeCount> VehicleTypeNames{
    QStringLiteral("Sedan"), QStringLiteral("Coupe"),  QStringLiteral("Wagon"),
    QStringLiteral("Van"),   QStringLiteral("Sports"), QStringLiteral("Utility"),
    QStringLiteral("Jeep"),  QStringLiteral("Truck"),  QStringLiteral("Convertible"),
    QStringLiteral("Other"),
};

} // namespace

QString VehicleTypeName(int index) {
    return index >= 0 && index < VehicleTypeCount ? VehicleTypeNames[index] : QString();
}

int VehicleTypeIndex(const QString& name) {
    for (int i = 0; i < VehicleTypeCount; ++i) {
        if (VehicleTypeNames[i] == name)
            return i;
    }
    return UnknownVehicleType;
}

// ---- Deletion ---------------------------------------------------------------------

Result<> DeleteVehicleCascade(Database& db, int vehicleKey) {
    return guardDatabase(db, DeleteAction, [&] {
        Transaction transaction(db);
        deleteVehicleRows(db, vehicleKey);
        transaction.commit();
    });
}

Result<> DeleteInsurancePolicy(Database& db, int insRecId) {
    return guardDatabase(db, DeleteAction, [&] {
        Transaction transaction(db);
        Query policy(db, QStringLiteral("SELECT TodoID FROM vins WHERE InsRecID = :Key"));
        policy.setInteger(KeyParam, insRecId);
        policy.open();
        const int todoId = policy.eof() ? 0 : policy.field(QStringLiteral("TodoID")).asInt();
        deleteByKey(db, QStringLiteral("vins"), QStringLiteral("InsRecID"), insRecId);
        // A premium to-do that cannot be removed is left behind, not the policy.
        if (todoId > 0)
            static_cast<void>(DeleteTodoItem(db, todoId));
        transaction.commit();
    });
}

Result<> DeletePolicyLinks(Database& db, int key, PolicyLinkKey by) {
    return guardDatabase(db, DeleteAction, [&] {
        deleteByKey(db, QStringLiteral("vpolnum"),
                    by == PolicyLinkKey::ByPolicy ? QStringLiteral("InsRecID")
                                                  : QStringLiteral("VehRecID"),
                    key);
    });
}

Result<> RemoveAlarm(Database& db, int alarmId) {
    return DeleteAlarm(db, alarmId);
}

Result<bool> RemoveEvent(Database& db, int eventId) {
    return DeleteEvent(db, eventId);
}

// ---- Odometer and reminder dates ----------------------------------------------------

Result<> AutoUpdateOdometer(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("automatically update the odometer reading"), [&] {
        EditVehicleRow(db, vehicleKey,
                       [](VehicleRow& row) { advanceOdometer(row, Clock::today()); });
    });
}

Result<> SetMDPYReminderDate(Database& db, int vehicleKey, const QDate& date) {
    return setReadingDate(db, vehicleKey, &VehicleReadingDates::DateMDPYUpdtRmndr, date);
}

Result<> SetOdometerReminderDate(Database& db, int vehicleKey, const QDate& date) {
    return setReadingDate(db, vehicleKey, &VehicleReadingDates::DateCORUpdtRmndr, date);
}

// ---- Costs ------------------------------------------------------------------------------

Result<Money> YearToDateCosts(Database& db, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] {
        const QDate firstOfYear(Clock::today().year(), 1, 1);
        return recordedCostsSince(db, vehicleKey, firstOfYear) + policyShare(db, vehicleKey);
    });
}

} // namespace mobrivex
