/*
 * Gathers the small vehicle routines the dialogs call: single-field lookups of vehicle, template,
 * log, fee and policy rows, the vehicle type names, deletions, and the odometer advance with the
 * reminder dates. Most routines wrap one store call in guardDatabase with an action text, so a
 * database error is reported under that action. Lookups go through identificationValue or
 * dateText, which give a default when the row is absent. The live-query openers, RemoveAlarm and
 * RemoveEvent hand straight over to their stores, which report failures on their own.
 */
#include "vehicles/data/vehicle_data.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "shell/data/calendar_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/vehicle_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"
#include "vehicles/data/maintenance_store.h"
#include "vehicles/data/vehicle_registration.h"

#include <algorithm>
#include <array>
#include <functional>

namespace mobrivex {

namespace {

const QString VehicleReadAction = QStringLiteral("read automobile database");
const QString VehicleWriteAction = QStringLiteral("update automobile database");
const QString DeleteAction = QStringLiteral("delete automobile records");

// A record's date as the deletion questions show it; empty when there is no
// such record.
Result<QString> dateText(Database& db, const std::function<std::optional<QDate>()>& read) {
    // read runs inside the guard so a database error from it is reported as a read failure; a
    // missing record gives empty text, not a failure.
    return guardDatabase(db, VehicleReadAction, [&] {
        const std::optional<QDate> date = read();
        return date ? shortDateText(*date) : QString();
    });
}

Result<> setReadingDate(Database& db, int vehicleKey, QDate VehicleReadingDates::*date,
                        const QDate& value) {
    return guardDatabase(db, VehicleWriteAction, [&] {
        // The result of EditVehicleRow is not checked, so a key with no vehicle writes nothing and
        // still succeeds.
        EditVehicleRow(db, vehicleKey, [&](VehicleRow& row) { row.readings.*date = value; });
    });
}

// The vehicle's identification read by read(); fallback when there is no such vehicle.
template <typename T, typename Read>
Result<T> identificationValue(Database& db, int vehicleKey, T fallback, Read read) {
    // The return type T makes the value read and the fallback convert to one type, e.g. the
    // QString fallback and the text of VehicleCaptionText.
    return guardDatabase(db, VehicleReadAction, [&]() -> T {
        const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
        return row ? read(row->identification) : fallback;
    });
}

// The distance estimated since the odometer was last set. Only days gone by
// count: a missing date or one ahead of today would add distance again every day.
void advanceOdometer(VehicleRow& row, const QDate& today) {
    const VehicleReadingDates& dates = row.readings;
    // The later of the automatic and the user's update date is the start, so a reading typed by
    // the user after the last advance restarts the count from the user's date.
    const QDate reference = std::max(dates.DateCORUpdated, dates.DateCORUpdatedByUser);
    if (!IsValidDate(reference) || reference >= today)
        return;
    // Example: 12000 per year and a start 10 days back add the rounded value of 12000 ×
    // OneOverYear × 10 to COR.
    const long double driven =
        row.identification.MilesDrivenPerYr * OneOverYear * reference.daysTo(today);
    row.identification.COR += roundToInt(driven);
    // Stamping today makes a second call on the same day find the start equal to today and add
    // nothing, which keeps the advance to once a day.
    row.readings.DateCORUpdated = today;
}

} // namespace

// ---- Lookups ----------------------------------------------------------------------

std::unique_ptr<LiveQuery> OpenCurrentVehicleQuery(Database& db, int vehicleKey) {
    return OpenVehicleRowQuery(db, vehicleKey);
}

std::unique_ptr<LiveQuery> OpenPolicyQuery(Database& db, int insRecId) {
    return OpenPolicyRows(db, insRecId);
}

Result<int> VehicleMilesPerYear(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, 0,
                               [](const VehicleIdentification& id) { return id.MilesDrivenPerYr; });
}

Result<int> VehicleOdometer(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, 0,
                               [](const VehicleIdentification& id) { return id.COR; });
}

Result<QString> VehicleCaption(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, QString(), [](const VehicleIdentification& id) {
        return VehicleCaptionText(id);
    });
}

Result<QString> VehicleTypeText(Database& db, int vehicleKey) {
    return identificationValue(db, vehicleKey, QString(),
                               [](const VehicleIdentification& id) { return id.Type; });
}

Result<QString> TemplateDescription(Database& db, int mid) {
    return guardDatabase(db, VehicleReadAction, [&] {
        // The description is the same in either unit.
        const std::optional<TemplateRecord> item = ReadTemplateRow(db, mid, true);
        return item ? item->MDesc : QString();
    });
}

Result<QString> LogDescription(Database& db, int mnum) {
    return guardDatabase(db, VehicleReadAction, [&] {
        const std::optional<LogRecord> row = ReadLogRow(db, mnum);
        return row ? row->RDesc : QString();
    });
}

Result<QString> DistLogTripDate(Database& db, int distLogRecId) {
    return dateText(db, [&] { return TripDateRow(db, distLogRecId); });
}

Result<QString> ExpenseDate(Database& db, int erRecId) {
    return dateText(db, [&] { return ExpenseDateRow(db, erRecId); });
}

Result<QString> FeePaymentDate(Database& db, int fRecKey) {
    return dateText(db, [&]() -> std::optional<QDate> {
        const std::optional<RegistrationFee> fee = ReadRegistrationFeeRow(db, fRecKey);
        // Only DatePaid of the fee row is kept; no row gives nullopt and so empty text.
        return fee ? std::optional<QDate>(fee->DatePaid) : std::nullopt;
    });
}

Result<QStringList> ListVehicleKeys(Database& db) {
    return guardDatabase(db, VehicleReadAction, [&] {
        QStringList keys;
        for (const VehicleRow& row : ReadVehicleRows(db, VehicleOrder::ByKey))
            keys << QString::number(row.VRecKey);
        return keys;
    });
}

Result<int> FirstPolicyOfVehicle(Database& db, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] { return FirstPolicyRow(db, vehicleKey); });
}

Result<int> PolicyVehicleCount(Database& db, int insRecId) {
    return guardDatabase(db, VehicleReadAction,
                         [&] { return PolicyVehicleCountRow(db, insRecId); });
}

// ---- Maintenance log and schedule ---------------------------------------------------

Result<QDate> LatestMaintDate(Database& db, int mid, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction,
                         [&] { return ReadMaintDone(db, mid, vehicleKey).date; });
}

Result<int> LatestMaintReading(Database& db, int mid, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction,
                         [&] { return ReadMaintDone(db, mid, vehicleKey).reading; });
}

Result<bool> VehicleHasSchedule(Database& db, int vehicleKey) {
    return guardDatabase(db, VehicleReadAction, [&] { return ScheduleRowsExist(db, vehicleKey); });
}

// ---- Vehicle types ----------------------------------------------------------------

namespace {

// The position is the type index that VehicleTypeName and VehicleTypeIndex exchange, e.g. 3 is
// "Van"; UnknownVehicleType, 10, is one past the last name.
const std::array<QString, VehicleTypeCount> VehicleTypeNames{
    QStringLiteral("Sedan"), QStringLiteral("Coupe"),  QStringLiteral("Wagon"),
    QStringLiteral("Van"),   QStringLiteral("Sports"), QStringLiteral("Utility"),
    QStringLiteral("Jeep"),  QStringLiteral("Truck"),  QStringLiteral("Convertible"),
    QStringLiteral("Other"),
};

} // namespace

QString VehicleTypeName(int index) {
    // Indexes that are negative or 10 and above give empty text instead of reading past the array.
    return index >= 0 && index < VehicleTypeCount ? VehicleTypeNames[index] : QString();
}

int VehicleTypeIndex(const QString& name) {
    for (int i = 0; i < VehicleTypeCount; ++i) {
        // The comparison is exact and case-sensitive, so "sedan" gives UnknownVehicleType.
        if (VehicleTypeNames[i] == name)
            return i;
    }
    return UnknownVehicleType;
}

// ---- Deletion ---------------------------------------------------------------------

Result<> DeleteInsurancePolicy(Database& db, int insRecId) {
    return guardDatabase(db, DeleteAction, [&] { DeletePolicyRow(db, insRecId); });
}

Result<> DeletePolicyLinks(Database& db, int key, PolicyLinkKey by) {
    return guardDatabase(db, DeleteAction, [&] { DeletePolicyLinkRows(db, key, by); });
}

Result<> RemoveAlarm(Database& db, int alarmId) {
    // DeleteAlarm already returns a Result, so there is no guard here; the same holds for
    // DeleteEvent below.
    return DeleteAlarm(db, alarmId);
}

Result<bool> RemoveEvent(Database& db, int eventId) {
    return DeleteEvent(db, eventId);
}

// ---- Odometer and reminder dates ----------------------------------------------------

Result<> AutoUpdateOdometer(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("automatically update the odometer reading"), [&] {
        // EditVehicleRow's result is ignored here too, so a vehicle that is not recorded gives
        // success with nothing written.
        EditVehicleRow(db, vehicleKey,
                       [](VehicleRow& row) { advanceOdometer(row, Clock::today()); });
    });
}

Result<> SetMDPYReminderDate(Database& db, int vehicleKey, const QDate& date) {
    // Setting this date later postpones the reminder without touching the user's update date,
    // since CheckUpdateReminder needs both dates a full period old.
    return setReadingDate(db, vehicleKey, &VehicleReadingDates::DateMDPYUpdtRmndr, date);
}

Result<> SetOdometerReminderDate(Database& db, int vehicleKey, const QDate& date) {
    return setReadingDate(db, vehicleKey, &VehicleReadingDates::DateCORUpdtRmndr, date);
}

} // namespace mobrivex
