#include "vehicles/data/odometer_updates.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/vehicle_caption.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_records.h"

#include <cmath>

namespace mobrivex {

namespace {

// The columns of one quantity of the vehicle row.
struct QuantityColumns {
    QString value;
    QString updatedByUser; // the user's last update
    QString reminder;      // the date the reminder counts from
    QString other;         // the other quantity, handed back after a save
    QString saveAction;
};

QuantityColumns columnsOf(UpdatedQuantity quantity) {
    if (quantity == UpdatedQuantity::Odometer)
        return {QStringLiteral("COR"), QStringLiteral("DateCORUpdatedByUser"),
                QStringLiteral("DateCORUpdtRmndr"), QStringLiteral("MilesDrivenPerYr"),
                QStringLiteral("save odometer reading")};
    return {QStringLiteral("MilesDrivenPerYr"), QStringLiteral("DateMDPYUpdated"),
            QStringLiteral("DateMDPYUpdtRmndr"), QStringLiteral("COR"),
            QStringLiteral("save miles driven per year")};
}

QString captionOf(Query& vehicle) {
    return VehicleCaptionText(vehicle.field(QStringLiteral("VehName")).asString(),
                              vehicle.field(QStringLiteral("Make")).asString(),
                              vehicle.field(QStringLiteral("Model")).asString());
}

// Whole days from the date to today; 0 unless today is later.
int daysUntilToday(const QDate& date) {
    const QDate today = Clock::today();
    if (date.isValid() && date >= today)
        return 0;
    return roundToInt(DaysBetween(date, today));
}

Result<int> saveQuantity(Database& db, int vehicleKey, UpdatedQuantity quantity, int value) {
    const QuantityColumns c = columnsOf(quantity);
    return guardDatabase(db, c.saveAction, [&] {
        Transaction transaction(db);
        Query update(db, QStringLiteral("UPDATE vehicle SET %1 = :Value, %2 = :Today, %3 = :Today"
                                        " WHERE VRecKey = :VRecKey")
                             .arg(c.value, c.updatedByUser, c.reminder));
        update.setInteger(QStringLiteral("Value"), value);
        update.setDate(QStringLiteral("Today"), Clock::today());
        update.setInteger(QStringLiteral("VRecKey"), vehicleKey);
        if (update.execute() != 1)
            throw EDatabaseError(VehicleNotRecordedText, FailureKind::Missing);
        Query other(db,
                    QStringLiteral("SELECT %1 FROM vehicle WHERE VRecKey = :VRecKey").arg(c.other));
        other.setInteger(QStringLiteral("VRecKey"), vehicleKey);
        other.open();
        const int otherValue = other.field(c.other).asInt();
        transaction.commit();
        return otherValue;
    });
}

} // namespace

int ReminderPeriodDays(UpdatedQuantity quantity) {
    return quantity == UpdatedQuantity::Odometer ? 30 : 180;
}

Result<UpdateReminder> CheckUpdateReminder(Database& db, int vehicleKey, UpdatedQuantity quantity) {
    const QuantityColumns c = columnsOf(quantity);
    return guardDatabase(db, QStringLiteral("read the vehicle's reminder dates"), [&] {
        Query q(db, QStringLiteral("SELECT VehName, Make, Model, %1, %2 FROM vehicle"
                                   " WHERE VRecKey = :VRecKey")
                        .arg(c.updatedByUser, c.reminder));
        q.setInteger(QStringLiteral("VRecKey"), vehicleKey);
        q.open();
        UpdateReminder reminder;
        if (q.eof())
            return reminder;
        const int sinceReminder = daysUntilToday(q.field(c.reminder).asDate());
        reminder.days = daysUntilToday(q.field(c.updatedByUser).asDate());
        const int period = ReminderPeriodDays(quantity);
        reminder.due = sinceReminder >= period && reminder.days >= period;
        reminder.caption = captionOf(q);
        return reminder;
    });
}

Result<RecordedQuantity> ReadRecordedQuantity(Database& db, int vehicleKey,
                                              UpdatedQuantity quantity) {
    const QuantityColumns c = columnsOf(quantity);
    return guardDatabase(db, QStringLiteral("read vehicle information"), [&] {
        Query q(db, QStringLiteral("SELECT VehName, Make, Model, %1 FROM vehicle"
                                   " WHERE VRecKey = :VRecKey")
                        .arg(c.value));
        q.setInteger(QStringLiteral("VRecKey"), vehicleKey);
        q.open();
        RecordedQuantity recorded;
        if (!q.eof()) {
            recorded.caption = captionOf(q);
            recorded.value = q.field(c.value).asInt();
        }
        return recorded;
    });
}

QString CheckOdometerEntry(int newReading, int recordedReading) {
    if (newReading < 1)
        return QStringLiteral("Odometer reading entered is not valid.  Please enter again.");
    if (newReading == recordedReading)
        return QStringLiteral("Odometer reading entered is the same as current reading.  Please "
                              "enter again or cancel update");
    return {};
}

QString CheckMilesPerYearEntry(int newMilesPerYear) {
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
    if (IsNearZero(milesPerYear))
        return false;
    return VehicleHasSchedule(db, vehicleKey);
}

} // namespace mobrivex
