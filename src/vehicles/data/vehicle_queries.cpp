#include "vehicles/data/vehicle_queries.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "vehicles/data/insurance_policies.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"

#include <array>
#include <cstdlib>

namespace mobrivex {

namespace {

const QString KeyParam = QStringLiteral("Key");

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
        Query rows(db, QStringLiteral("DELETE FROM %1 WHERE %2 = :Key")
                           .arg(quotedIdentifier(QLatin1String(t.table)),
                                quotedIdentifier(QLatin1String(t.keyColumn))));
        rows.setInteger(KeyParam, vehicleKey);
        rows.execute();
    }
    DeletePolicyLinkRows(db, vehicleKey, PolicyLinkKey::ByVehicle);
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
    const int policy = FirstPolicyRow(db, vehicleKey);
    if (policy <= 0)
        return {};
    const int vehicles = PolicyVehicleCountRow(db, policy);
    if (vehicles <= 0)
        return {};
    const std::optional<Money> cost = PolicyCostRow(db, policy);
    return cost ? shareOf(*cost, vehicles) : Money();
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

} // namespace

Result<> DeleteVehicleCascade(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("delete automobile records"), [&] {
        Transaction transaction(db);
        deleteVehicleRows(db, vehicleKey);
        transaction.commit();
    });
}

Result<Money> YearToDateCosts(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("read automobile database"), [&] {
        const QDate firstOfYear(Clock::today().year(), 1, 1);
        return recordedCostsSince(db, vehicleKey, firstOfYear) + policyShare(db, vehicleKey);
    });
}

QString LogReportSql(LogFilter filter, ListOrder order) {
    return QStringLiteral("SELECT v.COR, h.* FROM vehmhist h JOIN vehicle v ON v.VRecKey = "
                          "h.VRecKey") +
           LogListTail(filter, order);
}

} // namespace mobrivex
