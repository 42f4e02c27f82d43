/*
 * Keeps a vehicle's reminders in step with its records: it recomputes when each maintenance item
 * falls due from the last service and the current reading, rewrites the linked to-dos, and writes
 * the calendar events for registration renewals and warranty ends. Most public routines wrap their
 * work in guardWrite or guardDatabase, which hand a database error back as the Result's failure.
 * The routines under "Inside a write" do the same work for a caller that already holds a
 * transaction and guard. Walks over rows run inside one transaction, while a to-do that cannot be
 * rewritten becomes a notice and the walk goes on. Event writers give back the alarm and event ids
 * the stored event holds, and callers write them to their rows only when they differ.
 */
#include "vehicles/data/maintenance_reminders.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/rounding.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/event_recurrence.h"
#include "shell/data/todo_store.h"
#include "shell/data/vehicle_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_store.h"
#include "vehicles/data/maintenance_vehicle.h"

#include <algorithm>

namespace mobrivex {

namespace {

// Shared by UpdateTodoItem, SetTodoItemDone and the notice of a walk's failed to-do rewrite, so
// all three report the same action text.
const QString UpdateTaskAction = QStringLiteral("update task into Tickler");
// Stored as the event's RecurringType; with it, RecurringData1 carries the month count and
// RecurringData2 the day of the month.
constexpr int EveryNMonthsOnDay = 3; // the recurrence of a registration renewal
// Written as the DurationUntil of every registration event that registrationEvent builds.
const QDate RegistrationUntil(3000, 12, 31);

// A walk over rows, all or nothing: a failure ends the walk and undoes what
// it wrote, so the tables are left either as they were or with every row
// done; it is the walk's failure, after the notices met on the way.
template <typename Walk> Result<> runRowWalk(Database& db, const QString& action, Walk walk) {
    // commit is reached only when walk returns normally; a throw skips it and goes on to the
    // guard, which reports it after the walk's notices.
    return guardWrite(db, action, [&](Notices& notices) {
        Transaction all(db);
        walk(notices);
        all.commit();
    });
}

// Rewrites the to-dos of a walk over rows.
class TodoRewriter {
public:
    // Missing means RewriteToDoRow found no such to-do; Failed means it raised a database error,
    // which is already a notice.
    enum class Outcome { Rewritten, Missing, Failed };

    explicit TodoRewriter(Database& db) : db_(db) {}

    // In a walk: a failure is a notice of the walk, which goes on.
    Outcome rewriteInWalk(int todoId, const QString& text, const QDate& due, Notices& notices) {
        try {
            // RewriteToDoRow's false, a to-do that is gone, is kept apart from a failure so
            // refreshRows can unlink only gone to-dos.
            return RewriteToDoRow(db_, todoId, text, due) ? Outcome::Rewritten : Outcome::Missing;
        } catch (const EDatabaseError& error) {
            // The notice has the same text a guarded UpdateTodoItem failure would have, since both
            // use UpdateTaskAction.
            notices.append(Notice::error(databaseFailure(db_, UpdateTaskAction, error)));
            return Outcome::Failed;
        }
    }

private:
    Database& db_;
};

// ---- Next due values ----------------------------------------------------------

struct MaintHistory {
    int lastReading = 0; // 0: not recorded
    QDate lastDate;      // not a date: not recorded
    int distance = 0;    // the row's intervals
    int months = 0;
};

// The next due reading and date of one schedule row, as nextMaintDue gives them to be written into
// nextDistance and nextDate.
struct MaintDue {
    int distance = 0;
    QDate date;
};

// Where the item was last done: what is recorded, the rest estimated from
// the current reading. An item with no history is taken as done at the last
// whole interval below the current reading, never later than today.
void completeHistory(MaintHistory& h, int milesPerYear, int currentReading) {
    // Exactly one of four cases applies: both missing, date only missing, reading only missing, or
    // both recorded (nothing changes).
    const bool noDate = !IsValidDate(h.lastDate);
    if (h.lastReading == 0 && noDate) {
        // Integer division rounds down to a whole interval: a distance of 5000 and a reading of
        // 23400 give 23400 / 5000 * 5000 = 20000. A distance of 0 gives 0.
        h.lastReading = h.distance > 0 ? currentReading / h.distance * h.distance : 0;
        // Clamped to today, so an estimated last service never lands in the future.
        h.lastDate = std::min(EstimateDateForReading(h.lastReading, currentReading, milesPerYear),
                              Clock::today());
    } else if (noDate) {
        // A recorded reading with no date gets a date estimated from the reading, not clamped to
        // today.
        h.lastDate = EstimateDateForReading(h.lastReading, currentReading, milesPerYear);
    } else if (h.lastReading == 0) {
        // A recorded date with no reading gets the reading estimated for that date.
        h.lastReading = EstimateReadingAtDate(currentReading, milesPerYear, h.lastDate);
    }
}

// h is taken by value, so completing it leaves the caller's row alone. The raw due reading and
// date are the completed last values plus the interval that MaintIntervalDistance and
// MaintIntervalDays give for the row's distance and months; the final values are chosen by
// DueDistanceByDate and DueDateByDistance, each of which takes both.
MaintDue nextMaintDue(MaintHistory h, int milesPerYear, int currentReading) {
    completeHistory(h, milesPerYear, currentReading);
    const int dueDistance =
        h.lastReading + MaintIntervalDistance(milesPerYear, h.months, h.distance);
    const QDate dueDate =
        addRoundedDays(h.lastDate, MaintIntervalDays(milesPerYear, h.months, h.distance));
    return {DueDistanceByDate(dueDistance, milesPerYear, currentReading, dueDate),
            DueDateByDistance(dueDistance, milesPerYear, currentReading, dueDate)};
}

// The vehicle's schedule rows with their item descriptions, those whose
// item is gone too.
QList<ScheduleItem> scheduleRows(Database& db, int vehicleKey, bool miles, bool withTodo) {
    ScheduleItemSelection selection;
    // Rows whose template item is gone are still returned, so they are still recomputed and
    // refreshed.
    selection.withoutItem = true;
    selection.withTodo = withTodo;
    return ReadScheduleItems(db, vehicleKey, miles, selection);
}

// The vehicle as the walks read it; a vehicle that cannot be read has no
// caption, reading and distance.
MaintenanceVehicle walkedVehicle(Database& db, int vehicleKey, bool miles) {
    // A failed read (valueOr) and a missing vehicle (value_or) both fall back to the same empty
    // vehicle, so the walk still runs with an empty caption.
    return FindMaintenanceVehicle(db, vehicleKey, miles)
        .valueOr(std::nullopt)
        .value_or(MaintenanceVehicle{vehicleKey, QString(), 0, 0, miles});
}

void recomputeRows(Database& db, int milesPerYear, int currentReading, int vehicleKey, bool miles,
                   Notices& notices) {
    const QString caption = walkedVehicle(db, vehicleKey, miles).caption;
    using S = ScheduleRecord;
    const auto written =
        ScheduleColumns(miles, &S::nextDistance, &S::nextDate, &S::NMDIsUserEntered, &S::TodoID);
    TodoRewriter todos(db);
    for (ScheduleItem& item : scheduleRows(db, vehicleKey, miles, false)) {
        ScheduleRecord& row = item.row;
        // A row whose next due values the user set by hand is skipped whole: its to-do is not
        // rewritten either.
        if (row.NMDIsUserEntered)
            continue;
        const MaintDue due =
            nextMaintDue({row.lastReading, row.LastMPerfDate, row.distance, row.months},
                         milesPerYear, currentReading);
        // Opened for each row; it commits only after the row is written, so a throw from
        // WriteScheduleRow skips that commit.
        Transaction rowWrite(db);
        // A to-do that cannot be rewritten keeps its link as it was.
        if (row.TodoID > 0)
            todos.rewriteInWalk(row.TodoID, MaintDueTodoText(caption, item.description), due.date,
                                notices);
        // The row is rewritten whatever the to-do's outcome was.
        row.nextDistance = due.distance;
        row.nextDate = due.date;
        WriteScheduleRow(db, row, written);
        rowWrite.commit();
    }
}

void refreshRows(Database& db, const MaintenanceVehicle& vehicle, Notices& notices) {
    TodoRewriter todos(db);
    for (ScheduleItem& item : scheduleRows(db, vehicle.key, vehicle.miles, true)) {
        ScheduleRecord& row = item.row;
        const TodoRewriter::Outcome outcome = todos.rewriteInWalk(
            row.TodoID, MaintDueTodoText(vehicle.caption, item.description), row.nextDate, notices);
        // Only a to-do that is gone unlinks its row; a failed write keeps the link.
        if (outcome != TodoRewriter::Outcome::Missing)
            continue;
        row.TodoID = 0;
        WriteScheduleRow(db, row, ScheduleColumns(vehicle.miles, &ScheduleRecord::TodoID));
    }
}

// ---- Events -------------------------------------------------------------------------

CalEvent registrationEvent(int renewalMonths, int alarmId, const QString& caption, int leadDays,
                           const QDate& expiry) {
    // An expiry already passed moves the event's start one year past it; the description still
    // names the expiry's own month and day.
    const QDate eventDate = Clock::today() > expiry ? AddYears(1, expiry) : expiry;
    CalEvent e;
    e.Description = QStringLiteral("Registration for ") + caption + QStringLiteral(" expires ") +
                    DateToMonthDayText(expiry) + QStringLiteral(".");
    // A timed event that starts and ends at the start of the day.
    e.WhenAllDaySet = false;
    e.WhenStart = eventDate.startOfDay();
    e.WhenEnd = e.WhenStart;
    // A leadDays of 0 or less gives no alarm, with quantity and unit both 0.
    e.AlarmSet = leadDays > 0;
    e.AlarmQuantity = e.AlarmSet ? leadDays : 0;
    e.AlarmUnit = e.AlarmSet ? AlarmDays : 0;
    e.RecurringType = EveryNMonthsOnDay;
    // The event recurs every renewalMonths months on the expiry's day of the month, from its start
    // until RegistrationUntil.
    e.RecurringData1 = renewalMonths;
    e.RecurringData2 = expiry.day();
    e.RecurringData3 = 0;
    e.DurationStart = e.WhenStart;
    e.DurationUntilSet = true;
    e.DurationUntil = RegistrationUntil.startOfDay();
    // The passed alarm id is kept on the event so that a rewrite refers to the same alarm record.
    e.AlarmID = alarmId;
    return e;
}

// A one-off event: no recurrence fields are set.
CalEvent warrantyEvent(bool alarmWanted, const QString& text, const QDate& eventDate,
                       const QDate& alarmDate, int alarmId) {
    CalEvent e;
    e.Description = text;
    e.WhenAllDaySet = false;
    e.WhenStart = eventDate.startOfDay();
    e.WhenEnd = e.WhenStart;
    e.AlarmSet = alarmWanted;
    // Whole days between the alarm and the event, rounded: an alarm 30 days before the event gives
    // 30.
    e.AlarmQuantity = alarmWanted ? roundToInt(DaysBetween(alarmDate, eventDate)) : 0;
    e.AlarmUnit = alarmWanted ? AlarmDays : 0;
    e.AlarmID = alarmId;
    return e;
}

// The alarm id the stored event holds; 0 when it cannot be read.
int storedAlarmOf(Database& db, int eventId) {
    const Result<std::optional<CalEvent>> stored = GetEvent(db, eventId);
    // A failed read and an event that is gone both give 0.
    return stored.ok() && stored.value() ? stored.value()->AlarmID : 0;
}

// The day the warranty ends: by its months or by its distance, whichever comes first.
QDate warrantyEnd(const LogRecord& row, int milesPerYear, int currentReading) {
    const QDate byMonths = AddMonths(row.WarrMon, row.DateDone);
    const QDate byDistance =
        EstimateDateForReading(row.MileDone + row.WarrMile, currentReading, milesPerYear);
    // If the months end is not a date, only the distance end is left; otherwise the earlier of the
    // two ends is used.
    return !byMonths.isValid() || byDistance < byMonths ? byDistance : byMonths;
}

void renewWarrantyRows(Database& db, int vehicleKey, Notices& notices) {
    // The log has no columns of either unit of its own.
    const MaintenanceVehicle vehicle = walkedVehicle(db, vehicleKey, true);
    // Each log row comes with its key mnum, which WriteLogRow needs to write it back.
    for (auto& [mnum, row] : ReadLogRowsWithEvents(db, vehicleKey)) {
        const QDate end = warrantyEnd(row, vehicle.milesPerYear, vehicle.odometer);
        const QString text = QStringLiteral("Service: ") + row.RDesc +
                             QStringLiteral("; Warranty expires ") + shortDateText(end) +
                             QStringLiteral("; Car: ") + vehicle.caption;
        // The alarm falls AlarmDaySetting days before the warranty end.
        const QDate alarmDate = AddDays(-row.AlarmDaySetting, end);
        const ReminderLinks held{row.AlarmID, row.EventID};
        // An alarm is set only when the row asks for a lead time, already holds an alarm id and
        // the alarm date is still ahead. A row with AlarmID 0 gets its event without an alarm.
        const bool alarmWanted =
            row.AlarmDaySetting > 0 && held.AlarmID > 0 && alarmDate > Clock::today();
        // Opened for each row, so one row's event and link write commit together.
        Transaction rowWrite(db);
        // An event that cannot be written leaves the row as it is.
        const Result<ReminderLinks> saved =
            SaveWarrantyEvent(db, held, alarmWanted, text, end, alarmDate);
        // A failed save is passed over: the row is not written, rowWrite is not committed and the
        // walk moves on.
        if (!saved)
            continue;
        notices += saved.notices();
        // The log row is written only when the stored event's ids differ from those the row held.
        if (saved.value() != held) {
            row.AlarmID = saved.value().AlarmID;
            row.EventID = saved.value().EventID;
            WriteLogRow(db, mnum, row, LogColumns(&LogRecord::AlarmID, &LogRecord::EventID));
        }
        rowWrite.commit();
    }
}

} // namespace

// ---- Maintenance due ------------------------------------------------------------------

Result<> RecomputeMaintenanceDue(Database& db, int milesPerYear, int currentReading, int vehicleKey,
                                 bool miles) {
    // RecomputeMaintenanceRows opens its own transaction, so this only adds the guard and its
    // action text.
    return guardWrite(db, QStringLiteral("update maintenance schedule"), [&](Notices& notices) {
        RecomputeMaintenanceRows(db, milesPerYear, currentReading, vehicleKey, miles, notices);
    });
}

// Reads the vehicle before the walk, because the walk needs its caption and unit to rewrite the
// to-dos.
Result<> RefreshMaintTodos(Database& db, int vehicleKey, bool miles) {
    // A vehicle that cannot be read is a failure, not a vehicle that is gone.
    const Result<std::optional<MaintenanceVehicle>> vehicle =
        FindMaintenanceVehicle(db, vehicleKey, miles);
    // A failed read is returned as it is, before any write.
    if (!vehicle)
        return vehicle.failure();
    // A vehicle that is gone is a success with nothing written.
    if (!vehicle.value())
        return {};
    return runRowWalk(db, QStringLiteral("update auto maintenance tasks in Tickler"),
                      [&](Notices& notices) { refreshRows(db, *vehicle.value(), notices); });
}

// The same text is used when a to-do is first made and each time it is rewritten, so the rewrite
// keeps the text in step with the vehicle's caption.
QString MaintDueTodoText(const QString& caption, const QString& description) {
    return QStringLiteral("Maint. due for ") + caption + QStringLiteral(": ") + description;
}

// ---- Vehicle to-dos -----------------------------------------------------------------------

Result<int> AddTodoItem(Database& db, const QString& text, const QDate& due) {
    // Gives the key of the new row that AppendVehicleTodoRow writes.
    return guardDatabase(db, QStringLiteral("enter task into Tickler"),
                         [&] { return AppendVehicleTodoRow(db, text, due); });
}

Result<bool> UpdateTodoItem(Database& db, int todoId, const QString& text, const QDate& due) {
    // Passes on RewriteToDoRow's false for a to-do that is gone.
    return guardDatabase(db, UpdateTaskAction,
                         [&] { return RewriteToDoRow(db, todoId, text, due); });
}

Result<> SetTodoItemDone(Database& db, int todoId, bool done) {
    return guardDatabase(db, UpdateTaskAction, [&] { SetToDoRowDone(db, todoId, done); });
}

Result<> DeleteTodoItem(Database& db, int todoId) {
    return guardDatabase(db, QStringLiteral("delete task from Tickler"),
                         [&] { DeleteToDoRow(db, todoId); });
}

// ---- Registration reminder ------------------------------------------------------------

Result<std::optional<ReminderLinks>> SetRegistrationReminder(Database& db, ReminderLinks links,
                                                             int renewalMonths,
                                                             const QString& caption, int leadDays,
                                                             const QDate& expiry) {
    // WriteRegistrationReminderRows decides whether anything is written; this only adds the guard.
    return guardWrite(db, EventWriteAction, [&](Notices& notices) {
        return WriteRegistrationReminderRows(db, links, renewalMonths, caption, leadDays, expiry,
                                             notices);
    });
}

Result<> UpdateRegistrationReminder(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("update automobile registration info"), [&] {
        Transaction transaction(db);
        const std::optional<VehicleRow> vehicle = ReadVehicleRow(db, vehicleKey);
        Result<> renewal;
        // No vehicle row, or no event linked to it, is a success with nothing written.
        if (!vehicle || vehicle->registrationEvent.EventID <= 0)
            return renewal;
        const ReminderLinks stored{vehicle->registrationEvent.AlarmID,
                                   vehicle->registrationEvent.EventID};
        const RegistrationExpiry& expiry = vehicle->registration;
        // The renewal period in months is the frequency times its unit: a frequency of 2 with a
        // unit of 12 gives a 24-month recurrence. The lead days come from the stored alarm, 0 when
        // it cannot be read.
        const Result<std::optional<ReminderLinks>> written =
            SetRegistrationReminder(db, stored, expiry.LiRenewalFreq * expiry.LiRenewalFreqUnit,
                                    VehicleCaptionText(vehicle->identification),
                                    AlarmLeadDays(db, stored.AlarmID).valueOr(0), expiry.LiExpDate);
        // An event that could not be written leaves the links as they were.
        const ReminderLinks links = written.valueOr(std::nullopt).value_or(stored);
        if (links != stored)
            EditVehicleRow(db, vehicleKey, [&](VehicleRow& row) {
                // Negative ids are stored as 0, so the row never keeps a negative link.
                row.registrationEvent = {std::max(links.AlarmID, 0), std::max(links.EventID, 0)};
            });
        transaction.commit();
        // The write's notices are added after the commit, so they reach the caller only when the
        // links are stored.
        renewal.addNotices(written.notices());
        return renewal;
    });
}

Result<int> AlarmLeadDays(Database& db, int alarmId) {
    // Not guarded: a failed FindAlarm passes through transform as the failure.
    return FindAlarm(db, alarmId).transform([](const std::optional<AlarmRecord>& alarm) {
        // No alarm, or an alarm on or after its event's date, gives 0.
        if (!alarm || !(alarm->EventDate > alarm->AlarmDate))
            return 0;
        // Rounded days between the two dates: an alarm 7 days before its event gives 7.
        return roundToInt(DaysBetween(alarm->AlarmDate, alarm->EventDate));
    });
}

// ---- Warranty reminders -----------------------------------------------------------------

Result<ReminderLinks> AddWarrantyEvent(Database& db, bool alarmWanted, const QString& text,
                                       const QDate& eventDate, const QDate& alarmDate) {
    return guardWrite(db, EventWriteAction, [&](Notices& notices) {
        return AddWarrantyEventRows(db, alarmWanted, text, eventDate, alarmDate, notices);
    });
}

Result<ReminderLinks> SaveWarrantyEvent(Database& db, ReminderLinks links, bool alarmWanted,
                                        const QString& text, const QDate& eventDate,
                                        const QDate& alarmDate) {
    return guardWrite(db, EventWriteAction, [&](Notices& notices) {
        return SaveWarrantyEventRows(db, links, alarmWanted, text, eventDate, alarmDate, notices);
    });
}

Result<ReminderLinks> ReadLogReminderLinks(Database& db, int mnum) {
    // A row that is gone gives both ids 0, not a failure.
    return guardDatabase(db, QStringLiteral("read automobile database"), [&] {
        const std::optional<LogRecord> row = ReadLogRow(db, mnum);
        return row ? ReminderLinks{row->AlarmID, row->EventID} : ReminderLinks{};
    });
}

Result<> UpdateWarrantyReminders(Database& db, int vehicleKey) {
    // Each row's save happens inside the one transaction runRowWalk opens, so a database failure
    // undoes every row.
    return runRowWalk(db, QStringLiteral("update warranty expiration reminders"),
                      [&](Notices& notices) { renewWarrantyRows(db, vehicleKey, notices); });
}

// ---- Inside a write -------------------------------------------------------------------------

int AppendVehicleTodoRow(Database& db, const QString& text, const QDate& due) {
    ToDoRecord item;
    item.Description = text;
    item.Due = due;
    // ScheduleDate is the day the to-do is written; ModType tags it as a vehicle reminder.
    item.ScheduleDate = Clock::today();
    item.ModType = VehicleReminderModType;
    // A key of 0 writes a new row; the new row's key comes back.
    return WriteToDoRow(db, 0, item);
}

void RecomputeMaintenanceRows(Database& db, int milesPerYear, int currentReading, int vehicleKey,
                              bool miles, Notices& notices) {
    // A failure ends the walk and undoes it whole.
    Transaction all(db);
    recomputeRows(db, milesPerYear, currentReading, vehicleKey, miles, notices);
    all.commit();
}

std::optional<ReminderLinks> WriteRegistrationReminderRows(Database& db, ReminderLinks links,
                                                           int renewalMonths,
                                                           const QString& caption, int leadDays,
                                                           const QDate& expiry, Notices& notices) {
    // A negative event id or an expiry that is not a date writes nothing and gives no links.
    if (links.EventID < 0 || !IsValidDate(expiry))
        return std::nullopt;
    const CalEvent event =
        registrationEvent(renewalMonths, links.AlarmID, caption, leadDays, expiry);
    const QStringList lines{event.Description};
    // An EventID above 0 renews the existing event and gives none when it is gone; 0 writes a new
    // event.
    const std::optional<SavedEvent> saved =
        links.EventID > 0 ? RenewEventRows(db, links.EventID, event, lines, notices)
                          : WriteEventRows(db, 0, event, lines, notices);
    if (!saved)
        return std::nullopt;
    // The alarm id is read back from the stored event instead of being taken from links, so it
    // matches what was stored.
    return ReminderLinks{storedAlarmOf(db, saved->InfoID), saved->InfoID};
}

ReminderLinks AddWarrantyEventRows(Database& db, bool alarmWanted, const QString& text,
                                   const QDate& eventDate, const QDate& alarmDate,
                                   Notices& notices) {
    // The alarm id passed in is 0, so any alarm is a new one; the AlarmID returned stays 0.
    const CalEvent event = warrantyEvent(alarmWanted, text, eventDate, alarmDate, 0);
    return {0, WriteEventRows(db, 0, event, {text}, notices).InfoID};
}

ReminderLinks SaveWarrantyEventRows(Database& db, ReminderLinks links, bool alarmWanted,
                                    const QString& text, const QDate& eventDate,
                                    const QDate& alarmDate, Notices& notices) {
    const CalEvent event = warrantyEvent(alarmWanted, text, eventDate, alarmDate, links.AlarmID);
    // The event is rewritten in place when it exists, so no copy is left behind.
    const SavedEvent saved = WriteEventRows(db, links.EventID, event, {text}, notices);
    // The alarm id is read back from the stored event, so the caller holds what the event now
    // refers to.
    return {storedAlarmOf(db, saved.InfoID), saved.InfoID};
}

} // namespace mobrivex
