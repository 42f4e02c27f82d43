/*
 * Reads, checks and saves the identification of the vehicle information dialog and decides what
 * becomes of the maintenance schedule. CheckIdentification and ScheduleUpdateAfter only decide on
 * the values given and touch no data. SaveVehicleInformation then writes the identification,
 * recomputes the schedule when asked and writes the policy when one is given, inside one
 * Transaction that is committed only after the last step. applyEntry merges the dialog's entry
 * into the stored row, keeps the stored readings the user did not type, and reports whether the
 * identity or the type changed.
 */
#include "vehicles/data/vehicle_information.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_records.h"

namespace mobrivex {

namespace {

const QString IdentificationAction = QStringLiteral("update vehicle identification");
const QString ScheduleAction = QStringLiteral("update maintenance schedule");

// What applyEntry found changed: identity covers Make, Model and VehName; type covers Type.
struct IdentityChange {
    bool identity = false;
    bool type = false;
};

// The readings the user did not type in stay as stored; those typed are dated today.
IdentityChange applyEntry(VehicleRow& row, const VehicleInfoSave& save) {
    // The stored values are copied before the entry overwrites the row, since both the kept
    // readings and the change flags compare against them.
    const VehicleIdentification stored = row.identification;
    VehicleIdentification& entry = row.identification;
    entry = save.identification;
    entry.VNotes = CopyListToMemo(entry.VNotes);
    const QDate today = Clock::today();
    // An edited odometer stamps only DateCORUpdatedByUser, while an edited distance stamps both
    // its update and reminder dates; an unedited reading is put back from the stored row even when
    // the entry holds another value.
    if (save.odometerEdited)
        row.readings.DateCORUpdatedByUser = today;
    else
        entry.COR = stored.COR;
    if (save.milesPerYearEdited)
        row.readings.DateMDPYUpdated = row.readings.DateMDPYUpdtRmndr = today;
    else
        entry.MilesDrivenPerYr = stored.MilesDrivenPerYr;
    // Example: changing only Model gives identity true and type false.
    return {stored.Make != entry.Make || stored.Model != entry.Model ||
                stored.VehName != entry.VehName,
            stored.Type != entry.Type};
}

IdentityChange writeIdentification(Database& db, const VehicleInfoSave& save) {
    IdentityChange change;
    // A missing vehicle throws here, so the schedule, the policy and the commit are never reached.
    if (!EditVehicleRow(db, save.vehicleKey,
                        [&](VehicleRow& row) { change = applyEntry(row, save); }))
        throw EDatabaseError(VehicleNotRecordedText, FailureKind::Missing);
    return change;
}

} // namespace

Result<std::optional<VehicleIdentification>> ReadVehicleIdentification(Database& db,
                                                                       int vehicleKey) {
    return guardDatabase(db, IdentificationAction, [&]() -> std::optional<VehicleIdentification> {
        const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
        return row ? std::optional(row->identification) : std::nullopt;
    });
}

std::optional<IdentificationProblem> CheckIdentification(const VehicleIdentification& entry) {
    // Checks run in a fixed order and stop at the first failure, so an empty make hides every
    // later problem.
    if (entry.Make.isEmpty())
        return IdentificationProblem{IdentificationInput::Make,
                                     QStringLiteral("Please enter make of vehicle.")};
    if (entry.Model.isEmpty())
        return IdentificationProblem{IdentificationInput::Model,
                                     QStringLiteral("Please enter vehicle model.")};
    // The year must lie in 999 to 9999, so 999 passes while 998 and any five-digit year fail.
    if (entry.VYear < 999 || entry.VYear > 9999)
        return IdentificationProblem{IdentificationInput::Year,
                                     QStringLiteral("Please enter year as a four-digit number")};
    if (entry.COR < 1)
        return IdentificationProblem{
            IdentificationInput::Odometer,
            QStringLiteral("Odometer reading is not valid.  Please correct it.")};
    if (entry.MilesDrivenPerYr < 1)
        return IdentificationProblem{
            IdentificationInput::MilesPerYear,
            QStringLiteral("Miles driven per year is not valid.  Please correct it.")};
    return std::nullopt;
}

ScheduleUpdate ScheduleUpdateAfter(const VehicleIdentification& opened,
                                   const VehicleIdentification& entry, bool hasSchedule) {
    // Without a schedule nothing is moved. A changed reading wins over a changed distance: both
    // changed gives Now, only the distance gives AskUser.
    if (!hasSchedule)
        return ScheduleUpdate::None;
    if (entry.COR != opened.COR)
        return ScheduleUpdate::Now;
    if (entry.MilesDrivenPerYr != opened.MilesDrivenPerYr)
        return ScheduleUpdate::AskUser;
    return ScheduleUpdate::None;
}

QString ScheduleUpdateQuestion() {
    return QStringLiteral("You have updated the distance driven per year. The maintenance "
                          "schedule for this vehicle may be out of date.  Do you want ") +
           ProductName + QStringLiteral(" to update it? ");
}

Result<VehicleInfoSaved> SaveVehicleInformation(Database& db, const VehicleInfoSave& save) {
    // The failure names the step it stopped in; the steps before it go back too.
    QString action = IdentificationAction;
    Notices notices;
    // The lambda, called at once, turns a thrown EDatabaseError into a failure and still lets the
    // notices be attached afterwards, whether the save succeeded or failed.
    Result<VehicleInfoSaved> result = [&]() -> Result<VehicleInfoSaved> {
        try {
            // The commit is reached only after every step; an exception leaves the block before
            // it.
            Transaction transaction(db);
            VehicleInfoSaved saved;
            const IdentityChange change = writeIdentification(db, save);
            saved.identityChanged = change.identity;
            saved.typeChanged = change.type;
            if (save.recomputeSchedule) {
                action = ScheduleAction;
                // The schedule is recomputed from the values in the save request, in the unit
                // given by save.miles.
                RecomputeMaintenanceRows(db, save.identification.MilesDrivenPerYr,
                                         save.identification.COR, save.vehicleKey, save.miles,
                                         notices);
            }
            if (save.policy) {
                action = UpdateInsuranceAction;
                // The key of the saved policy is handed back; it stays -1 when no policy was
                // given.
                saved.insRecId = WritePolicy(db, *save.policy);
            }
            transaction.commit();
            return saved;
        } catch (const EDatabaseError& error) {
            return databaseFailure(db, action, error);
        }
    }();
    // Notices gathered by the recompute are attached even when a later step failed.
    result.addNotices(notices);
    return result;
}

} // namespace mobrivex
