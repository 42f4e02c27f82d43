#include "vehicles/data/maintenance_schedule.h"

#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/maintenance_store.h"
#include "vehicles/data/vehicle_data.h"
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
QString scheduleSortField(int column, bool miles) {
    const MaintUnitColumns c = maintUnitColumns(miles);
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
    const MaintUnitColumns c = maintUnitColumns(vehicle.miles);
    Query templates(db, QStringLiteral("SELECT MID, MDesc, UserEntered, %1 AS Distance,"
                                       " %2 AS Months FROM vehmtmpl ORDER BY MID")
                            .arg(c.distance, c.months));
    templates.open();
    using S = ScheduleRecord;
    // Nothing is recorded of when an item was last done.
    const auto written = ScheduleColumns(
        vehicle.miles, &S::distance, &S::months, &S::FreqIsUserEntered, &S::nextDistance,
        &S::nextDate, &S::NMDIsUserEntered, &S::Activated, &S::AlarmID, &S::EventID, &S::TodoID);
    for (; !templates.eof(); templates.next()) {
        ScheduleRecord row;
        row.VRecKey = vehicle.key;
        row.MID = templates.field(QStringLiteral("MID")).asInt();
        row.distance = templates.field(QStringLiteral("Distance")).asInt();
        row.months = templates.field(QStringLiteral("Months")).asInt();
        const InitialDue due =
            InitialScheduleDue(row.distance, row.months, vehicle.odometer, vehicle.milesPerYear);
        row.nextDistance = due.nextDistance;
        row.nextDate = due.nextDate;
        // An item a user added for some vehicle starts out of use here.
        row.Activated = !templates.field(QStringLiteral("UserEntered")).asBoolean();
        const QString text =
            MaintDueTodoText(vehicle.caption, templates.field(QStringLiteral("MDesc")).asString());
        row.TodoID =
            std::max(row.Activated ? stepOf(AddTodoItem(db, text, due.nextDate), notices) : 0, 0);
        WriteScheduleRow(db, row, written);
    }
}

ScheduleLine scheduleLineOf(const QString& description, const ScheduleRecord& row) {
    return {row.MID, description, row.LastMPerfDate, row.nextDate, row.distance, row.months};
}

// The log list's columns; the key is read apart.
std::vector<Column<LogRecord>> logListColumns() {
    using L = LogRecord;
    return LogColumns(&L::RDesc, &L::DateDone, &L::MileDone, &L::RCost, &L::WarrMile, &L::WarrMon,
                      &L::SProvider);
}

// The same without its texts, which are read shared.
std::vector<Column<LogRecord>> logListValueColumns() {
    std::vector<Column<LogRecord>> columns = logListColumns();
    std::erase_if(columns, [](const Column<LogRecord>& column) {
        return std::holds_alternative<QString LogRecord::*>(column.member);
    });
    return columns;
}

// A text column of the log as the map names it, its few items and shops
// made once each however many rows hold them.
SharedTexts sharedLogTexts(const RowStream& rows, QString LogRecord::*member) {
    return SharedTexts(rows.field(QLatin1String(LogColumns(member).front().name)));
}

LogLine logLineOf(int mnum, LogRecord&& row) {
    return {mnum,
            std::move(row.RDesc),
            row.DateDone,
            row.MileDone,
            row.RCost,
            row.WarrMile,
            row.WarrMon,
            false,
            std::move(row.SProvider)};
}

} // namespace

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

Result<QList<ScheduleLine>> ReadScheduleLines(Database& db, int vehicleKey, ListOrder order,
                                              bool miles) {
    return guardDatabase(db, QStringLiteral("read maintenance schedule"), [&] {
        const auto rows = openForVehicle(db, ScheduleListSql(order, miles), vehicleKey);
        const ColumnReader<ScheduleRecord> columns(*rows, ScheduleColumnMap(miles));
        const Field description = rows->field(QStringLiteral("MDesc"));
        QList<ScheduleLine> lines;
        for (; !rows->eof(); rows->next()) {
            ScheduleRecord row;
            columns.read(row);
            lines << scheduleLineOf(description.asString(), row);
        }
        return lines;
    });
}

Result<std::unique_ptr<Query>> OpenScheduleReportQuery(Database& db, int vehicleKey,
                                                       ListOrder order, bool miles) {
    return guardDatabase(db, QStringLiteral("print maintenance schedule"), [&] {
        return openForVehicle(db, ScheduleListSql(order, miles), vehicleKey);
    });
}

// ---- Log list -------------------------------------------------------------------------

Result<MaintenanceLog> ReadLogLines(Database& db, int vehicleKey, LogFilter filter, ListOrder order,
                                    int currentOdometer) {
    return guardDatabase(db, QStringLiteral("read maintenance log"), [&] {
        Query query(db, LogListSql(filter, order));
        query.setInteger(VehicleParam, vehicleKey);
        // A long log is read straight into its rows as the engine steps it.
        RowStream rows(query);
        const QDate today = Clock::today();
        const ColumnReader<LogRecord, RowStream> columns(rows, logListValueColumns());
        const StreamField key = rows.field(QStringLiteral("MNum"));
        SharedTexts descriptions = sharedLogTexts(rows, &LogRecord::RDesc);
        SharedTexts providers = sharedLogTexts(rows, &LogRecord::SProvider);
        MaintenanceLog log;
        while (rows.next()) {
            LogRecord row;
            columns.read(row);
            row.RDesc = descriptions.read();
            row.SProvider = providers.read();
            LogLine& line = log.lines.emplace_back(logLineOf(key.asInt(), std::move(row)));
            line.warrantyExpired =
                WarrantyExpired(line.warrantyMonths, line.warrantyDistance, line.dateDone,
                                line.mileDone, currentOdometer, today);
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

// The items in use with their descriptions, the columns of the unit in use
// as its map names them, for the list and the report alike.
QString ScheduleListSql(ListOrder order, bool miles) {
    return QStringLiteral("SELECT t.MDesc, %1 FROM vehmtmpl t JOIN vehmsch s ON t.MID = s.MID"
                          " WHERE s.VRecKey = :VRecKey AND s.Activated = 1"
                          " ORDER BY %2 %3, s.MID")
        .arg(columnList(ScheduleColumnMap(miles), QStringLiteral("s.")),
             scheduleSortField(order.column, miles), direction(order.ascending));
}

QString LogListSql(LogFilter filter, ListOrder order) {
    return QStringLiteral("SELECT h.MNum, %1 FROM vehmhist h")
               .arg(columnList(logListColumns(), QStringLiteral("h."))) +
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

Result<> DeactivateScheduleItem(Database& db, int vehicleKey, int mid, bool miles) {
    return writeSteps(db, QStringLiteral("delete maintenance"), [&](Notices& notices) {
        Transaction transaction(db);
        std::optional<ScheduleRecord> row = ReadScheduleRow(db, vehicleKey, mid, miles);
        if (!row)
            return;
        if (row->AlarmID > 0)
            stepOf(RemoveAlarm(db, row->AlarmID), notices);
        if (row->EventID > 0)
            stepOf(RemoveEvent(db, row->EventID), notices);
        if (row->TodoID > 0)
            stepOf(DeleteTodoItem(db, row->TodoID), notices);
        row->AlarmID = row->EventID = row->TodoID = 0;
        row->Activated = false;
        using S = ScheduleRecord;
        WriteScheduleRow(
            db, *row, ScheduleColumns(miles, &S::AlarmID, &S::EventID, &S::TodoID, &S::Activated));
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
        DeleteLogRow(db, mnum);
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
