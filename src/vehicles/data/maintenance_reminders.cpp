#include "vehicles/data/maintenance_reminders.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/event_recurrence.h"
#include "shell/data/program_state.h"
#include "shell/data/vehicle_caption.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/vehicle_data.h"

#include <algorithm>

namespace mobrivex {

namespace {

const QString KeyParam = QStringLiteral("Key");
constexpr int EveryNMonthsOnDay = 3; // the recurrence of a registration renewal
const QDate RegistrationUntil(3000, 12, 31);

// A walk over rows whose writes are kept row by row: the caller gives each
// row a transaction of its own; a failure ends the walk, keeps the rows
// written before it and is reported with the action's message. The walk as a
// whole is one transaction so that the rows are committed to disk once.
template <typename Walk> void runRowWalk(const QString& action, Walk walk) {
    try {
        Database& db = dataDatabase();
        Transaction all(db);
        bool failed = false;
        try {
            walk(db);
        } catch (const EDatabaseError&) {
            failed = true;
        }
        all.commit();
        if (failed)
            showError(databaseFailureText(action));
    } catch (const EDatabaseError&) {
        showError(databaseFailureText(action));
    }
}

// Rewrites to-dos with one prepared statement for a whole walk.
class TodoRewriter {
public:
    enum class Outcome { Rewritten, Missing, Failed };

    explicit TodoRewriter(Database& db)
        : update_(db, QStringLiteral("UPDATE TODO01 SET Description = :Description, Due = :Due"
                                     " WHERE Todoid = :TID")) {}

    // A failure is reported here.
    Outcome rewrite(int todoId, const QString& text, const QDate& due) {
        try {
            update_.setString(QStringLiteral("Description"), linesToMemo(memoToLines(text)));
            update_.setDateTime(QStringLiteral("Due"), due.startOfDay());
            update_.setInteger(QStringLiteral("TID"), todoId);
            return update_.execute() > 0 ? Outcome::Rewritten : Outcome::Missing;
        } catch (const EDatabaseError&) {
            showError(databaseFailureText(QStringLiteral("update task into Tickler")));
            return Outcome::Failed;
        }
    }

private:
    Query update_;
};

// ---- Next due values ----------------------------------------------------------

struct MaintHistory {
    int lastReading = 0; // 0: not recorded
    QDate lastDate;      // not a date: not recorded
    int distance = 0;    // the row's intervals
    int months = 0;
};

struct MaintDue {
    int distance = 0;
    QDate date;
};

// Where the item was last done: what is recorded, the rest estimated from
// the current reading. An item with no history is taken as done at the last
// whole interval below the current reading, never later than today.
void completeHistory(MaintHistory& h, int milesPerYear, int currentReading) {
    const bool noDate = !IsValidDate(h.lastDate);
    if (h.lastReading == 0 && noDate) {
        h.lastReading = h.distance > 0 ? currentReading / h.distance * h.distance : 0;
        h.lastDate = std::min(EstimateDateForReading(h.lastReading, currentReading, milesPerYear),
                              Clock::today());
    } else if (noDate) {
        h.lastDate = EstimateDateForReading(h.lastReading, currentReading, milesPerYear);
    } else if (h.lastReading == 0) {
        h.lastReading = EstimateReadingAtDate(currentReading, milesPerYear, h.lastDate);
    }
}

MaintDue nextMaintDue(MaintHistory h, int milesPerYear, int currentReading) {
    completeHistory(h, milesPerYear, currentReading);
    const int dueDistance =
        h.lastReading + MaintIntervalDistance(milesPerYear, h.months, h.distance);
    const QDate dueDate =
        addRoundedDays(h.lastDate, MaintIntervalDays(milesPerYear, h.months, h.distance));
    return {DueDistanceByDate(dueDistance, milesPerYear, currentReading, dueDate),
            DueDateByDistance(dueDistance, milesPerYear, currentReading, dueDate)};
}

// The vehicle's schedule rows with their item descriptions, in one query.
QString scheduleSql(const QString& columns, const QString& condition = QString()) {
    return QStringLiteral("SELECT vehmsch.MID, vehmsch.TodoID, vehmtmpl.MDesc, %1"
                          " FROM vehmsch LEFT JOIN vehmtmpl ON vehmtmpl.MID = vehmsch.MID"
                          " WHERE vehmsch.VRecKey = :Key %2 ORDER BY vehmsch.MID")
        .arg(columns, condition);
}

void recomputeRows(Database& db, int milesPerYear, int currentReading, int vehicleKey) {
    const MaintUnitColumns c = maintUnitColumns();
    const QString caption = VehicleCaption(vehicleKey);
    Query rows(db, scheduleSql(QStringLiteral("vehmsch.NMDIsUserEntered, vehmsch.LastMPerfDate,"
                                              " vehmsch.%1 AS LastReading, vehmsch.%2 AS Distance,"
                                              " vehmsch.%3 AS Months")
                                   .arg(c.lastPerformed, c.distance, c.months)));
    rows.setInteger(KeyParam, vehicleKey);
    rows.open();
    Query store(db, QStringLiteral("UPDATE vehmsch SET %1 = :NextDistance, %2 = :NextDate,"
                                   " NMDIsUserEntered = 0, TodoID = :TodoID"
                                   " WHERE VRecKey = :Key AND MID = :MID")
                        .arg(c.nextDistance, c.nextDate));
    TodoRewriter todos(db);
    for (; !rows.eof(); rows.next()) {
        if (rows.field(QStringLiteral("NMDIsUserEntered")).asBoolean())
            continue;
        const MaintHistory history{rows.field(QStringLiteral("LastReading")).asInt(),
                                   rows.field(QStringLiteral("LastMPerfDate")).asDate(),
                                   rows.field(QStringLiteral("Distance")).asInt(),
                                   rows.field(QStringLiteral("Months")).asInt()};
        const MaintDue due = nextMaintDue(history, milesPerYear, currentReading);
        Transaction rowWrite(db);
        // A to-do that cannot be rewritten keeps its link as it was.
        const int todoId = rows.field(QStringLiteral("TodoID")).asInt();
        if (todoId > 0)
            todos.rewrite(todoId,
                          MaintDueTodoText(caption, rows.field(QStringLiteral("MDesc")).asString()),
                          due.date);
        store.setInteger(QStringLiteral("NextDistance"), due.distance);
        store.setDate(QStringLiteral("NextDate"), due.date);
        store.setInteger(QStringLiteral("TodoID"), todoId);
        store.setInteger(KeyParam, vehicleKey);
        store.setInteger(QStringLiteral("MID"), rows.field(QStringLiteral("MID")).asInt());
        store.execute();
        rowWrite.commit();
    }
}

void refreshRows(Database& db, const QString& caption, int vehicleKey) {
    const MaintUnitColumns c = maintUnitColumns();
    Query rows(db, scheduleSql(QStringLiteral("vehmsch.%1 AS NextDate").arg(c.nextDate),
                               QStringLiteral("AND vehmsch.TodoID > 0")));
    rows.setInteger(KeyParam, vehicleKey);
    rows.open();
    Query unlink(db, QStringLiteral("UPDATE vehmsch SET TodoID = 0"
                                    " WHERE VRecKey = :Key AND MID = :MID"));
    TodoRewriter todos(db);
    for (; !rows.eof(); rows.next()) {
        const TodoRewriter::Outcome outcome =
            todos.rewrite(rows.field(QStringLiteral("TodoID")).asInt(),
                          MaintDueTodoText(caption, rows.field(QStringLiteral("MDesc")).asString()),
                          rows.field(QStringLiteral("NextDate")).asDate());
        // Only a to-do that is gone unlinks its row; a failed write keeps the link.
        if (outcome != TodoRewriter::Outcome::Missing)
            continue;
        unlink.setInteger(KeyParam, vehicleKey);
        unlink.setInteger(QStringLiteral("MID"), rows.field(QStringLiteral("MID")).asInt());
        unlink.execute();
    }
}

// ---- Events -------------------------------------------------------------------------

CalEvent registrationEvent(int renewalMonths, int alarmId, const QString& caption, int leadDays,
                           const QDate& expiry) {
    const QDate eventDate = Clock::today() > expiry ? AddYears(1, expiry) : expiry;
    CalEvent e;
    e.Description = QStringLiteral("Registration for ") + caption + QStringLiteral(" expires ") +
                    DateToMonthDayText(expiry) + QStringLiteral(".");
    e.WhenAllDaySet = false;
    e.WhenStart = eventDate.startOfDay();
    e.WhenEnd = e.WhenStart;
    e.AlarmSet = leadDays > 0;
    e.AlarmQuantity = e.AlarmSet ? leadDays : 0;
    e.AlarmUnit = e.AlarmSet ? AlarmDays : 0;
    e.RecurringType = EveryNMonthsOnDay;
    e.RecurringData1 = renewalMonths;
    e.RecurringData2 = expiry.day();
    e.RecurringData3 = 0;
    e.DurationStart = e.WhenStart;
    e.DurationUntilSet = true;
    e.DurationUntil = RegistrationUntil.startOfDay();
    e.AlarmID = alarmId;
    return e;
}

CalEvent warrantyEvent(bool alarmWanted, const QString& text, const QDate& eventDate,
                       const QDate& alarmDate, int alarmId) {
    CalEvent e;
    e.Description = text;
    e.WhenAllDaySet = false;
    e.WhenStart = eventDate.startOfDay();
    e.WhenEnd = e.WhenStart;
    e.AlarmSet = alarmWanted;
    e.AlarmQuantity = alarmWanted ? roundToInt(DaysBetween(alarmDate, eventDate)) : 0;
    e.AlarmUnit = alarmWanted ? AlarmDays : 0;
    e.AlarmID = alarmId;
    return e;
}

// The alarm id the stored event holds; 0 when it cannot be read.
int storedAlarmOf(int eventId) {
    CalEvent stored;
    return GetEvent(eventId, stored) == StoreResult::qrSuccess ? stored.AlarmID : 0;
}

void storeRegistrationLinks(LiveQuery& row, int eventId, int alarmId) {
    row.edit();
    row.field(QStringLiteral("AlarmID")).setInteger(std::max(alarmId, 0));
    row.field(QStringLiteral("EventID")).setInteger(std::max(eventId, 0));
    row.post();
}

// The day the warranty ends: by its months or by its distance, whichever comes first.
QDate warrantyEnd(Query& row, int milesPerYear, int currentReading) {
    const QDate byMonths = AddMonths(row.field(QStringLiteral("WarrMon")).asInt(),
                                     row.field(QStringLiteral("DateDone")).asDate());
    const QDate byDistance =
        EstimateDateForReading(row.field(QStringLiteral("MileDone")).asInt() +
                                   row.field(QStringLiteral("WarrMile")).asInt(),
                               currentReading, milesPerYear);
    return !byMonths.isValid() || byDistance < byMonths ? byDistance : byMonths;
}

void renewWarrantyRows(Database& db, int vehicleKey) {
    const QString caption = VehicleCaption(vehicleKey);
    const int currentReading = VehicleOdometer(vehicleKey);
    const int milesPerYear = VehicleMilesPerYear(vehicleKey);
    Query rows(db, QStringLiteral("SELECT MNum, RDesc, DateDone, MileDone, WarrMon, WarrMile,"
                                  " AlarmID, AlarmDaySetting, EventID FROM vehmhist"
                                  " WHERE VRecKey = :Key AND EventID > 0 ORDER BY MNum"));
    rows.setInteger(KeyParam, vehicleKey);
    rows.open();
    Query store(db, QStringLiteral("UPDATE vehmhist SET AlarmID = :AlarmID, EventID = :EventID"
                                   " WHERE MNum = :MNum"));
    for (; !rows.eof(); rows.next()) {
        const QDate end = warrantyEnd(rows, milesPerYear, currentReading);
        const QString text = QStringLiteral("Service: ") +
                             rows.field(QStringLiteral("RDesc")).asString() +
                             QStringLiteral("; Warranty expires ") + ShortDateText(end) +
                             QStringLiteral("; Car: ") + caption;
        const int leadDays = rows.field(QStringLiteral("AlarmDaySetting")).asInt();
        const QDate alarmDate = AddDays(-leadDays, end);
        int alarmId = rows.field(QStringLiteral("AlarmID")).asInt();
        int eventId = rows.field(QStringLiteral("EventID")).asInt();
        const bool alarmWanted = leadDays > 0 && alarmId > 0 && alarmDate > Clock::today();
        Transaction rowWrite(db);
        if (!SaveWarrantyEvent(alarmId, eventId, alarmWanted, text, end, alarmDate))
            continue;
        if (alarmId != rows.field(QStringLiteral("AlarmID")).asInt() ||
            eventId != rows.field(QStringLiteral("EventID")).asInt()) {
            store.setInteger(QStringLiteral("AlarmID"), alarmId);
            store.setInteger(QStringLiteral("EventID"), eventId);
            store.setInteger(QStringLiteral("MNum"), rows.field(QStringLiteral("MNum")).asInt());
            store.execute();
        }
        rowWrite.commit();
    }
}

} // namespace

MaintUnitColumns maintUnitColumns() {
    if (usesMiles())
        return {QStringLiteral("LastMPerfMiles"), QStringLiteral("FreqMiles"),
                QStringLiteral("FreqMons"), QStringLiteral("NextMDueMiles"),
                QStringLiteral("NextMDueDate")};
    return {QStringLiteral("LastMPerfKms"), QStringLiteral("FreqKms"), QStringLiteral("FreqKMons"),
            QStringLiteral("NextMDueKms"), QStringLiteral("NextKMDueDate")};
}

// ---- Maintenance due ------------------------------------------------------------------

void RecomputeMaintenanceDue(int milesPerYear, int currentReading, int vehicleKey) {
    runRowWalk(QStringLiteral("update maintenance schedule"),
               [&](Database& db) { recomputeRows(db, milesPerYear, currentReading, vehicleKey); });
}

void RefreshMaintTodos(int vehicleKey) {
    const QString caption = VehicleCaption(vehicleKey);
    if (caption.isEmpty())
        return;
    runRowWalk(QStringLiteral("update auto maintenance tasks in Tickler"),
               [&](Database& db) { refreshRows(db, caption, vehicleKey); });
}

QString MaintDueTodoText(const QString& caption, const QString& description) {
    return QStringLiteral("Maint. due for ") + caption + QStringLiteral(": ") + description;
}

// ---- Vehicle to-dos -----------------------------------------------------------------------

int AddTodoItem(const QString& text, const QDate& due) {
    try {
        LiveQuery todo(dataDatabase(), QStringLiteral("TODO01"), QStringLiteral("WHERE 0"));
        todo.append();
        todo.field(QStringLiteral("CategoryNo")).setInteger(0);
        todo.field(QStringLiteral("Description")).setLines(memoToLines(text));
        todo.field(QStringLiteral("Due")).setDateTime(due.startOfDay());
        todo.field(QStringLiteral("ScheduleDate")).setDateTime(Clock::today().startOfDay());
        todo.field(QStringLiteral("ModType")).setInteger(VehicleReminderModType);
        todo.field(QStringLiteral("Eventid")).setInteger(0);
        todo.field(QStringLiteral("Alarmid")).setInteger(0);
        todo.field(QStringLiteral("Done")).setBoolean(false);
        todo.field(QStringLiteral("EditType")).setInteger(0);
        todo.post();
        return todo.field(QStringLiteral("Todoid")).asInt();
    } catch (const EDatabaseError&) {
        showError(databaseFailureText(QStringLiteral("enter task into Tickler")));
        return -1;
    }
}

int UpdateTodoItem(int todoId, const QString& text, const QDate& due) {
    try {
        TodoRewriter todos(dataDatabase());
        return todos.rewrite(todoId, text, due) == TodoRewriter::Outcome::Rewritten ? todoId : -1;
    } catch (const EDatabaseError&) {
        showError(databaseFailureText(QStringLiteral("update task into Tickler")));
        return -1;
    }
}

void SetTodoItemDone(int todoId, bool done) {
    try {
        Query update(dataDatabase(),
                     QStringLiteral("UPDATE TODO01 SET Done = :Done WHERE Todoid = :TID"));
        update.setBoolean(QStringLiteral("Done"), done);
        update.setInteger(QStringLiteral("TID"), todoId);
        update.execute();
    } catch (const EDatabaseError&) {
        // Silent by design: the caller goes on with its own write.
    }
}

bool DeleteTodoItem(int todoId) {
    try {
        Query remove(dataDatabase(), QStringLiteral("DELETE FROM TODO01 WHERE Todoid = :TID"));
        remove.setInteger(QStringLiteral("TID"), todoId);
        remove.execute();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// ---- Registration reminder ------------------------------------------------------------

bool SetRegistrationReminder(int& eventId, int renewalMonths, int& alarmId, const QString& caption,
                             int leadDays, const QDate& expiry) {
    if (eventId < 0 || !IsValidDate(expiry))
        return false;
    CalEvent event = registrationEvent(renewalMonths, alarmId, caption, leadDays, expiry);
    const QStringList lines{event.Description};
    int id = eventId;
    const StoreResult written = id > 0 ? UpdateEvent(id, event, lines) : AddEvent(id, event, lines);
    if (written != StoreResult::qrSuccess)
        return false;
    eventId = id;
    alarmId = storedAlarmOf(id);
    return true;
}

void UpdateRegistrationReminder(int vehicleKey) {
    try {
        Database& db = dataDatabase();
        Transaction transaction(db);
        LiveQuery row(db, QStringLiteral("vehicle"), QStringLiteral("WHERE VRecKey = :Key"));
        row.setInteger(KeyParam, vehicleKey);
        row.open();
        if (row.eof() || row.field(QStringLiteral("EventID")).asInt() <= 0)
            return;
        const int storedEvent = row.field(QStringLiteral("EventID")).asInt();
        const int storedAlarm = row.field(QStringLiteral("AlarmID")).asInt();
        int eventId = storedEvent;
        int alarmId = storedAlarm;
        const int months = row.field(QStringLiteral("LiRenewalFreq")).asInt() *
                           row.field(QStringLiteral("LiRenewalFreqUnit")).asInt();
        const QString caption = VehicleCaptionText(row.field(QStringLiteral("VehName")).asString(),
                                                   row.field(QStringLiteral("Make")).asString(),
                                                   row.field(QStringLiteral("Model")).asString());
        SetRegistrationReminder(eventId, months, alarmId, caption, AlarmLeadDays(storedAlarm),
                                row.field(QStringLiteral("LiExpDate")).asDate());
        if (eventId != storedEvent || alarmId != storedAlarm)
            storeRegistrationLinks(row, eventId, alarmId);
        transaction.commit();
    } catch (const EDatabaseError&) {
        showError(databaseFailureText(QStringLiteral("update automobile registration info")));
    }
}

int AlarmLeadDays(int alarmId) {
    AlarmRecord alarm;
    if (FindAlarm(alarmId, alarm) != StoreResult::qrSuccess || !(alarm.EventDate > alarm.AlarmDate))
        return 0;
    return roundToInt(DaysBetween(alarm.AlarmDate, alarm.EventDate));
}

// ---- Warranty reminders -----------------------------------------------------------------

bool AddWarrantyEvent(int& alarmId, int& eventId, bool alarmWanted, const QString& text,
                      const QDate& eventDate, const QDate& alarmDate) {
    CalEvent event = warrantyEvent(alarmWanted, text, eventDate, alarmDate, 0);
    int id = 0;
    const bool written = AddEvent(id, event, {text}) == StoreResult::qrSuccess;
    alarmId = 0;
    eventId = written ? id : 0;
    return written;
}

bool SaveWarrantyEvent(int& alarmId, int& eventId, bool alarmWanted, const QString& text,
                       const QDate& eventDate, const QDate& alarmDate) {
    CalEvent event = warrantyEvent(alarmWanted, text, eventDate, alarmDate, alarmId);
    int id = eventId;
    // The event is rewritten in place when it exists, so no copy is left behind.
    if (AddEvent(id, event, {text}) != StoreResult::qrSuccess)
        return false;
    eventId = id;
    alarmId = storedAlarmOf(id);
    return true;
}

LogReminderLinks ReadLogReminderLinks(int mnum) {
    try {
        Query row(dataDatabase(),
                  QStringLiteral("SELECT AlarmID, EventID FROM vehmhist WHERE MNum = :MNum"));
        row.setInteger(QStringLiteral("MNum"), mnum);
        row.open();
        if (row.eof())
            return {};
        return {row.field(QStringLiteral("AlarmID")).asInt(),
                row.field(QStringLiteral("EventID")).asInt()};
    } catch (const EDatabaseError&) {
        return {};
    }
}

void UpdateWarrantyReminders(int vehicleKey) {
    runRowWalk(QStringLiteral("update warrenty expiration reminders"),
               [&](Database& db) { renewWarrantyRows(db, vehicleKey); });
}

} // namespace mobrivex
