#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace mobrivex {

// Answers of the event and alarm store. Database failures inside the store
// are caught and answered qrFail; the caller reports them.
enum class StoreResult { qrSuccess, qrEmpty, qrFail };

// A calendar event (table CalInfo). Moments are null when not set.
struct CalEvent {
    QString Description; // stored as memo lines ("\n"); read back joined with blanks
    bool WhenAllDaySet = false;
    QDateTime WhenStart;
    QDateTime WhenEnd;
    bool AlarmSet = false;
    int AlarmQuantity = 0;
    int AlarmUnit = 0;     // AlarmUnitCode of event_recurrence.h
    int RecurringType = 0; // 0 none; 1 to 6 as Recurrence of event_recurrence.h
    int RecurringData1 = 0;
    int RecurringData2 = 0;
    int RecurringData3 = 0;
    QDateTime DurationStart;
    bool DurationUntilSet = false;
    QDateTime DurationUntil; // null: the recurrence has no end
    QString Where;
    int AlarmID = 0; // the event's alarm record; 0 or less none

    bool operator==(const CalEvent&) const = default;
};

// An alarm record (table ALARM) for the family's organizer program.
struct AlarmRecord {
    int AlarmID = 0;
    QDate AlarmDate;
    QTime AlarmTime;
    QDate EventDate;
    QTime EventTime;
    int EventType = 3;
    QString MessageText;
    QString DdeString;
    QString Status = QStringLiteral("N");
    int RecurType = 0;
    int RecurData1 = 0;
    int RecurData2 = 0;
    int RecurData3 = 0;
    QDateTime DurationB; // null for an alarm without recurrence
    QDateTime DurationE;
};

// ---- Events -----------------------------------------------------------------

// Writes an event with its alarm. When infoId is above 0 and that event
// exists, the event is written under it (a renewal); otherwise a new event is
// added and infoId is its new key. The event keeps the alarm record it holds
// in the table, whatever AlarmID the caller brings, so no record is orphaned.
// lines give the alarm's message. On success event holds what was stored.
StoreResult AddEvent(int& infoId, CalEvent& event, const QStringList& lines);
// qrSuccess or qrEmpty.
StoreResult GetEvent(int infoId, CalEvent& event);
// Rewrites an existing event (qrFail when there is none), as AddEvent does.
StoreResult UpdateEvent(int infoId, CalEvent& event, const QStringList& lines = {});
// Deletes the event and its alarm; qrEmpty when there is no such event.
StoreResult DeleteEvent(int infoId);

// The steps of a save: the event as given, then its alarm record added,
// rewritten or removed. infoId 0 adds a new event. All in one transaction.
StoreResult SaveEventWithAlarm(int& infoId, CalEvent& event, const QStringList& lines);

StoreResult WriteCalInfoEvent(int& infoId, const CalEvent& event);
StoreResult ReadCalInfoEvent(int infoId, CalEvent& event);
// Deletes the event row and, when alarmId is above 0, that alarm. No question.
StoreResult DeleteCalInfoEvent(int infoId, int alarmId);
// The memo's lines joined with blanks.
QString EventDescription(const QStringList& lines);

// ---- Alarms -----------------------------------------------------------------

// The string by which the organizer program reaches back to the event.
QString AlarmDdeString(int infoId);

// Adds the alarm under the next alarm id, which goes into alarm.AlarmID.
StoreResult AddAlarm(AlarmRecord& alarm);
// Rewrites the alarm of alarm.AlarmID; qrEmpty when it is gone.
StoreResult UpdateAlarm(const AlarmRecord& alarm);
StoreResult FindAlarm(int alarmId, AlarmRecord& alarm);
StoreResult DeleteAlarm(int alarmId);
bool AlarmExists(int alarmId);
// The next alarm id from the counter table Alarmid, in one transaction.
// Raises EDatabaseError.
int NextAlarmId();

} // namespace mobrivex
