#include "shell/data/calendar_store.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/day_count.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/date_helpers.h"
#include "shell/data/event_recurrence.h"
#include "shell/data/program_state.h"

#include <optional>

namespace mobrivex {

namespace {

constexpr int AlarmEventType = 3;
constexpr int MessageTextWidth = 255;
const QString PassedEventText =
    QStringLiteral("No alarm will be set. The event or appointment has passed.");
const QString AlarmFailedText = QStringLiteral("Failed to save the alarm information.");

struct ShownLater {
    MsgKind kind;
    QString text;
};
using ShownLaterList = QList<ShownLater>;

// ---- Rows -------------------------------------------------------------------

void writeEventFields(LiveQuery& q, const CalEvent& e) {
    q.field(QStringLiteral("Description")).setLines(memoToLines(e.Description));
    q.field(QStringLiteral("WhenAllDaySet")).setBoolean(e.WhenAllDaySet);
    q.field(QStringLiteral("WhenStart")).setDateTime(e.WhenStart);
    q.field(QStringLiteral("WhenEnd")).setDateTime(e.WhenEnd);
    q.field(QStringLiteral("AlarmSet")).setBoolean(e.AlarmSet);
    q.field(QStringLiteral("AlarmQuantity")).setInteger(e.AlarmQuantity);
    q.field(QStringLiteral("AlarmUnit")).setInteger(e.AlarmUnit);
    q.field(QStringLiteral("RecurringType")).setInteger(e.RecurringType);
    q.field(QStringLiteral("RecurringData1")).setInteger(e.RecurringData1);
    q.field(QStringLiteral("RecurringData2")).setInteger(e.RecurringData2);
    q.field(QStringLiteral("RecurringData3")).setInteger(e.RecurringData3);
    q.field(QStringLiteral("DurationStart")).setDateTime(e.DurationStart);
    q.field(QStringLiteral("DurationUntilSet")).setBoolean(e.DurationUntilSet);
    q.field(QStringLiteral("DurationUntil")).setDateTime(e.DurationUntil);
    q.field(QStringLiteral("Where")).setString(e.Where);
    q.field(QStringLiteral("AlarmID")).setInteger(e.AlarmID);
}

CalEvent readEventFields(Query& q) {
    CalEvent e;
    e.Description = EventDescription(q.field(QStringLiteral("Description")).asLines());
    e.WhenAllDaySet = q.field(QStringLiteral("WhenAllDaySet")).asBoolean();
    e.WhenStart = q.field(QStringLiteral("WhenStart")).asDateTime();
    e.WhenEnd = q.field(QStringLiteral("WhenEnd")).asDateTime();
    e.AlarmSet = q.field(QStringLiteral("AlarmSet")).asBoolean();
    e.AlarmQuantity = q.field(QStringLiteral("AlarmQuantity")).asInt();
    e.AlarmUnit = q.field(QStringLiteral("AlarmUnit")).asInt();
    e.RecurringType = q.field(QStringLiteral("RecurringType")).asInt();
    e.RecurringData1 = q.field(QStringLiteral("RecurringData1")).asInt();
    e.RecurringData2 = q.field(QStringLiteral("RecurringData2")).asInt();
    e.RecurringData3 = q.field(QStringLiteral("RecurringData3")).asInt();
    e.DurationStart = q.field(QStringLiteral("DurationStart")).asDateTime();
    e.DurationUntilSet = q.field(QStringLiteral("DurationUntilSet")).asBoolean();
    e.DurationUntil = q.field(QStringLiteral("DurationUntil")).asDateTime();
    e.Where = q.field(QStringLiteral("Where")).asString();
    e.AlarmID = q.field(QStringLiteral("AlarmID")).asInt();
    return e;
}

void writeAlarmFields(LiveQuery& q, const AlarmRecord& a) {
    q.field(QStringLiteral("AlarmID")).setInteger(a.AlarmID);
    q.field(QStringLiteral("AlarmDate")).setDateTime(a.AlarmDate.startOfDay());
    q.field(QStringLiteral("AlarmTime")).setTime(a.AlarmTime);
    q.field(QStringLiteral("EventDate")).setDateTime(a.EventDate.startOfDay());
    q.field(QStringLiteral("EventTime")).setTime(a.EventTime);
    q.field(QStringLiteral("EventType")).setInteger(a.EventType);
    q.field(QStringLiteral("MessageText")).setString(a.MessageText.left(MessageTextWidth));
    q.field(QStringLiteral("DdeString")).setString(a.DdeString);
    q.field(QStringLiteral("Status")).setString(QStringLiteral("N"));
    q.field(QStringLiteral("RecurType")).setInteger(a.RecurType);
    q.field(QStringLiteral("RecurData1")).setInteger(a.RecurData1);
    q.field(QStringLiteral("RecurData2")).setInteger(a.RecurData2);
    q.field(QStringLiteral("RecurData3")).setInteger(a.RecurData3);
    q.field(QStringLiteral("DurationB")).setDateTime(a.DurationB);
    q.field(QStringLiteral("DurationE")).setDateTime(a.DurationE);
}

AlarmRecord readAlarmFields(Query& q) {
    AlarmRecord a;
    a.AlarmID = q.field(QStringLiteral("AlarmID")).asInt();
    a.AlarmDate = q.field(QStringLiteral("AlarmDate")).asDate();
    a.AlarmTime = q.field(QStringLiteral("AlarmTime")).asTime();
    a.EventDate = q.field(QStringLiteral("EventDate")).asDate();
    a.EventTime = q.field(QStringLiteral("EventTime")).asTime();
    a.EventType = q.field(QStringLiteral("EventType")).asInt();
    a.MessageText = q.field(QStringLiteral("MessageText")).asString();
    a.DdeString = q.field(QStringLiteral("DdeString")).asString();
    a.Status = q.field(QStringLiteral("Status")).asString();
    a.RecurType = q.field(QStringLiteral("RecurType")).asInt();
    a.RecurData1 = q.field(QStringLiteral("RecurData1")).asInt();
    a.RecurData2 = q.field(QStringLiteral("RecurData2")).asInt();
    a.RecurData3 = q.field(QStringLiteral("RecurData3")).asInt();
    a.DurationB = q.field(QStringLiteral("DurationB")).asDateTime();
    a.DurationE = q.field(QStringLiteral("DurationE")).asDateTime();
    return a;
}

// Edits the event's row, or appends one when there is none; infoId is the row's key.
void writeEvent(int& infoId, const CalEvent& event) {
    LiveQuery q(dataDatabase(), QStringLiteral("CalInfo"),
                QStringLiteral("WHERE InfoID = :InfoID"));
    q.setInteger(QStringLiteral("InfoID"), infoId);
    q.open();
    if (q.eof())
        q.append();
    else
        q.edit();
    writeEventFields(q, event);
    q.post();
    infoId = q.field(QStringLiteral("InfoID")).asInt();
}

std::optional<CalEvent> readEvent(int infoId) {
    Query q(dataDatabase(), QStringLiteral("SELECT * FROM CalInfo WHERE InfoID = :InfoID"));
    q.setInteger(QStringLiteral("InfoID"), infoId);
    q.open();
    if (q.eof())
        return std::nullopt;
    return readEventFields(q);
}

void deleteAlarmRow(int alarmId) {
    Query q(dataDatabase(), QStringLiteral("DELETE FROM ALARM WHERE AlarmID = :AlarmID"));
    q.setInteger(QStringLiteral("AlarmID"), alarmId);
    q.execute();
}

bool alarmRowExists(int alarmId) {
    Query q(dataDatabase(), QStringLiteral("SELECT AlarmID FROM ALARM WHERE AlarmID = :AlarmID"));
    q.setInteger(QStringLiteral("AlarmID"), alarmId);
    q.open();
    return !q.eof();
}

// An alarm record that no event holds is left over; it goes.
void dropUnheldAlarm(int alarmId) {
    Query q(dataDatabase(),
            QStringLiteral("DELETE FROM ALARM WHERE AlarmID = :AlarmID AND NOT EXISTS "
                           "(SELECT 1 FROM CalInfo WHERE CalInfo.AlarmID = :AlarmID)"));
    q.setInteger(QStringLiteral("AlarmID"), alarmId);
    q.execute();
}

// ---- The alarm moment -------------------------------------------------------

struct AlarmPlan {
    bool ok = false;
    QDateTime alarmMoment;
    QDate occurrence;
    QTime timeOfDay;
};

Recurrence recurrenceOf(const CalEvent& e) {
    return {e.RecurringType, e.RecurringData1, e.RecurringData2, e.RecurringData3};
}

QDateTime alarmBefore(const CalEvent& e, const QDateTime& occurrence) {
    return OffsetByAlarmUnit(e.AlarmQuantity, e.AlarmUnit, 0, false, occurrence);
}

AlarmPlan planOneOff(const CalEvent& e, const QTime& timeOfDay) {
    const QDate occurrence = e.WhenStart.date();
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
    QDate occurrence = FirstOccurrence(r, e.DurationStart.date(), until);
    if (!occurrence.isValid())
        return {};
    QDateTime candidate(occurrence, timeOfDay);
    const bool gone = e.WhenAllDaySet ? occurrence < Clock::today() : candidate < Clock::now();
    if (gone) {
        occurrence = StepToNext(r, occurrence);
        if (!occurrence.isValid())
            return {};
        candidate = QDateTime(occurrence, timeOfDay);
    }
    const double timeFraction = timeOfDay.msecsSinceStartOfDay() / 86400000.0;
    if (e.DurationUntil.isValid() &&
        toDayCount(candidate) > toDayCount(e.DurationUntil) + timeFraction)
        return {};
    return {true, alarmBefore(e, candidate), occurrence, timeOfDay};
}

AlarmPlan planAlarm(const CalEvent& e) {
    const QTime timeOfDay =
        e.WhenAllDaySet || !e.WhenStart.isValid() ? QTime(0, 0) : e.WhenStart.time();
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
    a.DdeString = AlarmDdeString(infoId);
    a.RecurType = e.RecurringType;
    a.RecurData1 = e.RecurringData1;
    a.RecurData2 = e.RecurringData2;
    a.RecurData3 = e.RecurringData3;
    if (e.RecurringType != 0) {
        a.DurationB = e.DurationStart;
        a.DurationE = e.DurationUntil;
    }
    return a;
}

// ---- The save ---------------------------------------------------------------

void dropAlarmOfEvent(int& infoId, CalEvent& event, bool clearAlarmSet) {
    if (event.AlarmID > 0)
        deleteAlarmRow(event.AlarmID);
    event.AlarmID = 0;
    if (clearAlarmSet)
        event.AlarmSet = false;
    writeEvent(infoId, event);
}

// Adds a new alarm record for the event; a failure leaves the event without one.
void addAlarmForEvent(int& infoId, CalEvent& event, AlarmRecord& alarm, ShownLaterList& notices) {
    event.AlarmID = 0;
    if (AddAlarm(alarm) == StoreResult::qrSuccess)
        event.AlarmID = alarm.AlarmID;
    else
        notices.append({MsgKind::Error, AlarmFailedText});
    writeEvent(infoId, event);
}

void saveEvent(int& infoId, CalEvent& event, const QStringList& lines, ShownLaterList& notices) {
    const bool update = infoId != 0;
    writeEvent(infoId, event);
    if (!event.AlarmSet) {
        if (event.AlarmID > 0)
            dropAlarmOfEvent(infoId, event, false);
        return;
    }
    const AlarmPlan plan = planAlarm(event);
    if (!plan.ok) {
        notices.append({MsgKind::Information, PassedEventText});
        if (!update)
            event.AlarmID = 0; // a new event holds no alarm record yet
        dropAlarmOfEvent(infoId, event, true);
        return;
    }
    AlarmRecord alarm = alarmFor(event, plan, infoId, lines);
    if (update && event.AlarmID > 0 && alarmRowExists(event.AlarmID)) {
        alarm.AlarmID = event.AlarmID;
        if (UpdateAlarm(alarm) == StoreResult::qrSuccess) {
            writeEvent(infoId, event);
            return;
        }
        DeleteAlarm(event.AlarmID);
    }
    addAlarmForEvent(infoId, event, alarm, notices);
}

// The event owns its alarm record: a stored event keeps the one it holds, and
// an alarm id brought by the caller that no event holds is left over and goes.
void adoptStoredAlarm(CalEvent& event, const std::optional<CalEvent>& stored) {
    const int storedAlarm = stored ? stored->AlarmID : 0;
    if (event.AlarmID > 0 && event.AlarmID != storedAlarm)
        dropUnheldAlarm(event.AlarmID);
    event.AlarmID = storedAlarm;
}

// Runs a write of events and alarms in one transaction; the caller's values
// change and the notices are shown only when it all went through.
template <typename Work> StoreResult runEventWrite(int& infoId, CalEvent& event, Work work) {
    int id = infoId;
    CalEvent written = event;
    ShownLaterList notices;
    try {
        Transaction transaction(dataDatabase());
        const StoreResult result = work(id, written, notices);
        if (result != StoreResult::qrSuccess)
            return result;
        transaction.commit();
    } catch (const EDatabaseError&) {
        return StoreResult::qrFail;
    }
    infoId = id;
    event = written;
    for (const ShownLater& n : notices)
        showMessage(n.kind, n.text);
    return StoreResult::qrSuccess;
}

template <typename Work> StoreResult guarded(Work work) {
    try {
        return work();
    } catch (const EDatabaseError&) {
        return StoreResult::qrFail;
    }
}

} // namespace

// ---- Events -----------------------------------------------------------------

StoreResult AddEvent(int& infoId, CalEvent& event, const QStringList& lines) {
    return runEventWrite(infoId, event, [&lines](int& id, CalEvent& e, ShownLaterList& notices) {
        const std::optional<CalEvent> stored = id > 0 ? readEvent(id) : std::nullopt;
        if (!stored)
            id = 0;
        adoptStoredAlarm(e, stored);
        saveEvent(id, e, lines, notices);
        return StoreResult::qrSuccess;
    });
}

StoreResult GetEvent(int infoId, CalEvent& event) {
    return ReadCalInfoEvent(infoId, event);
}

StoreResult UpdateEvent(int infoId, CalEvent& event, const QStringList& lines) {
    return runEventWrite(infoId, event, [&lines](int& id, CalEvent& e, ShownLaterList& notices) {
        const std::optional<CalEvent> stored = id > 0 ? readEvent(id) : std::nullopt;
        if (!stored)
            return StoreResult::qrFail;
        adoptStoredAlarm(e, stored);
        saveEvent(id, e, lines, notices);
        return StoreResult::qrSuccess;
    });
}

StoreResult DeleteEvent(int infoId) {
    return guarded([infoId] {
        const std::optional<CalEvent> stored = readEvent(infoId);
        return stored ? DeleteCalInfoEvent(infoId, stored->AlarmID) : StoreResult::qrEmpty;
    });
}

StoreResult SaveEventWithAlarm(int& infoId, CalEvent& event, const QStringList& lines) {
    return runEventWrite(infoId, event, [&lines](int& id, CalEvent& e, ShownLaterList& notices) {
        saveEvent(id, e, lines, notices);
        return StoreResult::qrSuccess;
    });
}

StoreResult WriteCalInfoEvent(int& infoId, const CalEvent& event) {
    return guarded([&] {
        writeEvent(infoId, event);
        return StoreResult::qrSuccess;
    });
}

StoreResult ReadCalInfoEvent(int infoId, CalEvent& event) {
    return guarded([&] {
        const std::optional<CalEvent> stored = readEvent(infoId);
        if (!stored)
            return StoreResult::qrEmpty;
        event = *stored;
        return StoreResult::qrSuccess;
    });
}

StoreResult DeleteCalInfoEvent(int infoId, int alarmId) {
    return guarded([&] {
        Transaction transaction(dataDatabase());
        Query q(dataDatabase(), QStringLiteral("DELETE FROM CalInfo WHERE InfoID = :InfoID"));
        q.setInteger(QStringLiteral("InfoID"), infoId);
        q.execute();
        if (alarmId > 0)
            deleteAlarmRow(alarmId);
        transaction.commit();
        return StoreResult::qrSuccess;
    });
}

QString EventDescription(const QStringList& lines) {
    return lines.join(QLatin1Char(' '));
}

// ---- Alarms -----------------------------------------------------------------

QString AlarmDdeString(int infoId) {
    return QStringLiteral("quvendar|QUVENDAR_DdeSC|QUVENDAR_DdeSI|11;") + QString::number(infoId);
}

StoreResult AddAlarm(AlarmRecord& alarm) {
    return guarded([&] {
        Transaction transaction(dataDatabase());
        AlarmRecord added = alarm;
        added.AlarmID = NextAlarmId();
        added.Status = QStringLiteral("N");
        LiveQuery q(dataDatabase(), QStringLiteral("ALARM"), QStringLiteral("WHERE 0"));
        q.append();
        writeAlarmFields(q, added);
        q.post();
        transaction.commit();
        alarm = added;
        return StoreResult::qrSuccess;
    });
}

StoreResult UpdateAlarm(const AlarmRecord& alarm) {
    return guarded([&] {
        LiveQuery q(dataDatabase(), QStringLiteral("ALARM"),
                    QStringLiteral("WHERE AlarmID = :AlarmID"));
        q.setInteger(QStringLiteral("AlarmID"), alarm.AlarmID);
        q.open();
        if (q.eof())
            return StoreResult::qrEmpty;
        q.edit();
        writeAlarmFields(q, alarm);
        q.post();
        return StoreResult::qrSuccess;
    });
}

StoreResult FindAlarm(int alarmId, AlarmRecord& alarm) {
    return guarded([&] {
        Query q(
            dataDatabase(),
            QStringLiteral("SELECT DISTINCT * FROM ALARM WHERE (AlarmID = :AlarmIdentification)"));
        q.setInteger(QStringLiteral("AlarmIdentification"), alarmId);
        q.open();
        if (q.eof())
            return StoreResult::qrEmpty;
        alarm = readAlarmFields(q);
        return StoreResult::qrSuccess;
    });
}

StoreResult DeleteAlarm(int alarmId) {
    return guarded([alarmId] {
        deleteAlarmRow(alarmId);
        return StoreResult::qrSuccess;
    });
}

bool AlarmExists(int alarmId) {
    try {
        return alarmRowExists(alarmId);
    } catch (const EDatabaseError&) {
        return false;
    }
}

int NextAlarmId() {
    Database& db = dataDatabase();
    Transaction transaction(db);
    Query last(db, QStringLiteral("SELECT MAX(AlarmID) AS TheUnique FROM Alarmid"));
    last.open();
    const int previous = last.field(QStringLiteral("TheUnique")).asInt();
    const int next = previous + 1;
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

} // namespace mobrivex
