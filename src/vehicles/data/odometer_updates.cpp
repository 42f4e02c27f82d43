/*
 * Reads, checks and saves the two quantities the user keeps current for a vehicle, the odometer
 * reading and the distance per year, and decides when the user is reminded to update them.
 * membersOf maps each UpdatedQuantity to the row members it touches, so the reminder check, the
 * read and the save share one code path for both quantities. Each database step runs inside
 * guardDatabase with an action text naming it. A save writes the new value, stamps both the
 * user-update date and the reminder date with today, and hands back the other quantity from the
 * same row.
 */
#include "vehicles/data/odometer_updates.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "shell/data/date_helpers.h"
#include "shell/data/vehicle_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_records.h"

#include <cmath>

namespace mobrivex {

namespace {

// The members of one quantity of the vehicle row.
struct QuantityMembers {
    // Pointers to members let one routine address either quantity: the odometer maps to COR and
    // its two dates, the distance per year to MilesDrivenPerYr and its own two dates.
    int VehicleIdentification::*value;
    QDate VehicleReadingDates::*updatedByUser; // the user's last update
    QDate VehicleReadingDates::*reminder;      // the date the reminder counts from
    int VehicleIdentification::*other;         // the other quantity, handed back after a save
    // The action text guardDatabase is given when this quantity is saved.
    const char* saveAction;
};

// Any value other than Odometer takes the distance-per-year members.
QuantityMembers membersOf(UpdatedQuantity quantity) {
    if (quantity == UpdatedQuantity::Odometer)
        return {&VehicleIdentification::COR, &VehicleReadingDates::DateCORUpdatedByUser,
                &VehicleReadingDates::DateCORUpdtRmndr, &VehicleIdentification::MilesDrivenPerYr,
                "save odometer reading"};
    return {&VehicleIdentification::MilesDrivenPerYr, &VehicleReadingDates::DateMDPYUpdated,
            &VehicleReadingDates::DateMDPYUpdtRmndr, &VehicleIdentification::COR,
            "save miles driven per year"};
}

// Whole days from the date to today; 0 unless today is later.
int daysUntilToday(const QDate& date) {
    const QDate today = Clock::today();
    // A valid date of today or later gives 0, so a date set ahead never counts as overdue; an
    // invalid date is left to DaysBetween.
    if (date.isValid() && date >= today)
        return 0;
    // The day count is rounded to a whole number, e.g. a date ten days back gives 10.
    return roundToInt(DaysBetween(date, today));
}

Result<int> saveQuantity(Database& db, int vehicleKey, UpdatedQuantity quantity, int value) {
    const QuantityMembers m = membersOf(quantity);
    return guardDatabase(db, QString::fromLatin1(m.saveAction), [&] {
        int otherValue = 0;
        // The value and both dates are written in one edit of the row, and the other quantity is
        // read from that same row, so the returned number is what the row held at the save.
        const bool found = EditVehicleRow(db, vehicleKey, [&](VehicleRow& row) {
            const QDate today = Clock::today();
            row.identification.*m.value = value;
            // Both dates become today, which restarts the reminder, since CheckUpdateReminder
            // needs both to be a full period old.
            row.readings.*m.updatedByUser = row.readings.*m.reminder = today;
            otherValue = row.identification.*m.other;
        });
        // EditVehicleRow gives false when no row has the key; that becomes a Missing failure
        // instead of a save that wrote nothing.
        if (!found)
            throw EDatabaseError(VehicleNotRecordedText, FailureKind::Missing);
        return otherValue;
    });
}

} // namespace

int ReminderPeriodDays(UpdatedQuantity quantity) {
    // Only Odometer gets 30; every other quantity gets 180.
    return quantity == UpdatedQuantity::Odometer ? 30 : 180;
}

Result<UpdateReminder> CheckUpdateReminder(Database& db, int vehicleKey, UpdatedQuantity quantity) {
    const QuantityMembers m = membersOf(quantity);
    return guardDatabase(db, QStringLiteral("read the vehicle's reminder dates"), [&] {
        UpdateReminder reminder;
        const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
        // A vehicle that is no longer recorded gives the default reminder: not due, 0 days, empty
        // caption.
        if (!row)
            return reminder;
        const int sinceReminder = daysUntilToday(row->readings.*m.reminder);
        reminder.days = daysUntilToday(row->readings.*m.updatedByUser);
        const int period = ReminderPeriodDays(quantity);
        // Example for the odometer, period 30: reminder date 40 days back and user update 20 days
        // back give due false with days 20; both 40 days back give due true with days 40.
        reminder.due = sinceReminder >= period && reminder.days >= period;
        reminder.caption = VehicleCaptionText(row->identification);
        return reminder;
    });
}

Result<RecordedQuantity> ReadRecordedQuantity(Database& db, int vehicleKey,
                                              UpdatedQuantity quantity) {
    const QuantityMembers m = membersOf(quantity);
    return guardDatabase(db, QStringLiteral("read vehicle information"), [&] {
        RecordedQuantity recorded;
        // An unrecorded vehicle gives an empty caption and 0.
        if (const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey)) {
            recorded.caption = VehicleCaptionText(row->identification);
            recorded.value = row->identification.*m.value;
        }
        return recorded;
    });
}

QString CheckOdometerEntry(int newReading, int recordedReading) {
    // Readings below 1 are refused before the comparison, so 0 gives the not-valid text even when
    // the recorded reading is also 0.
    if (newReading < 1)
        return QStringLiteral("Odometer reading entered is not valid.  Please enter again.");
    if (newReading == recordedReading)
        return QStringLiteral("Odometer reading entered is the same as current reading.  Please "
                              "enter again or cancel update");
    return {};
}

QString CheckMilesPerYearEntry(int newMilesPerYear) {
    // Only values below 1 are refused; there is no upper bound.
    if (newMilesPerYear < 1)
        return QStringLiteral("Miles driven per year entered is not valid.  Please enter again.");
    return {};
}

Result<int> SaveOdometerReading(Database& db, int vehicleKey, int reading) {
    return saveQuantity(db, vehicleKey, UpdatedQuantity::Odometer, reading);
}

Result<int> SaveMilesPerYear(Database& db, int vehicleKey, int milesPerYear) {
    return saveQuantity(db, vehicleKey, UpdatedQuantity::MilesPerYear, milesPerYear);
}

Result<bool> ScheduleFollowsReading(Database& db, int vehicleKey, int milesPerYear) {
    // Without a distance per year there is nothing to estimate with, so the database is not read
    // and the answer is false.
    if (IsNearZero(milesPerYear))
        return false;
    return VehicleHasSchedule(db, vehicleKey);
}

} // namespace mobrivex
