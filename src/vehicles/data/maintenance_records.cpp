/*
 * Checks what the perform and repair dialogs typed and writes the resulting log rows, their
 * warranty calendar events and, for a performed maintenance, the schedule item's next due point.
 * CheckLogRecord runs the field checks in dialog order and returns the first problem it finds.
 * Each writer runs inside guardWrite, opens a Transaction and commits it as its last step. Each
 * writer creates or updates the warranty event first, because the log row stores the event's
 * AlarmID and EventID, then writes the row, then adds the service provider.
 * RecordPerformedMaintenance then clears the schedule item's alarm and event links and advances
 * the item unless a later log row of it exists.
 */
#include "vehicles/data/maintenance_records.h"

#include "organizer/data/choice_lists.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/shared_stores.h"
#include "shell/data/todo_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/maintenance_store.h"

#include <algorithm>

namespace mobrivex {

namespace {

// Wraps the input and message in an optional, so each check can return it directly or pass it on
// from a helper.
std::optional<LogRecordProblem> problem(LogRecordInput input, const QString& message) {
    return LogRecordProblem{input, message};
}

// Empty is tested before Invalid, so a blank field gets its own request. A date equal to today
// passes; only later dates are refused.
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
                                            " future date.  Please enter again.")
                           : QStringLiteral("Date when repair was performed cannot be a future"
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
    // A reading of zero counts as not entered. A negative reading skips this branch and gets the
    // "incorrect" text below.
    if (reading == 0)
        return problem(
            LogRecordInput::Odometer,
            QStringLiteral("Please enter mileage at time of repair before saving record."));
    if (reading < 1)
        return problem(LogRecordInput::Odometer, incorrect);
    // A reading equal to the current odometer passes. For example, with currentOdometer 52000, a
    // reading of 52001 is refused and the message names 52000.
    if (reading > currentOdometer)
        return problem(LogRecordInput::Odometer,
                       QStringLiteral("Mileage at time of %1 cannot be larger than the current"
                                      " odometer reading, %2.  Please enter again.")
                           .arg(kind == LogRecordKind::Maintenance ? QStringLiteral("maintenance")
                                                                   : QStringLiteral("repair"))
                           .arg(currentOdometer));
    return std::nullopt;
}

// True for text that is no number and for a valid negative number. An empty field is not below
// zero, so empty warranty fields pass.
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
    // Months and distance must be given together. Both zero means no warranty; 12 months with
    // distance 0 asks for the distance.
    if (months == 0 && distance > 0)
        return problem(LogRecordInput::WarrantyMonths,
                       QStringLiteral("Please enter warranty months before proceeding."));
    if (distance == 0 && months > 0)
        return problem(LogRecordInput::WarrantyDistance,
                       QStringLiteral("Please enter warranty distance before proceeding."));
    return std::nullopt;
}

// Passes the vehicle's current odometer and yearly distance, so the distance limit can be turned
// into a date.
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
    return AddWarrantyEventRows(db, false,
                                WarrantyEventText(entry.description, *end, vehicle.caption), *end,
                                *end, notices);
}

// The row the log dialogs write of what the user typed, with its warranty event.
LogRecord logRowOf(const LogRecordEntry& entry, ReminderLinks links) {
    LogRecord row;
    // The description is stored as typed, while the provider is trimmed the same way as the
    // FindOrAddBusinessRow calls, so the row and the address book lookup use the same text.
    row.RDesc = entry.description;
    row.SProvider = entry.provider.trimmed();
    row.RCost = entry.cost;
    row.DateDone = entry.date.date;
    row.MileDone = entry.odometer.valueOrZero();
    row.WarrMon = entry.warrantyMonths.valueOrZero();
    row.WarrMile = entry.warrantyDistance.valueOrZero();
    // The links come from the caller. They are zero when the warranty has no end.
    row.AlarmID = links.AlarmID;
    row.EventID = links.EventID;
    row.Note = CopyListToMemo(entry.note);
    return row;
}

void appendLogRow(Database& db, int vehicleKey, int rowType, const LogRecordEntry& entry,
                  ReminderLinks links) {
    // Vehicle and row type are set only here. rewriteLogRow leaves them out of the columns it
    // writes.
    LogRecord row = logRowOf(entry, links);
    row.VRecKey = vehicleKey;
    row.MRType = rowType;
    AppendLogRow(db, row);
}

// A rewrite keeps the row's vehicle, kind and to-do.
void rewriteLogRow(Database& db, int mnum, const LogRecordEntry& entry, ReminderLinks links) {
    using L = LogRecord;
    WriteLogRow(db, mnum, logRowOf(entry, links),
                LogColumns(&L::RDesc, &L::SProvider, &L::RCost, &L::DateDone, &L::MileDone,
                           &L::WarrMon, &L::WarrMile, &L::AlarmID, &L::AlarmDaySetting, &L::EventID,
                           &L::Note));
}

// ---- Advancing the schedule ----------------------------------------------------------

// The item is next due one interval after it was performed, with a new to-do.
void advanceSchedule(Database& db, const MaintenanceVehicle& vehicle, ScheduleRecord& item,
                     const LogRecordEntry& entry) {
    const int mileDone = entry.odometer.valueOrZero();
    // The interval in days comes from the item's months and distance together with the vehicle's
    // yearly distance, and is added to the day the work was done.
    const QDate nextDate = addRoundedDays(
        entry.date.date, MaintIntervalDays(vehicle.milesPerYear, item.months, item.distance));
    // Counted from the reading at which the work was done, not from the current odometer. For
    // example, 30000 plus an interval distance of 5000 gives 35000.
    const int nextDistance =
        mileDone + MaintIntervalDistance(vehicle.milesPerYear, item.months, item.distance);
    // The old to-do is marked done, not deleted, before the new one is appended.
    if (item.TodoID > 0)
        SetToDoRowDone(db, item.TodoID, true);
    const int todoId =
        AppendVehicleTodoRow(db, MaintDueTodoText(vehicle.caption, entry.description), nextDate);
    item.nextDistance = nextDistance;
    item.nextDate = nextDate;
    item.lastReading = mileDone;
    item.LastMPerfDate = entry.date.date;
    // The next date is now computed, so it no longer counts as typed by the user.
    item.NMDIsUserEntered = false;
    // A non-positive id from AppendVehicleTodoRow is stored as 0, the value the check above reads
    // as no to-do.
    item.TodoID = std::max(todoId, 0);
    using S = ScheduleRecord;
    // Only the listed columns are written. The item's interval and description stay as they are.
    WriteScheduleRow(db, item,
                     ScheduleColumns(vehicle.miles, &S::nextDistance, &S::nextDate, &S::lastReading,
                                     &S::LastMPerfDate, &S::NMDIsUserEntered, &S::TodoID));
}

void updateSchedule(Database& db, const MaintenanceVehicle& vehicle, int mid,
                    const LogRecordEntry& entry) {
    std::optional<ScheduleRecord> item = ReadScheduleRow(db, vehicle.key, mid, vehicle.miles);
    // An item missing from the schedule leaves only the log row and warranty event written.
    if (!item)
        return;
    // The links are zeroed and written before the date check, so even a back-dated record drops
    // them.
    item->AlarmID = item->EventID = 0;
    WriteScheduleRow(
        db, *item,
        ScheduleColumns(vehicle.miles, &ScheduleRecord::AlarmID, &ScheduleRecord::EventID));
    // A maintenance recorded after the fact leaves the later one in charge;
    // the log row just added counts, so the same day advances again.
    const QDate latest = ReadMaintDone(db, mid, vehicle.key).date;
    // Because the row just appended is read too, latest is never earlier than the entry's date.
    // Only a separate later row makes this return.
    if (latest.isValid() && entry.date.date < latest)
        return;
    advanceSchedule(db, vehicle, *item, entry);
}

// Does the reverse of logRowOf. Stored values go back through DateEntry::of and NumberEntry::of,
// so the dialog checks them as it checks typed values.
LogRecordEntry logRecordEntryOf(const LogRecord& row) {
    LogRecordEntry entry;
    entry.description = row.RDesc;
    entry.date = DateEntry::of(row.DateDone);
    entry.odometer = NumberEntry::of(row.MileDone);
    entry.provider = row.SProvider;
    entry.cost = row.RCost;
    entry.warrantyMonths = NumberEntry::of(row.WarrMon);
    entry.warrantyDistance = NumberEntry::of(row.WarrMile);
    entry.note = row.Note;
    return entry;
}

} // namespace

std::optional<LogRecordProblem> CheckLogRecord(LogRecordKind kind, const LogRecordEntry& entry,
                                               int currentOdometer) {
    // Only repairs need a description; a maintenance takes the item's.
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
    // Compared with a default-constructed Money, so any negative amount is refused.
    if (entry.cost < Money())
        return problem(LogRecordInput::Cost,
                       QStringLiteral("Cost of repair cannot be a negative number.  Please enter"
                                      " again before saving record."));
    return checkWarranty(entry);
}

std::optional<QDate> WarrantyEnd(const QDate& dateDone, int mileDone, int months, int distance,
                                 int currentOdometer, int milesPerYear) {
    // Either limit at zero or below means no end at all.
    if (months <= 0 || distance <= 0)
        return std::nullopt;
    const QDate byMonths = AddMonths(months, dateDone);
    const QDate byDistance =
        EstimateDateForReading(mileDone + distance, currentOdometer, milesPerYear);
    // The earlier of the two wins. For a 12-month, 12000-distance warranty done at 40000, the end
    // is the earlier of twelve months after the day done and the estimated day the odometer
    // reaches 52000.
    return std::min(byMonths, byDistance);
}

QString WarrantyEventText(const QString& description, const QDate& end, const QString& caption) {
    return QStringLiteral("Service: ") + description + QStringLiteral("; Warranty expires ") +
           shortDateText(end) + QStringLiteral("; Car: ") + caption;
}

Result<> RecordPerformedMaintenance(Database& db, const MaintenanceVehicle& vehicle, int mid,
                                    const LogRecordEntry& entry) {
    return guardWrite(db, QStringLiteral("update maintenance record"), [&](Notices& notices) {
        Transaction transaction(db);
        // Done before the log row, which stores the returned links.
        const ReminderLinks links = addWarrantyEventOf(db, notices, vehicle, entry);
        appendLogRow(db, vehicle.key, MaintenanceLogRow, entry, links);
        // Runs after the append, so ReadMaintDone sees the new row.
        updateSchedule(db, vehicle, mid, entry);
        // Runs after the row is written. The provider is added to the address book only when it is
        // not already there.
        FindOrAddBusinessRow(db, entry.provider.trimmed());
        transaction.commit();
    });
}

Result<std::optional<LogRecordEntry>> ReadRepairRecord(Database& db, int mnum) {
    return guardDatabase(db, QStringLiteral("read repair record"), [&] {
        const std::optional<LogRecord> row = ReadLogRow(db, mnum);
        return row ? std::optional<LogRecordEntry>(logRecordEntryOf(*row)) : std::nullopt;
    });
}

Result<> AddRepairRecord(Database& db, const MaintenanceVehicle& vehicle,
                         const LogRecordEntry& entry) {
    return guardWrite(db, QStringLiteral("add repair record"), [&](Notices& notices) {
        Transaction transaction(db);
        // A repair touches no schedule item; the warranty event is created inside the call before
        // the row is built.
        appendLogRow(db, vehicle.key, RepairLogRow, entry,
                     addWarrantyEventOf(db, notices, vehicle, entry));
        FindOrAddBusinessRow(db, entry.provider.trimmed());
        transaction.commit();
    });
}

Result<> UpdateRepairRecord(Database& db, const MaintenanceVehicle& vehicle, int mnum,
                            const LogRecordEntry& entry) {
    return guardWrite(db, QStringLiteral("update repair record"), [&](Notices& notices) {
        Transaction transaction(db);
        const std::optional<LogRecord> row = ReadLogRow(db, mnum);
        // Returns before any write and without commit, so nothing changes.
        if (!row)
            return;
        // The row's current links are passed to SaveWarrantyEventRows, and the links it returns
        // are what the rewritten row stores.
        ReminderLinks links{row->AlarmID, row->EventID};
        if (const std::optional<QDate> end = warrantyEndOf(vehicle, entry)) {
            links = SaveWarrantyEventRows(
                db, links, false, WarrantyEventText(entry.description, *end, vehicle.caption), *end,
                *end, notices);
        } else {
            // Without an end, the old event rows are deleted and the row's links are set to zero.
            if (links.EventID > 0)
                DeleteEventRows(db, links.EventID);
            links = {};
        }
        rewriteLogRow(db, mnum, entry, links);
        FindOrAddBusinessRow(db, entry.provider.trimmed());
        transaction.commit();
    });
}

} // namespace mobrivex
