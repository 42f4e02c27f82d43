#include "vehicles/data/maintenance_records.h"

#include "organizer/data/choice_lists.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/write_steps.h"

#include <algorithm>

namespace mobrivex {

namespace {

constexpr int MaintenanceRow = 1;
constexpr int RepairRow = 0;

std::optional<LogRecordProblem> problem(LogRecordInput input, const QString& message) {
    return LogRecordProblem{input, message};
}

std::optional<LogRecordProblem> checkDate(LogRecordKind kind, const DateEntry& date) {
    if (date.state == EntryState::Empty)
        return problem(LogRecordInput::Date,
                       QStringLiteral("Please enter date of repair before saving record."));
    if (date.state == EntryState::Invalid || !IsValidDate(date.date))
        return problem(LogRecordInput::Date, DateEntryErrorText());
    if (date.date > Clock::today())
        return problem(LogRecordInput::Date,
                       kind == LogRecordKind::Maintenance
                           ? QStringLiteral("Date when maintenance was performed cannot be a"
                                            " furture date.  Please enter again.")
                           : QStringLiteral("Date when repair was performed cannot be a furture"
                                            " date.  Please enter again."));
    return std::nullopt;
}

std::optional<LogRecordProblem> checkOdometer(LogRecordKind kind, const NumberEntry& odometer,
                                              int currentOdometer) {
    const QString incorrect =
        QStringLiteral("Mileage is incorrect.  Please correct it before saving record.");
    // The repair dialog tells a text that is no number apart from no number.
    if (kind == LogRecordKind::Repair && odometer.state == EntryState::Invalid)
        return problem(LogRecordInput::Odometer, incorrect);
    const int reading = odometer.valueOrZero();
    if (reading == 0)
        return problem(
            LogRecordInput::Odometer,
            QStringLiteral("Please enter mileage at time of repair before saving record."));
    if (reading < 1)
        return problem(LogRecordInput::Odometer, incorrect);
    if (reading > currentOdometer)
        return problem(LogRecordInput::Odometer,
                       QStringLiteral("Mileage at time of %1 cannot be larger than the current"
                                      " odometer reading, %2.  Please enter again.")
                           .arg(kind == LogRecordKind::Maintenance ? QStringLiteral("maintenance")
                                                                   : QStringLiteral("repair"))
                           .arg(currentOdometer));
    return std::nullopt;
}

bool typedBelowZero(const NumberEntry& entry) {
    return entry.state == EntryState::Invalid ||
           (entry.state == EntryState::Valid && entry.value < 0);
}

std::optional<LogRecordProblem> checkWarranty(const LogRecordEntry& entry) {
    if (typedBelowZero(entry.warrantyMonths))
        return problem(LogRecordInput::WarrantyMonths,
                       QStringLiteral("Warranty months field is not valid.  Please correct it"
                                      " before saving record."));
    if (typedBelowZero(entry.warrantyDistance))
        return problem(LogRecordInput::WarrantyDistance,
                       QStringLiteral("Warranty distance field is not valid.  Please correct it"
                                      " before saving record."));
    const int months = entry.warrantyMonths.valueOrZero();
    const int distance = entry.warrantyDistance.valueOrZero();
    if (months == 0 && distance > 0)
        return problem(LogRecordInput::WarrantyMonths,
                       QStringLiteral("Please enter warranty months before proceeding."));
    if (distance == 0 && months > 0)
        return problem(LogRecordInput::WarrantyDistance,
                       QStringLiteral("Please enter warranty distance before proceeding."));
    return std::nullopt;
}

std::optional<QDate> warrantyEndOf(const MaintenanceVehicle& vehicle, const LogRecordEntry& entry) {
    return WarrantyEnd(entry.date.date, entry.odometer.valueOrZero(),
                       entry.warrantyMonths.valueOrZero(), entry.warrantyDistance.valueOrZero(),
                       vehicle.odometer, vehicle.milesPerYear);
}

// A new warranty event without alarm (the log dialogs set none); no links
// when the warranty has no end.
ReminderLinks addWarrantyEventOf(Database& db, Notices& notices, const MaintenanceVehicle& vehicle,
                                 const LogRecordEntry& entry) {
    const std::optional<QDate> end = warrantyEndOf(vehicle, entry);
    if (!end)
        return {};
    return stepOf(AddWarrantyEvent(db, false,
                                   WarrantyEventText(entry.description, *end, vehicle.caption),
                                   *end, *end),
                  notices);
}

// The columns the log dialogs write, bound for an INSERT or an UPDATE.
const QString LogColumns =
    QStringLiteral("RDesc, SProvider, RCost, DateDone, MileDone, WarrMon, WarrMile, AlarmID,"
                   " AlarmDaySetting, EventID, Note");

void bindLogRow(Query& query, const LogRecordEntry& entry, ReminderLinks links) {
    query.setString(QStringLiteral("RDesc"), entry.description);
    query.setString(QStringLiteral("SProvider"), entry.provider.trimmed());
    query.setMoney(QStringLiteral("RCost"), entry.cost);
    query.setDate(QStringLiteral("DateDone"), entry.date.date);
    query.setInteger(QStringLiteral("MileDone"), entry.odometer.valueOrZero());
    query.setInteger(QStringLiteral("WarrMon"), entry.warrantyMonths.valueOrZero());
    query.setInteger(QStringLiteral("WarrMile"), entry.warrantyDistance.valueOrZero());
    query.setInteger(QStringLiteral("AlarmID"), links.AlarmID);
    query.setInteger(QStringLiteral("AlarmDaySetting"), 0);
    query.setInteger(QStringLiteral("EventID"), links.EventID);
    query.setString(QStringLiteral("Note"), linesToMemo(CopyListToMemo(entry.note)));
}

void appendLogRow(Database& db, int vehicleKey, int rowType, const LogRecordEntry& entry,
                  ReminderLinks links) {
    QString params = LogColumns;
    params.replace(QStringLiteral(", "), QStringLiteral(", :"));
    Query insert(db, QStringLiteral("INSERT INTO vehmhist (VRecKey, TodoID, MRType, %1)"
                                    " VALUES (:VRecKey, 0, :MRType, :%2)")
                         .arg(LogColumns, params));
    insert.setInteger(QStringLiteral("VRecKey"), vehicleKey);
    insert.setInteger(QStringLiteral("MRType"), rowType);
    bindLogRow(insert, entry, links);
    insert.execute();
}

void rewriteLogRow(Database& db, int mnum, const LogRecordEntry& entry, ReminderLinks links) {
    QStringList assignments;
    for (const QString& column : LogColumns.split(QStringLiteral(", ")))
        assignments << column + QStringLiteral(" = :") + column;
    Query update(db, QStringLiteral("UPDATE vehmhist SET %1 WHERE MNum = :MNum")
                         .arg(assignments.join(QStringLiteral(", "))));
    update.setInteger(QStringLiteral("MNum"), mnum);
    bindLogRow(update, entry, links);
    update.execute();
}

// ---- Advancing the schedule ----------------------------------------------------------

struct ScheduleItem {
    int distance = 0;
    int months = 0;
    int todoId = 0;
};

std::optional<ScheduleItem> readScheduleItem(Database& db, int vehicleKey, int mid) {
    const MaintUnitColumns c = maintUnitColumns();
    Query row(db, QStringLiteral("SELECT %1 AS Distance, %2 AS Months, TodoID FROM vehmsch"
                                 " WHERE VRecKey = :VRecKey AND MID = :MID")
                      .arg(c.distance, c.months));
    row.setInteger(QStringLiteral("VRecKey"), vehicleKey);
    row.setInteger(QStringLiteral("MID"), mid);
    row.open();
    if (row.eof())
        return std::nullopt;
    return ScheduleItem{row.field(QStringLiteral("Distance")).asInt(),
                        row.field(QStringLiteral("Months")).asInt(),
                        row.field(QStringLiteral("TodoID")).asInt()};
}

void clearScheduleReminderLinks(Database& db, int vehicleKey, int mid) {
    Query update(db, QStringLiteral("UPDATE vehmsch SET AlarmID = 0, EventID = 0"
                                    " WHERE VRecKey = :VRecKey AND MID = :MID"));
    update.setInteger(QStringLiteral("VRecKey"), vehicleKey);
    update.setInteger(QStringLiteral("MID"), mid);
    update.execute();
}

// The item is next due one interval after it was performed, with a new to-do.
void advanceSchedule(Database& db, Notices& notices, const MaintenanceVehicle& vehicle, int mid,
                     const ScheduleItem& item, const LogRecordEntry& entry) {
    const int mileDone = entry.odometer.valueOrZero();
    const QDate nextDate = addRoundedDays(
        entry.date.date, MaintIntervalDays(vehicle.milesPerYear, item.months, item.distance));
    const int nextDistance =
        mileDone + MaintIntervalDistance(vehicle.milesPerYear, item.months, item.distance);
    if (item.todoId > 0)
        stepOf(SetTodoItemDone(db, item.todoId, true), notices);
    const int todoId = stepOf(
        AddTodoItem(db, MaintDueTodoText(vehicle.caption, entry.description), nextDate), notices);

    const MaintUnitColumns c = maintUnitColumns();
    Query update(db, QStringLiteral("UPDATE vehmsch SET %1 = :NextDistance, %2 = :NextDate,"
                                    " %3 = :MileDone, LastMPerfDate = :DateDone,"
                                    " NMDIsUserEntered = 0, TodoID = :TodoID"
                                    " WHERE VRecKey = :VRecKey AND MID = :MID")
                         .arg(c.nextDistance, c.nextDate, c.lastPerformed));
    update.setInteger(QStringLiteral("NextDistance"), nextDistance);
    update.setDate(QStringLiteral("NextDate"), nextDate);
    update.setInteger(QStringLiteral("MileDone"), mileDone);
    update.setDate(QStringLiteral("DateDone"), entry.date.date);
    update.setInteger(QStringLiteral("TodoID"), std::max(todoId, 0));
    update.setInteger(QStringLiteral("VRecKey"), vehicle.key);
    update.setInteger(QStringLiteral("MID"), mid);
    update.execute();
}

void updateSchedule(Database& db, Notices& notices, const MaintenanceVehicle& vehicle, int mid,
                    const LogRecordEntry& entry) {
    const std::optional<ScheduleItem> item = readScheduleItem(db, vehicle.key, mid);
    if (!item)
        return;
    clearScheduleReminderLinks(db, vehicle.key, mid);
    // A maintenance recorded after the fact leaves the later one in charge;
    // the log row just added counts, so the same day advances again.
    const QDate latest = stepOf(LatestMaintDate(db, mid, vehicle.key), notices);
    if (latest.isValid() && entry.date.date < latest)
        return;
    advanceSchedule(db, notices, vehicle, mid, *item, entry);
}

LogRecordEntry logRecordOf(Query& row) {
    LogRecordEntry entry;
    entry.description = row.field(QStringLiteral("RDesc")).asString();
    entry.date = DateEntry::of(row.field(QStringLiteral("DateDone")).asDate());
    entry.odometer = NumberEntry::of(row.field(QStringLiteral("MileDone")).asInt());
    entry.provider = row.field(QStringLiteral("SProvider")).asString();
    entry.cost = row.field(QStringLiteral("RCost")).asMoney();
    entry.warrantyMonths = NumberEntry::of(row.field(QStringLiteral("WarrMon")).asInt());
    entry.warrantyDistance = NumberEntry::of(row.field(QStringLiteral("WarrMile")).asInt());
    entry.note = row.field(QStringLiteral("Note")).asLines();
    return entry;
}

} // namespace

std::optional<LogRecordProblem> CheckLogRecord(LogRecordKind kind, const LogRecordEntry& entry,
                                               int currentOdometer) {
    if (kind == LogRecordKind::Repair && entry.description.trimmed().isEmpty())
        return problem(LogRecordInput::Description,
                       QStringLiteral("Please enter repair description before saving record."));
    if (auto found = checkDate(kind, entry.date))
        return found;
    if (auto found = checkOdometer(kind, entry.odometer, currentOdometer))
        return found;
    if (entry.provider.trimmed().isEmpty())
        return problem(LogRecordInput::Provider,
                       QStringLiteral("Please enter service provider before saving record."));
    if (entry.cost < Money())
        return problem(LogRecordInput::Cost,
                       QStringLiteral("Cost of repair cannot be a negative number.  Please enter"
                                      " again before saving record."));
    return checkWarranty(entry);
}

std::optional<QDate> WarrantyEnd(const QDate& dateDone, int mileDone, int months, int distance,
                                 int currentOdometer, int milesPerYear) {
    if (months <= 0 || distance <= 0)
        return std::nullopt;
    const QDate byMonths = AddMonths(months, dateDone);
    const QDate byDistance =
        EstimateDateForReading(mileDone + distance, currentOdometer, milesPerYear);
    return std::min(byMonths, byDistance);
}

QString WarrantyEventText(const QString& description, const QDate& end, const QString& caption) {
    return QStringLiteral("Service: ") + description + QStringLiteral("; Warranty expires ") +
           ShortDateText(end) + QStringLiteral("; Car: ") + caption;
}

Result<> RecordPerformedMaintenance(Database& db, const MaintenanceVehicle& vehicle, int mid,
                                    const LogRecordEntry& entry) {
    return writeSteps(db, QStringLiteral("update maintenance record"), [&](Notices& notices) {
        Transaction transaction(db);
        const ReminderLinks links = addWarrantyEventOf(db, notices, vehicle, entry);
        appendLogRow(db, vehicle.key, MaintenanceRow, entry, links);
        updateSchedule(db, notices, vehicle, mid, entry);
        stepOf(FindOrAddBusiness(db, entry.provider.trimmed()), notices);
        transaction.commit();
    });
}

Result<std::optional<LogRecordEntry>> ReadRepairRecord(Database& db, int mnum) {
    return guardDatabase(db, QStringLiteral("read repair record"), [&] {
        Query row(db, QStringLiteral("SELECT * FROM vehmhist WHERE MNum = :MNum"));
        row.setInteger(QStringLiteral("MNum"), mnum);
        row.open();
        return row.eof() ? std::nullopt : std::optional<LogRecordEntry>(logRecordOf(row));
    });
}

Result<> AddRepairRecord(Database& db, const MaintenanceVehicle& vehicle,
                         const LogRecordEntry& entry) {
    return writeSteps(db, QStringLiteral("add repair record"), [&](Notices& notices) {
        Transaction transaction(db);
        appendLogRow(db, vehicle.key, RepairRow, entry,
                     addWarrantyEventOf(db, notices, vehicle, entry));
        stepOf(FindOrAddBusiness(db, entry.provider.trimmed()), notices);
        transaction.commit();
    });
}

Result<> UpdateRepairRecord(Database& db, const MaintenanceVehicle& vehicle, int mnum,
                            const LogRecordEntry& entry) {
    return writeSteps(db, QStringLiteral("update repair record"), [&](Notices& notices) {
        Transaction transaction(db);
        Query row(db, QStringLiteral("SELECT AlarmID, EventID FROM vehmhist WHERE MNum = :MNum"));
        row.setInteger(QStringLiteral("MNum"), mnum);
        row.open();
        if (row.eof())
            return;
        ReminderLinks links{row.field(QStringLiteral("AlarmID")).asInt(),
                            row.field(QStringLiteral("EventID")).asInt()};
        if (const std::optional<QDate> end = warrantyEndOf(vehicle, entry)) {
            links =
                stepOf(SaveWarrantyEvent(
                           db, links, false,
                           WarrantyEventText(entry.description, *end, vehicle.caption), *end, *end),
                       notices);
        } else {
            if (links.EventID > 0)
                stepOf(RemoveEvent(db, links.EventID), notices);
            links = {};
        }
        rewriteLogRow(db, mnum, entry, links);
        stepOf(FindOrAddBusiness(db, entry.provider.trimmed()), notices);
        transaction.commit();
    });
}

} // namespace mobrivex
