#pragma once

#include <QDate>
#include <QString>

namespace mobrivex {

// The schedule columns (vehmsch) of the measurement system in use; the other
// system's columns are neither read nor written. LastMPerfDate serves both.
struct MaintUnitColumns {
    QString lastPerformed; // LastMPerfMiles / LastMPerfKms
    QString distance;      // FreqMiles / FreqKms
    QString months;        // FreqMons / FreqKMons
    QString nextDistance;  // NextMDueMiles / NextMDueKms
    QString nextDate;      // NextMDueDate / NextKMDueDate
};
MaintUnitColumns maintUnitColumns();

// ---- Maintenance due --------------------------------------------------------

// Recomputes the next due distance and date of every schedule row of the
// vehicle that the user has not set by hand, and rewrites their to-dos.
// Reports a database failure itself; a failure undoes the whole walk.
void RecomputeMaintenanceDue(int milesPerYear, int currentReading, int vehicleKey);
// Rewrites the text and due date of every schedule to-do of the vehicle; a
// row whose to-do is gone loses its link. Reports a database failure itself.
void RefreshMaintTodos(int vehicleKey);

// "Maint. due for " + caption + ": " + description
QString MaintDueTodoText(const QString& caption, const QString& description);

// ---- Vehicle to-dos (TODO01) ----------------------------------------------

inline constexpr int VehicleReminderModType = 120;

// Adds a vehicle to-do due on the date; its key, -1 on failure (reported).
int AddTodoItem(const QString& text, const QDate& due);
// Rewrites the to-do's text and due date; its key, -1 when it is gone or on
// failure (reported).
int UpdateTodoItem(int todoId, const QString& text, const QDate& due);
// Silent: a missing to-do or a failure changes nothing.
void SetTodoItemDone(int todoId, bool done);
// False on failure, silently.
bool DeleteTodoItem(int todoId);

// ---- Registration reminder --------------------------------------------------

// Writes the recurring registration event (every renewalMonths months on the
// expiry's day), with an alarm leadDays before when leadDays > 0. eventId 0
// adds the event, above 0 rewrites it; alarmId comes back as the event holds
// it. A negative eventId or an expiry that is not a date does nothing. False
// when the event could not be written; the ids are then left as they were.
bool SetRegistrationReminder(int& eventId, int renewalMonths, int& alarmId, const QString& caption,
                             int leadDays, const QDate& expiry);
// Renews the vehicle's registration event from its row, when it has one.
// Reports a database failure itself.
void UpdateRegistrationReminder(int vehicleKey);
// Whole days from the alarm's date to its event's date; 0 when not later or
// when there is no such alarm.
int AlarmLeadDays(int alarmId);

// ---- Warranty reminders -----------------------------------------------------

// Adds a one-off event on eventDate, with an alarm on alarmDate when wanted.
// alarmId comes back 0 (the event holds its alarm). On failure both ids come
// back 0 and the result is false.
bool AddWarrantyEvent(int& alarmId, int& eventId, bool alarmWanted, const QString& text,
                      const QDate& eventDate, const QDate& alarmDate);
// Writes the event under eventId (a new one when it is gone) and gives back
// the ids it is stored under. On failure the result is false and the ids are
// left as they were, since the stored event then is too.
bool SaveWarrantyEvent(int& alarmId, int& eventId, bool alarmWanted, const QString& text,
                       const QDate& eventDate, const QDate& alarmDate);

struct LogReminderLinks {
    int AlarmID = 0;
    int EventID = 0;
};
// The reminder links of a log row; both 0 when there is no such row.
LogReminderLinks ReadLogReminderLinks(int mnum);
// Renews the warranty event of every log row of the vehicle that has one.
// Reports a database failure itself.
void UpdateWarrantyReminders(int vehicleKey);

} // namespace mobrivex
