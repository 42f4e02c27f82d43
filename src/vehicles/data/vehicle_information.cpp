#include "vehicles/data/vehicle_information.h"

#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/data/write_steps.h"

namespace mobrivex {

namespace {

const QString IdentificationAction = QStringLiteral("update vehicle identification");
const QString ScheduleAction = QStringLiteral("update maintenance schedule");

struct IdentityChange {
    bool identity = false;
    bool type = false;
};

constexpr Column<VehicleIdentification> IdentificationColumns[] = {
    {"Make", &VehicleIdentification::Make},
    {"Model", &VehicleIdentification::Model},
    {"VYear", &VehicleIdentification::VYear},
    {"VID", &VehicleIdentification::VID},
    {"LicensePlateID", &VehicleIdentification::LicensePlateID},
    {"VehName", &VehicleIdentification::VehName},
    {"Type", &VehicleIdentification::Type},
    {"COR", &VehicleIdentification::COR},
    {"MilesDrivenPerYr", &VehicleIdentification::MilesDrivenPerYr},
    {"VNotes", &VehicleIdentification::VNotes},
};

// The readings the user did not type in stay as stored; those typed are dated today.
IdentityChange writeIdentification(Database& db, const VehicleInfoSave& save) {
    LiveQuery row(db, QStringLiteral("vehicle"), QStringLiteral("WHERE VRecKey = :VRecKey"));
    row.setInteger(QStringLiteral("VRecKey"), save.vehicleKey);
    row.open();
    if (row.eof())
        throw EDatabaseError(VehicleNotRecordedText, FailureKind::Missing);
    VehicleIdentification stored;
    readColumns(row, IdentificationColumns, stored);
    VehicleIdentification entry = save.identification;
    entry.VNotes = CopyListToMemo(entry.VNotes);
    if (!save.odometerEdited)
        entry.COR = stored.COR;
    if (!save.milesPerYearEdited)
        entry.MilesDrivenPerYr = stored.MilesDrivenPerYr;
    const QDate today = Clock::today();
    row.edit();
    writeColumns(row, IdentificationColumns, entry);
    if (save.odometerEdited)
        row.field(QStringLiteral("DateCORUpdatedByUser")).setDate(today);
    if (save.milesPerYearEdited) {
        row.field(QStringLiteral("DateMDPYUpdated")).setDate(today);
        row.field(QStringLiteral("DateMDPYUpdtRmndr")).setDate(today);
    }
    row.post();
    return {stored.Make != entry.Make || stored.Model != entry.Model ||
                stored.VehName != entry.VehName,
            stored.Type != entry.Type};
}

} // namespace

std::span<const Column<VehicleIdentification>> IdentificationColumnMap() {
    return IdentificationColumns;
}

Result<std::optional<VehicleIdentification>> ReadVehicleIdentification(Database& db,
                                                                       int vehicleKey) {
    return guardDatabase(db, IdentificationAction, [&]() -> std::optional<VehicleIdentification> {
        Query row(db, QStringLiteral("SELECT * FROM vehicle WHERE VRecKey = :VRecKey"));
        row.setInteger(QStringLiteral("VRecKey"), vehicleKey);
        row.open();
        if (row.eof())
            return std::nullopt;
        VehicleIdentification id;
        readColumns(row, IdentificationColumns, id);
        return id;
    });
}

std::optional<IdentificationProblem> CheckIdentification(const VehicleIdentification& entry) {
    if (entry.Make.isEmpty())
        return IdentificationProblem{IdentificationInput::Make,
                                     QStringLiteral("Please enter make of vehicle.")};
    if (entry.Model.isEmpty())
        return IdentificationProblem{IdentificationInput::Model,
                                     QStringLiteral("Please enter vehicle model.")};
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
    if (!hasSchedule)
        return ScheduleUpdate::None;
    if (entry.COR != opened.COR)
        return ScheduleUpdate::Now;
    if (entry.MilesDrivenPerYr != opened.MilesDrivenPerYr)
        return ScheduleUpdate::AskUser;
    return ScheduleUpdate::None;
}

QString ScheduleUpdateQuestion() {
    return QStringLiteral("Your have updated the distance driven per year. The maintenance "
                          "schedule for this vehicle may be out of date.  Do you want ") +
           ProductName + QStringLiteral(" to update it? ");
}

Result<VehicleInfoSaved> SaveVehicleInformation(Database& db, const VehicleInfoSave& save) {
    // The failure names the step it stopped in; the steps before it go back too.
    QString action = IdentificationAction;
    Notices notices;
    Result<VehicleInfoSaved> result = [&]() -> Result<VehicleInfoSaved> {
        try {
            Transaction transaction(db);
            VehicleInfoSaved saved;
            const IdentityChange change = writeIdentification(db, save);
            saved.identityChanged = change.identity;
            saved.typeChanged = change.type;
            if (save.recomputeSchedule) {
                action = ScheduleAction;
                stepOf(RecomputeMaintenanceDue(db, save.identification.MilesDrivenPerYr,
                                               save.identification.COR, save.vehicleKey),
                       notices);
            }
            if (save.policy) {
                action = UpdateInsuranceAction;
                saved.insRecId = WritePolicy(db, *save.policy, notices);
            }
            transaction.commit();
            return saved;
        } catch (const EDatabaseError& error) {
            return databaseFailure(db, action, error);
        }
    }();
    result.addNotices(notices);
    return result;
}

} // namespace mobrivex
