/*
 * Builds, lists and trims a vehicle's maintenance schedule and its service log. The first visit to
 * a vehicle copies every template item into schedule rows with estimated due values, and makes
 * to-dos for the items that start in use; later visits find rows and only read. Lists come back as
 * ScheduleLine and LogLine values, or as open queries for reports; the log is streamed row by row,
 * with its repeated texts shared, each warranty's expiry marked and the costs summed. Taking an
 * item out of use or deleting a log row removes its alarm, event and to-do in the same
 * transaction.
 */
#include "vehicles/data/maintenance_schedule.h"

#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/todo_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/maintenance_store.h"
#include "vehicles/data/vehicle_queries.h"

#include <algorithm>

namespace mobrivex {

namespace {

// The parameter name that every query for one vehicle binds to the vehicle's key.
const QString VehicleParam = QStringLiteral("VRecKey");
const QString FormName = QStringLiteral("DlgMaintenance");
const QString ActivePageKey = QStringLiteral("ActivePageIndex");

std::unique_ptr<Query> openForVehicle(Database& db, const QString& sql, int vehicleKey) {
    auto query = std::make_unique<Query>(db, sql);
    query->setInteger(VehicleParam, vehicleKey);
    query->open();
    return query;
}

void appendInitialRows(Database& db, const MaintenanceVehicle& vehicle) {
    using S = ScheduleRecord;
    // Nothing is recorded of when an item was last done.
    const auto written = ScheduleColumns(
        vehicle.miles, &S::distance, &S::months, &S::FreqIsUserEntered, &S::nextDistance,
        &S::nextDate, &S::NMDIsUserEntered, &S::Activated, &S::AlarmID, &S::EventID, &S::TodoID);
    // Every template row becomes one schedule row, in or out of use.
    for (const TemplateRecord& item : ReadTemplateRows(db, vehicle.miles)) {
        ScheduleRecord row;
        row.VRecKey = vehicle.key;
        row.MID = item.MID;
        row.distance = item.distance;
        row.months = item.months;
        // The due values come from the template's intervals and the vehicle's current reading,
        // since no history exists yet.
        const InitialDue due =
            InitialScheduleDue(row.distance, row.months, vehicle.odometer, vehicle.milesPerYear);
        row.nextDistance = due.nextDistance;
        row.nextDate = due.nextDate;
        // An item a user added for some vehicle starts out of use here.
        row.Activated = !item.UserEntered;
        const QString text = MaintDueTodoText(vehicle.caption, item.MDesc);
        // Only an item in use gets a to-do. A key below 0 is stored as 0, so the row never holds a
        // negative link.
        row.TodoID = std::max(row.Activated ? AppendVehicleTodoRow(db, text, due.nextDate) : 0, 0);
        WriteScheduleRow(db, row, written);
    }
}

ScheduleLine scheduleLineOf(const ScheduleItem& item) {
    const ScheduleRecord& row = item.row;
    return {row.MID, item.description, row.LastMPerfDate, row.nextDate, row.distance, row.months};
}

// The log list's columns without its texts, which are read shared.
std::vector<Column<LogRecord>> logListValueColumns() {
    // The QString columns are taken out here because ReadLogLines reads them through SharedTexts.
    std::vector<Column<LogRecord>> columns = LogListColumns();
    std::erase_if(columns, [](const Column<LogRecord>& column) {
        return std::holds_alternative<QString LogRecord::*>(column.member);
    });
    return columns;
}

// A text column of the log as the map names it, its few items and shops
// made once each however many rows hold them.
SharedTexts sharedLogTexts(const RowStream& rows, QString LogRecord::*member) {
    // Looks the column's name up in the log's column map, so the field read matches what
    // LogColumns writes.
    return SharedTexts(rows.field(QLatin1String(LogColumns(member).front().name)));
}

// The texts are moved out of row, which is not used after this call. warrantyExpired starts false
// and is set by ReadLogLines.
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
    // Rounds the reading down to a whole interval: a distance of 5000 and a reading of 23400 give
    // 20000. A distance of 0 gives 0.
    due.lastDistance = distance > 0 ? currentReading / distance * distance : 0;
    due.nextDistance = due.lastDistance + MaintIntervalDistance(milesPerYear, months, distance);
    // The estimated date of the last service is clamped to today.
    const QDate lastDate =
        std::min(EstimateDateForReading(due.lastDistance, currentReading, milesPerYear), today);
    // The next date is never before today, so a new item is never already overdue.
    due.nextDate = std::max(
        addRoundedDays(lastDate, MaintIntervalDays(milesPerYear, months, distance)), today);
    return due;
}

// True only when this call built the schedule; false when rows already existed.
Result<bool> BuildInitialSchedule(Database& db, const MaintenanceVehicle& vehicle) {
    const QString action = QStringLiteral("build maintenance schedule");
    // Every later visit only reads: the write lock is taken on the first one alone.
    const Result<bool> scheduled =
        guardDatabase(db, action, [&] { return ScheduleRowsExist(db, vehicle.key); });
    // A failed read is returned as the failure; existing rows give false.
    if (!scheduled || scheduled.value())
        return scheduled.transform([](bool) { return false; });
    // The first guard's result is not enough on its own, so the check is repeated inside the
    // transaction.
    return guardDatabase(db, action, [&] {
        Transaction transaction(db);
        // Looked at again inside the transaction, so a schedule is never built twice.
        if (ScheduleRowsExist(db, vehicle.key))
            return false;
        appendInitialRows(db, vehicle);
        transaction.commit();
        return true;
    });
}

// ---- Sorting ----------------------------------------------------------------------

SortFlags<ScheduleColumnCount>& ScheduleSortFlags() {
    // The due date starts ascending, the others descending after their first click.
    static SortFlags<ScheduleColumnCount> flags({1, 1, 0, 1});
    // A function-local static, so the flags last between calls.
    return flags;
}

SortFlags<LogColumnCount>& LogSortFlags() {
    static SortFlags<LogColumnCount> flags({1, 1, 1, 1, 1, 1, 1, 1});
    return flags;
}

int LogSortColumnOf(int clickedColumn) {
    // A click on WarrantyExpiredColumn sorts by column 4; any other column sorts by itself.
    return clickedColumn == WarrantyExpiredColumn ? 4 : clickedColumn;
}

// ---- Schedule list ------------------------------------------------------------------

Result<QList<ScheduleLine>> ReadScheduleLines(Database& db, int vehicleKey, ListOrder order,
                                              bool miles) {
    return guardDatabase(db, QStringLiteral("read maintenance schedule"), [&] {
        QList<ScheduleLine> lines;
        for (const ScheduleItem& item :
             ReadScheduleItems(db, vehicleKey, miles, ScheduleListItems(order)))
            lines << scheduleLineOf(item);
        return lines;
    });
}

Result<std::unique_ptr<Query>> OpenScheduleReportQuery(Database& db, int vehicleKey,
                                                       ListOrder order, bool miles) {
    return guardDatabase(db, QStringLiteral("print maintenance schedule"), [&] {
        return OpenScheduleItems(db, vehicleKey, miles, ScheduleListItems(order));
    });
}

// ---- Log list -------------------------------------------------------------------------

Result<MaintenanceLog> ReadLogLines(Database& db, int vehicleKey, LogFilter filter, ListOrder order,
                                    int currentOdometer) {
    return guardDatabase(db, QStringLiteral("read maintenance log"), [&] {
        // LogListSql's filter and order decide which rows come back and in what order.
        Query query(db, LogListSql(filter, order));
        query.setInteger(VehicleParam, vehicleKey);
        // A long log is read straight into its rows as the engine steps it.
        RowStream rows(query);
        const QDate today = Clock::today();
        // The non-text columns go to row by their map entries; the key and the two texts are read
        // apart.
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
            // The same today is used for every row, so all rows are judged against one day.
            line.warrantyExpired =
                WarrantyExpired(line.warrantyMonths, line.warrantyDistance, line.dateDone,
                                line.mileDone, currentOdometer, today);
            // The total covers only the rows the filter let through.
            log.total += line.cost;
        }
        return log;
    });
}

Result<std::unique_ptr<Query>> OpenLogReportQuery(Database& db, int vehicleKey, LogFilter filter,
                                                  ListOrder order) {
    return guardDatabase(db, QStringLiteral("print maintenance log"), [&] {
        return openForVehicle(db, LogReportSql(filter, order), vehicleKey);
    });
}

bool WarrantyExpired(int warrantyMonths, int warrantyDistance, const QDate& dateDone, int mileDone,
                     int currentOdometer, const QDate& today) {
    // A warranty missing either its months or its distance counts as expired.
    if (warrantyMonths == 0 || warrantyDistance == 0)
        return true;
    const QDate end = AddMonths(warrantyMonths, dateDone);
    // The sum is done in qint64 so it cannot overflow int: done at 40000 with a distance of 12000
    // gives 52000, which is expired when the odometer reads 53000. A months end that is not a date
    // does not count as expired.
    return (end.isValid() && today > end) ||
           static_cast<qint64>(mileDone) + warrantyDistance < currentOdometer;
}

// ---- Taking items out of use and deleting log rows --------------------------------------

Result<> DeactivateScheduleItem(Database& db, int vehicleKey, int mid, bool miles) {
    return guardDatabase(db, QStringLiteral("delete maintenance"), [&] {
        Transaction transaction(db);
        std::optional<ScheduleRecord> row = ReadScheduleRow(db, vehicleKey, mid, miles);
        // A row that is gone is a success with nothing changed.
        if (!row)
            return;
        if (row->AlarmID > 0)
            DeleteAlarmRow(db, row->AlarmID);
        if (row->EventID > 0)
            DeleteEventRows(db, row->EventID);
        if (row->TodoID > 0)
            DeleteToDoRow(db, row->TodoID);
        // The links are cleared so the row refers to no deleted record.
        row->AlarmID = row->EventID = row->TodoID = 0;
        row->Activated = false;
        using S = ScheduleRecord;
        // Only the link columns and Activated are written back.
        WriteScheduleRow(
            db, *row, ScheduleColumns(miles, &S::AlarmID, &S::EventID, &S::TodoID, &S::Activated));
        transaction.commit();
    });
}

Result<> DeleteLogEntry(Database& db, int mnum) {
    return guardDatabase(db, QStringLiteral("delete record"), [&] {
        Transaction transaction(db);
        // The row's reminders go with it; a row that stays keeps them.
        const std::optional<LogRecord> row = ReadLogRow(db, mnum);
        if (row && row->AlarmID != 0)
            DeleteAlarmRow(db, row->AlarmID);
        if (row && row->EventID != 0)
            DeleteEventRows(db, row->EventID);
        // The log row is deleted even when it could not be read first.
        DeleteLogRow(db, mnum);
        transaction.commit();
    });
}

// ---- The page the dialog opens on ---------------------------------------------------------

int LoadActivePage(int pageCount) {
    const int index = FormSettings(FormName).readInteger(ActivePageKey, 0);
    // A stored index outside the pages falls back to 0: with 3 pages, a stored 5 opens the first
    // page.
    return index >= 0 && index < pageCount ? index : 0;
}

void SaveActivePage(int index) {
    // Stored as given; LoadActivePage checks the range when reading it.
    FormSettings(FormName).writeInteger(ActivePageKey, index);
}

} // namespace mobrivex
