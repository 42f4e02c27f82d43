/*
 * Stores calendar events in the CalInfo table and their alarm records in the ALARM table, keeping
 * each event's AlarmID on the one alarm row it owns. A save writes the event row first so that it
 * has a key. It then plans the next alarm moment from the event's start or recurrence, adds,
 * rewrites or removes the alarm row to match, and writes the event again with the resulting id.
 * Alarm ids come from a separate counter table, Alarmid. The public routines wrap the work in
 * guardWrite or guardDatabase, while the *Rows routines do the same work without a guard of their
 * own.
 */
#include "shell/data/calendar_store.h"

#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/day_count.h"
#include "platform/core/query.h"
#include "platform/core/text_cuts.h"
#include "shell/data/date_helpers.h"
#include "shell/data/event_recurrence.h"

namespace mobrivex {

namespace {

// Written into the EventType of every alarm record that alarmFor builds.
constexpr int AlarmEventType = 3;
// Width that storedForm cuts MessageText to before an alarm is added or rewritten.
constexpr int MessageTextWidth = 255;
const QString PassedEventText =
    QStringLiteral("No alarm will be set. The event or appointment has passed.");
const QString AlarmFailedText = QStringLiteral("Failed to save the alarm information.");
const QString EventReadAction = QStringLiteral("read calendar event");
const QString EventDeleteAction = QStringLiteral("delete calendar event");
const QString AlarmWriteAction = QStringLiteral("update alarm information");
const QString AlarmReadAction = QStringLiteral("read alarm information");
const QString AlarmDeleteAction = QStringLiteral("delete alarm information");

// ---- Rows -------------------------------------------------------------------

constexpr Column<CalEvent> EventColumns[] = {
    {"Description", TextAsLines<CalEvent>{&CalEvent::Description}},
    {"WhenAllDaySet", &CalEvent::WhenAllDaySet},
    {"WhenStart", &CalEvent::WhenStart},
    {"WhenEnd", &CalEvent::WhenEnd},
    {"AlarmSet", &CalEvent::AlarmSet},
    {"AlarmQuantity", &CalEvent::AlarmQuantity},
    {"AlarmUnit", &CalEvent::AlarmUnit},
    {"RecurringType", &CalEvent::RecurringType},
    {"RecurringData1", &CalEvent::RecurringData1},
    {"RecurringData2", &CalEvent::RecurringData2},
    {"RecurringData3", &CalEvent::RecurringData3},
    {"DurationStart", &CalEvent::DurationStart},
    {"DurationUntilSet", &CalEvent::DurationUntilSet},
    {"DurationUntil", &CalEvent::DurationUntil},
    {"Where", &CalEvent::Where},
    {"AlarmID", &CalEvent::AlarmID},
};

// The same table drives both readColumns and writeColumns, so a column added here is both read and
// written. The two dates go through DateAtMidnight, while their times sit in separate columns.
constexpr Column<AlarmRecord> AlarmColumns[] = {
    {"AlarmID", &AlarmRecord::AlarmID},
    {"AlarmDate", DateAtMidnight<AlarmRecord>{&AlarmRecord::AlarmDate}},
    {"AlarmTime", &AlarmRecord::AlarmTime},
    {"EventDate", DateAtMidnight<AlarmRecord>{&AlarmRecord::EventDate}},
    {"EventTime", &AlarmRecord::EventTime},
    {"EventType", &AlarmRecord::EventType},
    {"MessageText", &AlarmRecord::MessageText},
    {"DdeString", &AlarmRecord::DdeString},
    {"Status", &AlarmRecord::Status},
    {"RecurType", &AlarmRecord::RecurType},
    {"RecurData1", &AlarmRecord::RecurData1},
    {"RecurData2", &AlarmRecord::RecurData2},
    {"RecurData3", &AlarmRecord::RecurData3},
    {"DurationB", &AlarmRecord::DurationB},
    {"DurationE", &AlarmRecord::DurationE},
};

// An alarm as the table keeps it: new (status "N") and its message cut to the
// column's width.
AlarmRecord storedForm(AlarmRecord alarm) {
    // Applied by both AddAlarm and UpdateAlarm, so a rewritten alarm is reset to status "N" as
    // well.
    alarm.Status = QStringLiteral("N");
    alarm.MessageText = cutText(alarm.MessageText, MessageTextWidth);
    return alarm;
}

// Edits the event's row, or appends one when there is none; infoId is the row's key.
void writeEvent(Database& db, int& infoId, const CalEvent& event) {
    // A LiveQuery is an editable row set; when no row has the key, the event is appended as a new
    // row instead.
    LiveQuery q(db, QStringLiteral("CalInfo"), QStringLiteral("WHERE InfoID = :InfoID"));
    q.setInteger(QStringLiteral("InfoID"), infoId);
    q.open();
    if (q.eof())
        q.append();
    else
        q.edit();
    writeColumns(q, EventColumns, event);
    q.post();
    // Read back after post so that an appended row hands its new key to the caller through infoId,
    // which saveEvent then uses for the alarm's DdeString.
    infoId = q.field(QStringLiteral("InfoID")).asInt();
}

std::optional<CalEvent> readEvent(Database& db, int infoId) {
    Query q(db, QStringLiteral("SELECT * FROM CalInfo WHERE InfoID = :InfoID"));
    q.setInteger(QStringLiteral("InfoID"), infoId);
    q.open();
    if (q.eof())
        return std::nullopt;
    CalEvent event;
    readColumns(q, EventColumns, event);
    return event;
}

// Only tests for the row's presence; the caller decides what a missing row means.
bool alarmRowExists(Database& db, int alarmId) {
    Query q(db, QStringLiteral("SELECT AlarmID FROM ALARM WHERE AlarmID = :AlarmID"));
    q.setInteger(QStringLiteral("AlarmID"), alarmId);
    q.open();
    return !q.eof();
}

// An alarm record that no event holds is left over; it goes.
void dropUnheldAlarm(Database& db, int alarmId) {
    // The id is deleted only when no CalInfo row still refers to it, so an alarm that another
    // event holds survives.
    Query q(db, QStringLiteral("DELETE FROM ALARM WHERE AlarmID = :AlarmID AND NOT EXISTS "
                               "(SELECT 1 FROM CalInfo WHERE CalInfo.AlarmID = :AlarmID)"));
    q.setInteger(QStringLiteral("AlarmID"), alarmId);
    q.execute();
}

int nextAlarmId(Database& db) {
    // The read of the maximum, the update and the fallback insert commit together, so each caller
    // gets a distinct id. When called from AddAlarm, this runs inside AddAlarm's own transaction.
    Transaction transaction(db);
    Query last(db, QStringLiteral("SELECT MAX(AlarmID) AS TheUnique FROM Alarmid"));
    last.open();
    const int previous = last.field(QStringLiteral("TheUnique")).asInt();
    const int next = previous + 1;
    // The update is keyed on the old value, so the counter moves from 41 to 42 only on the row
    // that held 41. When it changes no row, the insert below adds one.
    Query update(db, QStringLiteral("UPDATE Alarmid SET AlarmID = :New WHERE AlarmID = :Old"));
    update.setInteger(QStringLiteral("New"), next);
    update.setInteger(QStringLiteral("Old"), previous);
    if (update.execute() == 0) {
        // A counter table without its row starts counting again from its row.
        Query insert(db, QStringLiteral("INSERT INTO Alarmid (AlarmID) VALUES (:New)"));
        insert.setInteger(QStringLiteral("New"), next);
        insert.execute();
    }
    transaction.commit();
    return next;
}

// ---- The alarm moment -------------------------------------------------------

struct AlarmPlan {
    // A default AlarmPlan has ok false, so `return {}` in the planners means no alarm is to be
    // set.
    bool ok = false;
    QDateTime alarmMoment;
    QDate occurrence;
    QTime timeOfDay;
};

Recurrence recurrenceOf(const CalEvent& e) {
    return {e.RecurringType, e.RecurringData1, e.RecurringData2, e.RecurringData3};
}

QDateTime alarmBefore(const CalEvent& e, const QDateTime& occurrence) {
    // The alarm moment is the occurrence moved by AlarmQuantity and AlarmUnit through
    // OffsetByAlarmUnit.
    return OffsetByAlarmUnit(e.AlarmQuantity, e.AlarmUnit, 0, false, occurrence);
}

AlarmPlan planOneOff(const CalEvent& e, const QTime& timeOfDay) {
    const QDate occurrence = e.WhenStart.date();
    // An all-day event counts as passed only from the day after its date. A timed event counts as
    // passed once now reaches its start, so a 10:00 start checked at exactly 10:00 has passed.
    const bool passed =
        e.WhenAllDaySet ? Clock::today() > occurrence : !(Clock::now() < e.WhenStart);
    if (passed || !e.WhenStart.isValid())
        return {};
    return {true, alarmBefore(e, QDateTime(occurrence, timeOfDay)), occurrence, timeOfDay};
}

// The next occurrence from now on: an occurrence of today whose time has
// gone by moves on to the one after it.
AlarmPlan planRecurring(const CalEvent& e, const QTime& timeOfDay) {
    const Recurrence r = recurrenceOf(e);
    const QDate until = e.DurationUntil.date();
    // Searches from the DurationStart date, bounded by the until date; an invalid date means no
    // occurrence is left.
    QDate occurrence = FirstOccurrence(r, e.DurationStart.date(), until);
    if (!occurrence.isValid())
        return {};
    QDateTime candidate(occurrence, timeOfDay);
    const bool gone = e.WhenAllDaySet ? occurrence < Clock::today() : candidate < Clock::now();
    // The planner steps on only once. For example, a daily 09:00 event whose first occurrence is
    // today, checked at 11:00, moves to tomorrow at 09:00.
    if (gone) {
        occurrence = StepToNext(r, occurrence);
        if (!occurrence.isValid())
            return {};
        candidate = QDateTime(occurrence, timeOfDay);
    }
    // This is the share of a day that the time of day covers: 18:00 gives 64800000 / 86400000 =
    // 0.75. An occurrence at 18:00 on the until day therefore still passes the check below.
    const double timeFraction = timeOfDay.msecsSinceStartOfDay() / 86400000.0;
    if (e.DurationUntil.isValid() &&
        toDayCount(candidate) > toDayCount(e.DurationUntil) + timeFraction)
        return {};
    return {true, alarmBefore(e, candidate), occurrence, timeOfDay};
}

AlarmPlan planAlarm(const CalEvent& e) {
    // All-day events, and events without a valid start, are planned at midnight.
    const QTime timeOfDay =
        e.WhenAllDaySet || !e.WhenStart.isValid() ? QTime(0, 0) : e.WhenStart.time();
    // A RecurringType of 0 or below is treated as a one-off event.
    return e.RecurringType < 1 ? planOneOff(e, timeOfDay) : planRecurring(e, timeOfDay);
}

AlarmRecord alarmFor(const CalEvent& e, const AlarmPlan& plan, int infoId,
                     const QStringList& lines) {
    AlarmRecord a;
    a.AlarmDate = plan.alarmMoment.date();
    a.AlarmTime = plan.alarmMoment.time();
    a.EventDate = plan.occurrence;
    a.EventTime = plan.timeOfDay;
    a.EventType = AlarmEventType;
    a.MessageText = MemoToText(lines);
    // Built from the event's key, so the event row must already have been written when this runs.
    a.DdeString = AlarmDdeString(infoId);
    a.RecurType = e.RecurringType;
    a.RecurData1 = e.RecurringData1;
    a.RecurData2 = e.RecurringData2;
    a.RecurData3 = e.RecurringData3;
    // The recurrence span is copied only for recurring events; otherwise DurationB and DurationE
    // stay null.
    if (e.RecurringType != 0) {
        a.DurationB = e.DurationStart;
        a.DurationE = e.DurationUntil;
    }
    return a;
}

// ---- The save ---------------------------------------------------------------

void dropAlarmOfEvent(Database& db, SavedEvent& saved, bool clearAlarmSet) {
    if (saved.event.AlarmID > 0)
        DeleteAlarmRow(db, saved.event.AlarmID);
    saved.event.AlarmID = 0;
    if (clearAlarmSet)
        saved.event.AlarmSet = false;
    // Rewrites the event row so that it no longer names the deleted alarm.
    writeEvent(db, saved.InfoID, saved.event);
}

// Adds a new alarm record for the event; a failure leaves the event without one.
void addAlarmForEvent(Database& db, SavedEvent& saved, const AlarmRecord& alarm, Notices& notices) {
    // Cleared first, so that a failed add leaves the event row written without any alarm id.
    saved.event.AlarmID = 0;
    const Result<AlarmRecord> added = AddAlarm(db, alarm);
    if (added)
        saved.event.AlarmID = added.value().AlarmID;
    else
        notices.append(Notice::error(failureWithText(db, AlarmFailedText, added.failure())));
    writeEvent(db, saved.InfoID, saved.event);
}

void saveEvent(Database& db, SavedEvent& saved, const QStringList& lines, Notices& notices) {
    const bool update = saved.InfoID != 0;
    CalEvent& event = saved.event;
    // Written before any alarm work, so that a new event has its InfoID for the alarm's DdeString
    // and for the later rewrites.
    writeEvent(db, saved.InfoID, event);
    if (!event.AlarmSet) {
        if (event.AlarmID > 0)
            dropAlarmOfEvent(db, saved, false);
        return;
    }
    const AlarmPlan plan = planAlarm(event);
    if (!plan.ok) {
        notices.append(Notice::information(PassedEventText));
        // Without this, an AlarmID that the caller brought for a new event would be deleted by
        // dropAlarmOfEvent below.
        if (!update)
            event.AlarmID = 0; // a new event holds no alarm record yet
        // The event is stored with AlarmSet cleared, so that its row no longer asks for an alarm
        // that could not be set.
        dropAlarmOfEvent(db, saved, true);
        return;
    }
    AlarmRecord alarm = alarmFor(event, plan, saved.InfoID, lines);
    // The existing record is rewritten in place only when this is an update, the event holds an
    // id, and that row is still there; in every other case a new record is added.
    if (update && event.AlarmID > 0 && alarmRowExists(db, event.AlarmID)) {
        alarm.AlarmID = event.AlarmID;
        const Result<bool> updated = UpdateAlarm(db, alarm);
        if (updated.ok() && updated.value()) {
            writeEvent(db, saved.InfoID, event);
            return;
        }
        // The record could not be rewritten: a new one takes its place.
        static_cast<void>(DeleteAlarm(db, event.AlarmID));
    }
    // This is reached for new events, for events without a live alarm row, and after a failed
    // rewrite.
    addAlarmForEvent(db, saved, alarm, notices);
}

// The event owns its alarm record: a stored event keeps the one it holds, and
// an alarm id brought by the caller that no event holds is left over and goes.
void adoptStoredAlarm(Database& db, CalEvent& event, const std::optional<CalEvent>& stored) {
    // A new event, which has no stored row, ends up holding no alarm.
    const int storedAlarm = stored ? stored->AlarmID : 0;
    // For example, when the stored event holds 7 and the caller brings 9, row 9 is deleted unless
    // another event refers to it, and the event goes on with 7.
    if (event.AlarmID > 0 && event.AlarmID != storedAlarm)
        dropUnheldAlarm(db, event.AlarmID);
    event.AlarmID = storedAlarm;
}

// Writes the event with its alarm in one transaction, the alarm record the
// table holds for it adopted first (stored: the event as the table holds it).
// The notices of a write that fails are not told.
SavedEvent writeWithAlarm(Database& db, int infoId, const CalEvent& event,
                          const std::optional<CalEvent>& stored, const QStringList& lines,
                          Notices& notices) {
    Transaction transaction(db);
    // The caller's key is kept only when the event is stored; otherwise InfoID 0 makes writeEvent
    // append a new row.
    SavedEvent saved{stored ? infoId : 0, event};
    Notices met;
    adoptStoredAlarm(db, saved.event, stored);
    saveEvent(db, saved, lines, met);
    transaction.commit();
    // Notices are added only after the commit, so a write that throws passes none on.
    notices += met;
    return saved;
}

void deleteEventRow(Database& db, int infoId, int alarmId) {
    // The event row and its alarm row are deleted together or not at all.
    Transaction transaction(db);
    Query q(db, QStringLiteral("DELETE FROM CalInfo WHERE InfoID = :InfoID"));
    q.setInteger(QStringLiteral("InfoID"), infoId);
    q.execute();
    if (alarmId > 0)
        DeleteAlarmRow(db, alarmId);
    transaction.commit();
}

} // namespace

// ---- Events -----------------------------------------------------------------

Result<SavedEvent> AddEvent(Database& db, int infoId, const CalEvent& event,
                            const QStringList& lines) {
    // Returns a Result holding the error, under EventWriteAction, when the write fails.
    return guardWrite(db, EventWriteAction, [&](Notices& notices) {
        return WriteEventRows(db, infoId, event, lines, notices);
    });
}

Result<std::optional<CalEvent>> GetEvent(Database& db, int infoId) {
    return ReadCalInfoEvent(db, infoId);
}

Result<std::optional<SavedEvent>> UpdateEvent(Database& db, int infoId, const CalEvent& event,
                                              const QStringList& lines) {
    return guardWrite(db, EventWriteAction, [&](Notices& notices) {
        return RenewEventRows(db, infoId, event, lines, notices);
    });
}

Result<bool> DeleteEvent(Database& db, int infoId) {
    // The lambda's false for an event that is not stored reaches the caller as a successful
    // Result.
    return guardDatabase(db, EventDeleteAction, [&] { return DeleteEventRows(db, infoId); });
}

Result<SavedEvent> SaveEventWithAlarm(Database& db, int infoId, const CalEvent& event,
                                      const QStringList& lines) {
    // Unlike AddEvent, this uses the caller's infoId and AlarmID as given, without reading the
    // stored row first.
    return guardWrite(db, EventWriteAction, [&](Notices& notices) {
        Transaction transaction(db);
        SavedEvent saved{infoId, event};
        Notices met;
        saveEvent(db, saved, lines, met);
        transaction.commit();
        notices += met;
        return saved;
    });
}

Result<std::optional<CalEvent>> ReadCalInfoEvent(Database& db, int infoId) {
    return guardDatabase(db, EventReadAction, [&] { return readEvent(db, infoId); });
}

Result<> DeleteCalInfoEvent(Database& db, int infoId, int alarmId) {
    return guardDatabase(db, EventDeleteAction, [&] { deleteEventRow(db, infoId, alarmId); });
}

// ---- Events and alarms inside a write -------------------------------------------

SavedEvent WriteEventRows(Database& db, int infoId, const CalEvent& event, const QStringList& lines,
                          Notices& notices) {
    // A key of 0 or below skips the read, so the event is written as a new row.
    const std::optional<CalEvent> stored = infoId > 0 ? readEvent(db, infoId) : std::nullopt;
    return writeWithAlarm(db, infoId, event, stored, lines, notices);
}

std::optional<SavedEvent> RenewEventRows(Database& db, int infoId, const CalEvent& event,
                                         const QStringList& lines, Notices& notices) {
    const std::optional<CalEvent> stored = infoId > 0 ? readEvent(db, infoId) : std::nullopt;
    // A key for which no event is stored writes nothing and returns none.
    if (!stored)
        return std::nullopt;
    return writeWithAlarm(db, infoId, event, stored, lines, notices);
}

bool DeleteEventRows(Database& db, int infoId) {
    // The stored row is read to learn which alarm row to delete with it.
    const std::optional<CalEvent> stored = readEvent(db, infoId);
    if (!stored)
        return false;
    deleteEventRow(db, infoId, stored->AlarmID);
    return true;
}

void DeleteAlarmRow(Database& db, int alarmId) {
    Query q(db, QStringLiteral("DELETE FROM ALARM WHERE AlarmID = :AlarmID"));
    q.setInteger(QStringLiteral("AlarmID"), alarmId);
    q.execute();
}

// ---- Alarms -----------------------------------------------------------------

QString AlarmDdeString(int infoId) {
    // A fixed prefix followed by the event key in decimal; for example, infoId 12 ends the string
    // in "12".
    return QStringLiteral("quvendar|QUVENDAR_DdeSC|QUVENDAR_DdeSI|11;") + QString::number(infoId);
}

Result<AlarmRecord> AddAlarm(Database& db, const AlarmRecord& alarm) {
    return guardDatabase(db, AlarmWriteAction, [&] {
        Transaction transaction(db);
        // The new id is taken and the row is inserted inside one transaction, so both are
        // committed together.
        AlarmRecord added = storedForm(alarm);
        added.AlarmID = nextAlarmId(db);
        // The condition matches no row; the query is opened only so that a row can be appended to
        // it.
        LiveQuery q(db, QStringLiteral("ALARM"), QStringLiteral("WHERE 0"));
        q.append();
        writeColumns(q, AlarmColumns, added);
        q.post();
        transaction.commit();
        return added;
    });
}

Result<bool> UpdateAlarm(Database& db, const AlarmRecord& alarm) {
    return guardDatabase(db, AlarmWriteAction, [&] {
        LiveQuery q(db, QStringLiteral("ALARM"), QStringLiteral("WHERE AlarmID = :AlarmID"));
        q.setInteger(QStringLiteral("AlarmID"), alarm.AlarmID);
        q.open();
        // A missing row is reported as false with nothing written, which lets saveEvent fall back
        // to adding a new record.
        if (q.eof())
            return false;
        q.edit();
        writeColumns(q, AlarmColumns, storedForm(alarm));
        q.post();
        return true;
    });
}

Result<std::optional<AlarmRecord>> FindAlarm(Database& db, int alarmId) {
    return guardDatabase(db, AlarmReadAction, [&]() -> std::optional<AlarmRecord> {
        Query q(db, QStringLiteral(
                        "SELECT DISTINCT * FROM ALARM WHERE (AlarmID = :AlarmIdentification)"));
        q.setInteger(QStringLiteral("AlarmIdentification"), alarmId);
        q.open();
        if (q.eof())
            return std::nullopt;
        AlarmRecord alarm;
        readColumns(q, AlarmColumns, alarm);
        return alarm;
    });
}

Result<> DeleteAlarm(Database& db, int alarmId) {
    return guardDatabase(db, AlarmDeleteAction, [&] { DeleteAlarmRow(db, alarmId); });
}

Result<bool> AlarmExists(Database& db, int alarmId) {
    return guardDatabase(db, AlarmReadAction, [&] { return alarmRowExists(db, alarmId); });
}

// The same counter step that AddAlarm uses, run on its own under a guard.
Result<int> NextAlarmId(Database& db) {
    return guardDatabase(db, AlarmWriteAction, [&] { return nextAlarmId(db); });
}

} // namespace mobrivex
