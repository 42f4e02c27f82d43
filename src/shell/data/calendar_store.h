#pragma once

#include "platform/core/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace mobrivex {

class Database;

// The event and alarm store. Every routine hands back a Result: the value, or
// the failure with the database's own words, in the "Attempt to ... failed."
// pattern; the caller decides whether to show it. Where the old store
// answered qrSuccess, qrEmpty or qrFail, "no such record" is an empty optional
// or false, and qrFail is the failure.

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

// An event as a write left it: its key and the record as stored, its alarm
// record's id included. The write's notices ("No alarm will be set. ...",
// "Failed to save the alarm information.") come with the Result.
struct SavedEvent {
    int InfoID = 0;
    CalEvent event;
};

// ---- Events -----------------------------------------------------------------

// The action a failed write of an event is told under.
inline const QString EventWriteAction = QStringLiteral("update calendar event");

// Writes an event with its alarm. When infoId is above 0 and that event
// exists, the event is written under it (a renewal); otherwise a new event is
// added under a new key. The event keeps the alarm record it holds in the
// table, whatever AlarmID the caller brings, so no record is orphaned. lines
// give the alarm's message. All in one transaction.
Result<SavedEvent> AddEvent(Database& db, int infoId, const CalEvent& event,
                            const QStringList& lines);
// None when there is no such event.
Result<std::optional<CalEvent>> GetEvent(Database& db, int infoId);
// Rewrites an existing event as AddEvent does; none when there is no such
// event (nothing is written then).
Result<std::optional<SavedEvent>> UpdateEvent(Database& db, int infoId, const CalEvent& event,
                                              const QStringList& lines = {});
// Deletes the event and its alarm; false when there is no such event.
Result<bool> DeleteEvent(Database& db, int infoId);

// The steps of a save: the event as given, then its alarm record added,
// rewritten or removed. infoId 0 adds a new event. All in one transaction.
Result<SavedEvent> SaveEventWithAlarm(Database& db, int infoId, const CalEvent& event,
                                      const QStringList& lines);

Result<std::optional<CalEvent>> ReadCalInfoEvent(Database& db, int infoId);
// Deletes the event row and, when alarmId is above 0, that alarm. No question.
Result<> DeleteCalInfoEvent(Database& db, int infoId, int alarmId);

// ---- Events and alarms inside a write ----------------------------------------
// The same work for a write that holds its own transaction and guard: these
// raise EDatabaseError, and the write's notices go to notices.

// AddEvent's work.
SavedEvent WriteEventRows(Database& db, int infoId, const CalEvent& event, const QStringList& lines,
                          Notices& notices);
// UpdateEvent's work: none when there is no such event.
std::optional<SavedEvent> RenewEventRows(Database& db, int infoId, const CalEvent& event,
                                         const QStringList& lines, Notices& notices);
// DeleteEvent's work: false when there is no such event.
bool DeleteEventRows(Database& db, int infoId);
void DeleteAlarmRow(Database& db, int alarmId);

// ---- Alarms -----------------------------------------------------------------

// The string by which the organizer program reaches back to the event.
QString AlarmDdeString(int infoId);

// Adds the alarm under the next alarm id; gives the alarm as stored, its new
// id included.
Result<AlarmRecord> AddAlarm(Database& db, const AlarmRecord& alarm);
// Rewrites the alarm of alarm.AlarmID; false when it is gone.
Result<bool> UpdateAlarm(Database& db, const AlarmRecord& alarm);
// None when there is no such alarm.
Result<std::optional<AlarmRecord>> FindAlarm(Database& db, int alarmId);
Result<> DeleteAlarm(Database& db, int alarmId);
Result<bool> AlarmExists(Database& db, int alarmId);
// The next alarm id from the counter table Alarmid, in one transaction.
Result<int> NextAlarmId(Database& db);

} // namespace mobrivex
