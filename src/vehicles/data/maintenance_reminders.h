#pragma once

#include "platform/core/result.h"

#include <QDate>
#include <QString>
#include <optional>

namespace mobrivex {

class Database;

// Reminders kept in step with the vehicle records. Every routine works on
// the database it is given and hands back a Result. The messages a routine
// met on its way (a passed event that gets no alarm, a to-do that could not
// be rewritten in a walk over rows) are its notices, in the order met; its
// failure comes after them, with the text "Attempt to <action> failed. ..."
// that the form shows.

// ---- Maintenance due --------------------------------------------------------

// Recomputes the next due distance and date of every schedule row of the
// vehicle that the user has not set by hand, and rewrites their to-dos. A
// failure ends the walk and undoes it whole. A to-do that cannot be rewritten
// is a notice, and the walk goes on. miles names the unit in use.
Result<> RecomputeMaintenanceDue(Database& db, int milesPerYear, int currentReading, int vehicleKey,
                                 bool miles);
// Rewrites the text and due date of every schedule to-do of the vehicle; a
// row whose to-do is gone loses its link.
Result<> RefreshMaintTodos(Database& db, int vehicleKey, bool miles);

// "Maint. due for " + caption + ": " + description
QString MaintDueTodoText(const QString& caption, const QString& description);

// ---- Vehicle to-dos ---------------------------------------------------------

inline constexpr int VehicleReminderModType = 120;

// Adds a vehicle to-do due on the date and gives its key.
Result<int> AddTodoItem(Database& db, const QString& text, const QDate& due);
// Rewrites the to-do's text and due date; false when it is gone.
Result<bool> UpdateTodoItem(Database& db, int todoId, const QString& text, const QDate& due);
// A missing to-do changes nothing. Its callers show no failure.
Result<> SetTodoItemDone(Database& db, int todoId, bool done);
// Its callers show no failure.
Result<> DeleteTodoItem(Database& db, int todoId);

// ---- Registration and warranty reminders --------------------------------------

// The calendar links a record keeps to its reminder: its event and the
// event's alarm record; 0 or less none.
struct ReminderLinks {
    int AlarmID = 0;
    int EventID = 0;
    bool operator==(const ReminderLinks&) const = default;
};

// Writes the recurring registration event (every renewalMonths months on the
// expiry's day), with an alarm leadDays before when leadDays > 0. An EventID
// of 0 adds the event, above 0 rewrites it; the links come back as the event
// holds them. None when nothing was written: a negative EventID, an expiry
// that is not a date, or an event to rewrite that is gone.
Result<std::optional<ReminderLinks>> SetRegistrationReminder(Database& db, ReminderLinks links,
                                                             int renewalMonths,
                                                             const QString& caption, int leadDays,
                                                             const QDate& expiry);
// Renews the vehicle's registration event from its row, when it has one.
Result<> UpdateRegistrationReminder(Database& db, int vehicleKey);
// Whole days from the alarm's date to its event's date; 0 when not later or
// when there is no such alarm.
Result<int> AlarmLeadDays(Database& db, int alarmId);

// Adds a one-off event on eventDate, with an alarm on alarmDate when wanted.
// The AlarmID comes back 0 (the event holds its alarm).
Result<ReminderLinks> AddWarrantyEvent(Database& db, bool alarmWanted, const QString& text,
                                       const QDate& eventDate, const QDate& alarmDate);
// Writes the event under the links' EventID (a new one when it is gone) and
// gives the links it is stored under. On failure the caller keeps its links,
// since the stored event is unchanged too.
Result<ReminderLinks> SaveWarrantyEvent(Database& db, ReminderLinks links, bool alarmWanted,
                                        const QString& text, const QDate& eventDate,
                                        const QDate& alarmDate);

// The reminder links of a log row; both 0 when there is no such row.
Result<ReminderLinks> ReadLogReminderLinks(Database& db, int mnum);
// Renews the warranty event of every log row of the vehicle that has one.
Result<> UpdateWarrantyReminders(Database& db, int vehicleKey);

// ---- Inside a write -----------------------------------------------------------
// The same work for a write that holds its own transaction and guard: these
// raise EDatabaseError, and the notices met go to notices.

int AppendVehicleTodoRow(Database& db, const QString& text, const QDate& due);
void RecomputeMaintenanceRows(Database& db, int milesPerYear, int currentReading, int vehicleKey,
                              bool miles, Notices& notices);
std::optional<ReminderLinks> WriteRegistrationReminderRows(Database& db, ReminderLinks links,
                                                           int renewalMonths,
                                                           const QString& caption, int leadDays,
                                                           const QDate& expiry, Notices& notices);
ReminderLinks AddWarrantyEventRows(Database& db, bool alarmWanted, const QString& text,
                                   const QDate& eventDate, const QDate& alarmDate,
                                   Notices& notices);
ReminderLinks SaveWarrantyEventRows(Database& db, ReminderLinks links, bool alarmWanted,
                                    const QString& text, const QDate& eventDate,
                                    const QDate& alarmDate, Notices& notices);

} // namespace mobrivex
