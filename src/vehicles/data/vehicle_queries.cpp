#include "vehicles/data/vehicle_queries.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "vehicles/data/insurance_policies.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"

#include <array>

namespace mobrivex {

namespace {

const QString KeyParam = QStringLiteral("Key");
const QString ReadAction = QStringLiteral("read automobile database");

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
    return Money::fromUnits(divideHalfEven(amount.units(), parts));
}

// The costs the vehicles bear since a date, one row per amount with the
// number of vehicles that share it: the records of every table, and the
// premium of each vehicle's first policy (one renewal period, whatever its
// date, shared by every vehicle its links name). One statement for any number
// of vehicles: it reads each table through its index on vehicle and date,
// vehicle by vehicle (CROSS JOIN keeps that order).
QString costRowsSql(qsizetype vehicleCount) {
    QStringList keys;
    for (qsizetype i = 0; i < vehicleCount; ++i)
        keys << QStringLiteral(":K%1").arg(i);
    const QString which =
        QStringLiteral(" WHERE v.VRecKey IN (%1)").arg(keys.join(QLatin1Char(',')));
    const auto from = [&which](const char* table, const char* keyColumn,
                               const QString& join = QString()) {
        return QStringLiteral(" FROM vehicle v CROSS JOIN %1 t ON t.%2 = v.VRecKey")
                   .arg(QLatin1String(table), QLatin1String(keyColumn)) +
               join + which;
    };
    struct Record {
        const char* table;
        const char* amount;
        const char* date;
    };
    static constexpr Record Records[] = {
        {"vehmhist", "RCost", "DateDone"},
        {"vehrfee", "TotalFee", "DatePaid"},
        {"vfuelcp", "Cost", "PurchaseDate"},
        {"vbexrec", "ERAmount", "ERDate"},
    };
    QStringList parts;
    for (const Record& r : Records)
        parts << QStringLiteral("SELECT t.VRecKey AS Vehicle, t.%1 AS Amount, 1 AS Sharers")
                         .arg(QLatin1String(r.amount)) +
                     from(r.table, "VRecKey") +
                     QStringLiteral(" AND t.%1 >= :First").arg(QLatin1String(r.date));
    parts << QStringLiteral("SELECT t.VehRecID, i.Cost,"
                            " (SELECT COUNT(*) FROM vpolnum s WHERE s.InsRecID = t.InsRecID)") +
                 from("vpolnum", "VehRecID",
                      QStringLiteral(" JOIN vins i ON i.InsRecID = t.InsRecID")) +
                 QStringLiteral(" AND t.InsRecID > 0 AND t.rowid = (SELECT MIN(f.rowid)"
                                " FROM vpolnum f WHERE f.VehRecID = t.VehRecID)");
    return parts.join(QStringLiteral(" UNION ALL "));
}

// The vehicles' costs since January 1 of this year, summed in money row by
// row. A household's year runs to tens of thousands of rows: they are read
// as the engine steps them.
QHash<int, Money> yearToDateCostsOf(Database& db, const QList<int>& vehicleKeys) {
    if (vehicleKeys.isEmpty())
        return {};
    Query query(db, costRowsSql(vehicleKeys.size()));
    query.setDate(QStringLiteral("First"), QDate(Clock::today().year(), 1, 1));
    for (qsizetype i = 0; i < vehicleKeys.size(); ++i)
        query.setInteger(QStringLiteral("K%1").arg(i), vehicleKeys.at(i));
    RowStream rows(query);
    const StreamField vehicle = rows.field(QStringLiteral("Vehicle"));
    const StreamField amount = rows.field(QStringLiteral("Amount"));
    const StreamField sharers = rows.field(QStringLiteral("Sharers"));
    QHash<int, Money> totals;
    while (rows.next())
        totals[vehicle.asInt()] += shareOf(amount.asMoney(), sharers.asInt());
    return totals;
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
    return guardDatabase(db, ReadAction,
                         [&] { return yearToDateCostsOf(db, {vehicleKey}).value(vehicleKey); });
}

Result<QHash<int, Money>> YearToDateCostsOfVehicles(Database& db, const QList<int>& vehicleKeys) {
    return guardDatabase(db, ReadAction, [&] { return yearToDateCostsOf(db, vehicleKeys); });
}

QString LogReportSql(LogFilter filter, ListOrder order) {
    return QStringLiteral("SELECT v.COR, h.* FROM vehmhist h JOIN vehicle v ON v.VRecKey = "
                          "h.VRecKey") +
           LogListTail(filter, order);
}

} // namespace mobrivex
