#include "vehicles/data/vehicle_data.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"
#include "shell/data/vehicle_caption.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"

#include <array>
#include <cstdlib>

namespace mobrivex {

namespace {

const QString KeyParam = QStringLiteral("Key");

// The first row of a query on one key, read by read(); fallback when there is
// no row or the table cannot be read.
template <typename T, typename Read>
T firstRowValue(const QString& sql, int key, T fallback, Read read) {
    try {
        Query query(dataDatabase(), sql);
        query.setInteger(KeyParam, key);
        query.open();
        return query.eof() ? fallback : read(query);
    } catch (const EDatabaseError&) {
        return fallback;
    }
}

QString firstRowText(const QString& sql, int key, const QString& column) {
    return firstRowValue(sql, key, QString(),
                         [&column](Query& q) { return q.field(column).asString(); });
}

int firstRowInt(const QString& sql, int key, const QString& column, int fallback = 0) {
    return firstRowValue(sql, key, fallback,
                         [&column](Query& q) { return q.field(column).asInt(); });
}

QString firstRowDateText(const QString& sql, int key, const QString& column) {
    return firstRowValue(sql, key, QString(),
                         [&column](Query& q) { return ShortDateText(q.field(column).asDate()); });
}

std::unique_ptr<LiveQuery> openLive(const QString& table, const QString& tail, int key) {
    auto query = std::make_unique<LiveQuery>(dataDatabase(), table, tail);
    if (key >= 0)
        query->setInteger(KeyParam, key);
    query->open();
    return query;
}

// Raises EDatabaseError; the callers below turn it into their answer.
int firstPolicyOf(int vehicleKey) {
    Query query(
        dataDatabase(),
        QStringLiteral("SELECT InsRecID FROM vpolnum WHERE VehRecID = :Key ORDER BY rowid"));
    query.setInteger(KeyParam, vehicleKey);
    query.open();
    return query.eof() ? -1 : query.field(QStringLiteral("InsRecID")).asInt();
}

int vehicleCountOf(int insRecId) {
    Query query(dataDatabase(),
                QStringLiteral("SELECT COUNT(*) AS Vehicles FROM vpolnum WHERE InsRecID = :Key"));
    query.setInteger(KeyParam, insRecId);
    query.open();
    return query.field(QStringLiteral("Vehicles")).asInt();
}

void deleteByKey(const QString& table, const QString& keyColumn, int key) {
    Query query(dataDatabase(), QStringLiteral("DELETE FROM %1 WHERE %2 = :Key")
                                    .arg(quotedIdentifier(table), quotedIdentifier(keyColumn)));
    query.setInteger(KeyParam, key);
    query.execute();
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
// vehicle: the stores answer for their own failures.
void removeRowReminders(const PerVehicleTable& t, int vehicleKey) {
    Query rows(dataDatabase(), QStringLiteral("SELECT TodoID, EventID, AlarmID FROM %1"
                                              " WHERE VRecKey = :Key ORDER BY rowid")
                                   .arg(quotedIdentifier(QLatin1String(t.table))));
    rows.setInteger(KeyParam, vehicleKey);
    rows.open();
    for (; !rows.eof(); rows.next()) {
        if (const int todoId = rows.field(QStringLiteral("TodoID")).asInt(); todoId > 0)
            DeleteTodoItem(todoId);
        if (const int eventId = rows.field(QStringLiteral("EventID")).asInt(); eventId > 0)
            RemoveEvent(eventId);
        if (const int alarmId = rows.field(QStringLiteral("AlarmID")).asInt(); alarmId > 0)
            RemoveAlarm(alarmId);
    }
}

void deleteVehicleRows(int vehicleKey) {
    for (const PerVehicleTable& t : PerVehicleTables) {
        if (t.hasReminders)
            removeRowReminders(t, vehicleKey);
        deleteByKey(QLatin1String(t.table), QLatin1String(t.keyColumn), vehicleKey);
    }
    deleteByKey(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), vehicleKey);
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

Money policyShare(int vehicleKey) {
    const int policy = firstPolicyOf(vehicleKey);
    if (policy <= 0)
        return {};
    const int vehicles = vehicleCountOf(policy);
    if (vehicles <= 0)
        return {};
    Query cost(dataDatabase(), QStringLiteral("SELECT Cost FROM vins WHERE InsRecID = :Key"));
    cost.setInteger(KeyParam, policy);
    cost.open();
    return cost.eof() ? Money() : shareOf(cost.field(QStringLiteral("Cost")).asMoney(), vehicles);
}

Money recordedCostsSince(int vehicleKey, const QDate& first) {
    Query amounts(
        dataDatabase(),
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

void setVehicleDate(int vehicleKey, const QString& column, const QDate& date) {
    try {
        Query update(dataDatabase(),
                     QStringLiteral("UPDATE vehicle SET %1 = :Date WHERE VRecKey = :Key")
                         .arg(quotedIdentifier(column)));
        update.setDate(QStringLiteral("Date"), date);
        update.setInteger(KeyParam, vehicleKey);
        update.execute();
    } catch (const EDatabaseError&) {
        showError(databaseFailureText(QStringLiteral("update automobile database")));
    }
}

} // namespace

// ---- Lookups ----------------------------------------------------------------------

std::unique_ptr<LiveQuery> OpenCurrentVehicleQuery() {
    return openLive(QStringLiteral("vehicle"), QStringLiteral("WHERE VRecKey = :Key"),
                    globals().currentVehicleKey);
}

std::unique_ptr<LiveQuery> OpenPolicyQuery(int insRecId) {
    if (insRecId < 0)
        return openLive(QStringLiteral("vins"), QStringLiteral("ORDER BY InsRecID"), -1);
    return openLive(QStringLiteral("vins"), QStringLiteral("WHERE InsRecID = :Key"), insRecId);
}

int VehicleMilesPerYear(int vehicleKey) {
    return firstRowInt(QStringLiteral("SELECT MilesDrivenPerYr FROM vehicle WHERE VRecKey = :Key"),
                       vehicleKey, QStringLiteral("MilesDrivenPerYr"));
}

int VehicleOdometer(int vehicleKey) {
    return firstRowInt(QStringLiteral("SELECT COR FROM vehicle WHERE VRecKey = :Key"), vehicleKey,
                       QStringLiteral("COR"));
}

QString VehicleCaption(int vehicleKey) {
    return firstRowValue(
        QStringLiteral("SELECT VehName, Make, Model FROM vehicle WHERE VRecKey = :Key"), vehicleKey,
        QString(), [](Query& q) {
            return VehicleCaptionText(q.field(QStringLiteral("VehName")).asString(),
                                      q.field(QStringLiteral("Make")).asString(),
                                      q.field(QStringLiteral("Model")).asString());
        });
}

QString VehicleTypeText(int vehicleKey) {
    return firstRowText(QStringLiteral("SELECT Type FROM vehicle WHERE VRecKey = :Key"), vehicleKey,
                        QStringLiteral("Type"));
}

QString TemplateDescription(int mid) {
    return firstRowText(QStringLiteral("SELECT MDesc FROM vehmtmpl WHERE MID = :Key"), mid,
                        QStringLiteral("MDesc"));
}

QString LogDescription(int mnum) {
    return firstRowText(QStringLiteral("SELECT RDesc FROM vehmhist WHERE MNum = :Key"), mnum,
                        QStringLiteral("RDesc"));
}

QString DistLogTripDate(int distLogRecId) {
    return firstRowDateText(
        QStringLiteral("SELECT TripDate FROM vbdislog WHERE DistLogRecID = :Key"), distLogRecId,
        QStringLiteral("TripDate"));
}

QString ExpenseDate(int erRecId) {
    return firstRowDateText(QStringLiteral("SELECT ERDate FROM vbexrec WHERE ERRecID = :Key"),
                            erRecId, QStringLiteral("ERDate"));
}

QString FeePaymentDate(int fRecKey) {
    return firstRowDateText(QStringLiteral("SELECT DatePaid FROM vehrfee WHERE FRecKey = :Key"),
                            fRecKey, QStringLiteral("DatePaid"));
}

bool ListVehicleKeys(QStringList& keys) {
    try {
        Query query(dataDatabase(), QStringLiteral("SELECT VRecKey FROM vehicle ORDER BY VRecKey"));
        query.open();
        QStringList found;
        for (; !query.eof(); query.next())
            found << query.field(QStringLiteral("VRecKey")).asString();
        keys = found;
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

int FirstPolicyOfVehicle(int vehicleKey) {
    try {
        return firstPolicyOf(vehicleKey);
    } catch (const EDatabaseError&) {
        return -1;
    }
}

int PolicyVehicleCount(int insRecId) {
    try {
        return vehicleCountOf(insRecId);
    } catch (const EDatabaseError&) {
        return 0;
    }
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

bool DeleteVehicleCascade(int vehicleKey) {
    try {
        Transaction transaction(dataDatabase());
        deleteVehicleRows(vehicleKey);
        transaction.commit();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

bool DeleteInsurancePolicy(int insRecId) {
    try {
        Transaction transaction(dataDatabase());
        Query policy(dataDatabase(),
                     QStringLiteral("SELECT TodoID FROM vins WHERE InsRecID = :Key"));
        policy.setInteger(KeyParam, insRecId);
        policy.open();
        const int todoId = policy.eof() ? 0 : policy.field(QStringLiteral("TodoID")).asInt();
        deleteByKey(QStringLiteral("vins"), QStringLiteral("InsRecID"), insRecId);
        if (todoId > 0)
            DeleteTodoItem(todoId);
        transaction.commit();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

bool DeletePolicyLinks(int key, PolicyLinkKey by) {
    try {
        deleteByKey(QStringLiteral("vpolnum"),
                    by == PolicyLinkKey::ByPolicy ? QStringLiteral("InsRecID")
                                                  : QStringLiteral("VehRecID"),
                    key);
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

bool RemoveAlarm(int alarmId) {
    return DeleteAlarm(alarmId) == StoreResult::qrSuccess;
}

bool RemoveEvent(int eventId) {
    return DeleteEvent(eventId) == StoreResult::qrSuccess;
}

// ---- Odometer and reminder dates ----------------------------------------------------

void AutoUpdateOdometer(int vehicleKey) {
    try {
        LiveQuery row(dataDatabase(), QStringLiteral("vehicle"),
                      QStringLiteral("WHERE VRecKey = :Key"));
        row.setInteger(KeyParam, vehicleKey);
        row.open();
        if (row.eof())
            return;
        const QDate byProgram = row.field(QStringLiteral("DateCORUpdated")).asDate();
        const QDate byUser = row.field(QStringLiteral("DateCORUpdatedByUser")).asDate();
        const QDate reference = byUser < byProgram ? byProgram : byUser;
        // Only days gone by count: a missing date or one ahead of today would
        // add distance again every day.
        const QDate today = Clock::today();
        if (!IsValidDate(reference) || reference >= today)
            return;
        const long double driven = row.field(QStringLiteral("MilesDrivenPerYr")).asInt() *
                                   OneOverYear * reference.daysTo(today);
        row.edit();
        row.field(QStringLiteral("COR"))
            .setInteger(row.field(QStringLiteral("COR")).asInteger() + roundToInt(driven));
        row.field(QStringLiteral("DateCORUpdated")).setDate(today);
        row.post();
    } catch (const EDatabaseError&) {
        showError(databaseFailureText(QStringLiteral("automatically update the odometer reading")));
    }
}

void SetMDPYReminderDate(int vehicleKey, const QDate& date) {
    setVehicleDate(vehicleKey, QStringLiteral("DateMDPYUpdtRmndr"), date);
}

void SetOdometerReminderDate(int vehicleKey, const QDate& date) {
    setVehicleDate(vehicleKey, QStringLiteral("DateCORUpdtRmndr"), date);
}

// ---- Costs ------------------------------------------------------------------------------

std::optional<Money> YearToDateCosts(int vehicleKey) {
    try {
        const QDate firstOfYear(Clock::today().year(), 1, 1);
        return recordedCostsSince(vehicleKey, firstOfYear) + policyShare(vehicleKey);
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}

} // namespace mobrivex
