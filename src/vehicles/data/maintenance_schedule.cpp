#include "vehicles/data/maintenance_schedule.h"

#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/vehicle_caption.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/data/write_steps.h"

#include <algorithm>

namespace mobrivex {

namespace {

const QString VehicleParam = QStringLiteral("VRecKey");
const QString FormName = QStringLiteral("DlgMaintenance");
const QString ActivePageKey = QStringLiteral("ActivePageIndex");

QString direction(bool ascending) {
    return ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
}

// Sort expressions come from these fixed lists only, never from outside text.
QString scheduleSortField(int column) {
    const MaintUnitColumns c = maintUnitColumns();
    switch (column) {
    case 0:
        return QStringLiteral("t.MDesc COLLATE NOCASE");
    case 1:
        return QStringLiteral("s.LastMPerfDate");
    case 3:
        return QStringLiteral("s.") + c.distance;
    default:
        return QStringLiteral("s.") + c.nextDate;
    }
}

QString logSortField(int column) {
    static const std::array<QString, LogColumnCount> fields{
        QStringLiteral("h.RDesc COLLATE NOCASE"),
        QStringLiteral("h.DateDone"),
        QStringLiteral("h.MileDone"),
        QStringLiteral("h.RCost"),
        QStringLiteral("h.WarrMile"),
        QStringLiteral("h.WarrMon"),
        QStringLiteral("h.WarrMile"),
        QStringLiteral("h.SProvider COLLATE NOCASE")};
    return fields.at(std::clamp(column, 0, LogColumnCount - 1));
}

QString logCondition(LogFilter filter) {
    switch (filter) {
    case LogFilter::Maintenance:
        return QStringLiteral(" AND h.MRType = 1");
    case LogFilter::Repair:
        return QStringLiteral(" AND h.MRType = 0");
    case LogFilter::All:
        break;
    }
    return QString();
}

QString logTail(LogFilter filter, ListOrder order) {
    return QStringLiteral(" WHERE h.VRecKey = :VRecKey%1 ORDER BY %2 %3, h.MNum")
        .arg(logCondition(filter), logSortField(order.column), direction(order.ascending));
}

std::unique_ptr<Query> openForVehicle(Database& db, const QString& sql, int vehicleKey) {
    auto query = std::make_unique<Query>(db, sql);
    query->setInteger(VehicleParam, vehicleKey);
    query->open();
    return query;
}

void appendInitialRows(Database& db, Notices& notices, const MaintenanceVehicle& vehicle) {
    const MaintUnitColumns c = maintUnitColumns();
    Query templates(db, QStringLiteral("SELECT MID, MDesc, UserEntered, %1 AS Distance,"
                                       " %2 AS Months FROM vehmtmpl ORDER BY MID")
                            .arg(c.distance, c.months));
    templates.open();
    Query insert(db, QStringLiteral("INSERT INTO vehmsch (VRecKey, MID, %1, %2, %3, %4,"
                                    " FreqIsUserEntered, NMDIsUserEntered, Activated, AlarmID,"
                                    " EventID, TodoID) VALUES (:VRecKey, :MID, :Distance,"
                                    " :Months, :NextDistance, :NextDate, 0, 0, :Activated, 0, 0,"
                                    " :TodoID)")
                         .arg(c.distance, c.months, c.nextDistance, c.nextDate));
    for (; !templates.eof(); templates.next()) {
        const int distance = templates.field(QStringLiteral("Distance")).asInt();
        const int months = templates.field(QStringLiteral("Months")).asInt();
        const InitialDue due =
            InitialScheduleDue(distance, months, vehicle.odometer, vehicle.milesPerYear);
        // An item a user added for some vehicle starts out of use here.
        const bool inUse = !templates.field(QStringLiteral("UserEntered")).asBoolean();
        const QString text =
            MaintDueTodoText(vehicle.caption, templates.field(QStringLiteral("MDesc")).asString());
        const int todoId = inUse ? stepOf(AddTodoItem(db, text, due.nextDate), notices) : 0;
        insert.setInteger(VehicleParam, vehicle.key);
        insert.setInteger(QStringLiteral("MID"), templates.field(QStringLiteral("MID")).asInt());
        insert.setInteger(QStringLiteral("Distance"), distance);
        insert.setInteger(QStringLiteral("Months"), months);
        insert.setInteger(QStringLiteral("NextDistance"), due.nextDistance);
        insert.setDate(QStringLiteral("NextDate"), due.nextDate);
        insert.setBoolean(QStringLiteral("Activated"), inUse);
        insert.setInteger(QStringLiteral("TodoID"), std::max(todoId, 0));
        insert.execute();
    }
}

ScheduleLine scheduleLineOf(Query& row, const MaintUnitColumns& c) {
    return {row.field(QStringLiteral("MID")).asInt(),
            row.field(QStringLiteral("MDesc")).asString(),
            row.field(QStringLiteral("LastMPerfDate")).asDate(),
            row.field(c.nextDate).asDate(),
            row.field(c.distance).asInt(),
            row.field(c.months).asInt()};
}

constexpr Column<LogLine> LogColumns[] = {
    {"MNum", &LogLine::mnum},
    {"RDesc", &LogLine::description},
    {"DateDone", &LogLine::dateDone},
    {"MileDone", &LogLine::mileDone},
    {"RCost", &LogLine::cost},
    {"WarrMile", &LogLine::warrantyDistance},
    {"WarrMon", &LogLine::warrantyMonths},
    {"SProvider", &LogLine::provider},
};

} // namespace

Result<MaintenanceVehicle> ReadMaintenanceVehicle(Database& db, int vehicleKey) {
    return guardDatabase(
        db, QStringLiteral("read vehicle information"), [&]() -> Result<MaintenanceVehicle> {
            const auto row = openForVehicle(db,
                                            QStringLiteral("SELECT VehName, Make, Model, COR,"
                                                           " MilesDrivenPerYr FROM vehicle"
                                                           " WHERE VRecKey = :VRecKey"),
                                            vehicleKey);
            if (row->eof()) {
                Failure removed{VehicleRemovedText, QString()};
                removed.warning = true;
                return removed;
            }
            MaintenanceVehicle vehicle;
            vehicle.key = vehicleKey;
            vehicle.caption = VehicleCaptionText(row->field(QStringLiteral("VehName")).asString(),
                                                 row->field(QStringLiteral("Make")).asString(),
                                                 row->field(QStringLiteral("Model")).asString());
            vehicle.odometer = row->field(QStringLiteral("COR")).asInt();
            vehicle.milesPerYear = row->field(QStringLiteral("MilesDrivenPerYr")).asInt();
            return vehicle;
        });
}

// ---- Initial schedule -----------------------------------------------------------

InitialDue InitialScheduleDue(int distance, int months, int currentReading, int milesPerYear) {
    const QDate today = Clock::today();
    InitialDue due;
    due.lastDistance = distance > 0 ? currentReading / distance * distance : 0;
    due.nextDistance = due.lastDistance + MaintIntervalDistance(milesPerYear, months, distance);
    const QDate lastDate =
        std::min(EstimateDateForReading(due.lastDistance, currentReading, milesPerYear), today);
    due.nextDate = std::max(
        addRoundedDays(lastDate, MaintIntervalDays(milesPerYear, months, distance)), today);
    return due;
}

Result<bool> BuildInitialSchedule(Database& db, const MaintenanceVehicle& vehicle) {
    const QString action = QStringLiteral("build maintenance schedule");
    // Every later visit only reads: the write lock is taken on the first one alone.
    const Result<bool> scheduled =
        guardDatabase(db, action, [&] { return ScheduleExists(db, vehicle.key); });
    if (!scheduled || scheduled.value())
        return scheduled.transform([](bool) { return false; });
    return writeSteps(db, action, [&](Notices& notices) {
        Transaction transaction(db);
        // Looked at again inside the transaction, so a schedule is never built twice.
        if (ScheduleExists(db, vehicle.key))
            return false;
        appendInitialRows(db, notices, vehicle);
        transaction.commit();
        return true;
    });
}

// ---- Sorting ----------------------------------------------------------------------

SortFlags<ScheduleColumnCount>& ScheduleSortFlags() {
    // The due date starts ascending, the others descending after their first click.
    static SortFlags<ScheduleColumnCount> flags({1, 1, 0, 1});
    return flags;
}

SortFlags<LogColumnCount>& LogSortFlags() {
    static SortFlags<LogColumnCount> flags({1, 1, 1, 1, 1, 1, 1, 1});
    return flags;
}

int LogSortColumnOf(int clickedColumn) {
    return clickedColumn == WarrantyExpiredColumn ? 4 : clickedColumn;
}

// ---- Schedule list ------------------------------------------------------------------

Result<QList<ScheduleLine>> ReadScheduleLines(Database& db, int vehicleKey, ListOrder order) {
    return guardDatabase(db, QStringLiteral("read maintenance schedule"), [&] {
        const MaintUnitColumns c = maintUnitColumns();
        const auto rows = openForVehicle(db, ScheduleListSql(order), vehicleKey);
        QList<ScheduleLine> lines;
        for (; !rows->eof(); rows->next())
            lines << scheduleLineOf(*rows, c);
        return lines;
    });
}

Result<std::unique_ptr<Query>> OpenScheduleReportQuery(Database& db, int vehicleKey,
                                                       ListOrder order) {
    return guardDatabase(db, QStringLiteral("print maintenance schedule"),
                         [&] { return openForVehicle(db, ScheduleListSql(order), vehicleKey); });
}

// ---- Log list -------------------------------------------------------------------------

Result<MaintenanceLog> ReadLogLines(Database& db, int vehicleKey, LogFilter filter, ListOrder order,
                                    int currentOdometer) {
    return guardDatabase(db, QStringLiteral("read maintenance log"), [&] {
        const auto rows = openForVehicle(db, LogListSql(filter, order), vehicleKey);
        const QDate today = Clock::today();
        const ColumnReader<LogLine> columns(*rows, LogColumns);
        MaintenanceLog log;
        log.lines.reserve(rows->recordCount());
        for (; !rows->eof(); rows->next()) {
            LogLine& line = log.lines.emplace_back();
            columns.read(line);
            line.warrantyExpired = WarrantyExpired(line.warrantyMonths, line.warrantyDistance,
                                                   line.dateDone, line.mileDone, currentOdometer,
                                                   today);
            log.total += line.cost;
        }
        return log;
    });
}

Result<std::unique_ptr<Query>> OpenLogReportQuery(Database& db, int vehicleKey, LogFilter filter,
                                                  ListOrder order) {
    return guardDatabase(db, QStringLiteral("print maintenance log"), [&] {
        return openForVehicle(db,
                              QStringLiteral("SELECT v.COR, h.* FROM vehmhist h"
                                             " JOIN vehicle v ON v.VRecKey = h.VRecKey") +
                                  logTail(filter, order),
                              vehicleKey);
    });
}

// The items in use with their descriptions; both units' columns, so that the
// list and the report read the pair of the unit in use.
QString ScheduleListSql(ListOrder order) {
    return QStringLiteral("SELECT t.MDesc, s.MID, s.LastMPerfDate, s.NextMDueDate,"
                          " s.NextKMDueDate, s.FreqMiles, s.FreqMons, s.FreqKms, s.FreqKMons"
                          " FROM vehmtmpl t JOIN vehmsch s ON t.MID = s.MID"
                          " WHERE s.VRecKey = :VRecKey AND s.Activated = 1"
                          " ORDER BY %1 %2, s.MID")
        .arg(scheduleSortField(order.column), direction(order.ascending));
}

QString LogListSql(LogFilter filter, ListOrder order) {
    return QStringLiteral("SELECT h.MNum, h.RDesc, h.DateDone, h.MileDone, h.RCost, h.WarrMile,"
                          " h.WarrMon, h.SProvider FROM vehmhist h") +
           logTail(filter, order);
}

bool WarrantyExpired(int warrantyMonths, int warrantyDistance, const QDate& dateDone, int mileDone,
                     int currentOdometer, const QDate& today) {
    if (warrantyMonths == 0 || warrantyDistance == 0)
        return true;
    const QDate end = AddMonths(warrantyMonths, dateDone);
    return (end.isValid() && today > end) ||
           static_cast<qint64>(mileDone) + warrantyDistance < currentOdometer;
}

// ---- Taking items out of use and deleting log rows --------------------------------------

Result<> DeactivateScheduleItem(Database& db, int vehicleKey, int mid) {
    return writeSteps(db, QStringLiteral("delete maintenance"), [&](Notices& notices) {
        Transaction transaction(db);
        Query row(db, QStringLiteral("SELECT AlarmID, EventID, TodoID FROM vehmsch"
                                     " WHERE VRecKey = :VRecKey AND MID = :MID"));
        row.setInteger(VehicleParam, vehicleKey);
        row.setInteger(QStringLiteral("MID"), mid);
        row.open();
        if (row.eof())
            return;
        if (const int alarmId = row.field(QStringLiteral("AlarmID")).asInt(); alarmId > 0)
            stepOf(RemoveAlarm(db, alarmId), notices);
        if (const int eventId = row.field(QStringLiteral("EventID")).asInt(); eventId > 0)
            stepOf(RemoveEvent(db, eventId), notices);
        if (const int todoId = row.field(QStringLiteral("TodoID")).asInt(); todoId > 0)
            stepOf(DeleteTodoItem(db, todoId), notices);
        Query update(db, QStringLiteral("UPDATE vehmsch SET AlarmID = 0, EventID = 0, TodoID = 0,"
                                        " Activated = 0 WHERE VRecKey = :VRecKey AND MID = :MID"));
        update.setInteger(VehicleParam, vehicleKey);
        update.setInteger(QStringLiteral("MID"), mid);
        update.execute();
        transaction.commit();
    });
}

Result<> DeleteLogEntry(Database& db, int mnum) {
    return writeSteps(db, QStringLiteral("delete record"), [&](Notices& notices) {
        Transaction transaction(db);
        // The row's reminders go with it; a row that stays keeps them.
        const ReminderLinks links = stepOf(ReadLogReminderLinks(db, mnum), notices);
        if (links.AlarmID != 0)
            stepOf(RemoveAlarm(db, links.AlarmID), notices);
        if (links.EventID != 0)
            stepOf(RemoveEvent(db, links.EventID), notices);
        Query remove(db, QStringLiteral("DELETE FROM vehmhist WHERE MNum = :MNum"));
        remove.setInteger(QStringLiteral("MNum"), mnum);
        remove.execute();
        transaction.commit();
    });
}

// ---- The page the dialog opens on ---------------------------------------------------------

int LoadActivePage(int pageCount) {
    const int index = FormSettings(FormName).readInteger(ActivePageKey, 0);
    return index >= 0 && index < pageCount ? index : 0;
}

void SaveActivePage(int index) {
    FormSettings(FormName).writeInteger(ActivePageKey, index);
}

} // namespace mobrivex
