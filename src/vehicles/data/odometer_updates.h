#pragma once

#include "platform/core/result.h"

#include <QString>

namespace mobrivex {

class Database;

// The two quantities every estimate rests on, kept current by the user: the
// odometer reading (COR) and the distance driven per year (MilesDrivenPerYr).
enum class UpdatedQuantity { Odometer, MilesPerYear };

// The odometer reminder waits 30 days, the distance-per-year one 180.
int ReminderPeriodDays(UpdatedQuantity quantity);

// Whether the user is reminded to update a quantity of a vehicle now: only
// when both the reminder date and the date of the user's last update are a
// full period old. days counts from the user's last update.
struct UpdateReminder {
    bool due = false;
    int days = 0;
    QString caption;
};
Result<UpdateReminder> CheckUpdateReminder(Database& db, int vehicleKey, UpdatedQuantity quantity);

// What an update dialog shows: the vehicle's caption and the recorded value.
struct RecordedQuantity {
    QString caption;
    int value = 0;
};
Result<RecordedQuantity> ReadRecordedQuantity(Database& db, int vehicleKey,
                                              UpdatedQuantity quantity);

// The checks of the two update dialogs; empty when the new value may be saved.
QString CheckOdometerEntry(int newReading, int recordedReading);
QString CheckMilesPerYearEntry(int newMilesPerYear);

// Saves a new odometer reading typed by the user (dated today, restarting the
// reminder) and gives the vehicle's distance per year.
Result<int> SaveOdometerReading(Database& db, int vehicleKey, int reading);
// Saves a new distance per year (dated today, restarting the reminder) and
// gives the vehicle's odometer reading.
Result<int> SaveMilesPerYear(Database& db, int vehicleKey, int milesPerYear);

// A saved reading moves the schedule only when the vehicle has one and a
// distance per year to estimate with.
Result<bool> ScheduleFollowsReading(Database& db, int vehicleKey, int milesPerYear);

} // namespace mobrivex
