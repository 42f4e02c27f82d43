#include "vehicles/data/vehicle_information.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/write_steps.h"

namespace mobrivex {

namespace {

const QString IdentificationAction = QStringLiteral("update vehicle identification");
const QString ScheduleAction = QStringLiteral("update maintenance schedule");

struct IdentityChange {
    bool identity = false;
    bool type = false;
};

IdentityChange writeIdentification(Database& db, const VehicleInfoSave& save) {
    const VehicleIdentification& entry = save.identification;
    LiveQuery row(db, QStringLiteral("vehicle"), QStringLiteral("WHERE VRecKey = :VRecKey"));
    row.setInteger(QStringLiteral("VRecKey"), save.vehicleKey);
    row.open();
    if (row.eof())
        throw EDatabaseError(QStringLiteral("The vehicle is no longer recorded."));
    IdentityChange change;
    change.identity = row.field(QStringLiteral("Make")).asString() != entry.Make ||
                      row.field(QStringLiteral("Model")).asString() != entry.Model ||
                      row.field(QStringLiteral("VehName")).asString() != entry.VehName;
    change.type = row.field(QStringLiteral("Type")).asString() != entry.Type;
    const QDate today = Clock::today();
    row.edit();
    row.field(QStringLiteral("Make")).setString(entry.Make);
    row.field(QStringLiteral("Model")).setString(entry.Model);
    row.field(QStringLiteral("VYear")).setInteger(entry.VYear);
    row.field(QStringLiteral("VehName")).setString(entry.VehName);
    row.field(QStringLiteral("Type")).setString(entry.Type);
    row.field(QStringLiteral("VID")).setString(entry.VID);
    row.field(QStringLiteral("LicensePlateID")).setString(entry.LicensePlateID);
    if (save.odometerEdited) {
        row.field(QStringLiteral("COR")).setInteger(entry.COR);
        row.field(QStringLiteral("DateCORUpdatedByUser")).setDate(today);
    }
    if (save.milesPerYearEdited) {
        row.field(QStringLiteral("MilesDrivenPerYr")).setInteger(entry.MilesDrivenPerYr);
        row.field(QStringLiteral("DateMDPYUpdated")).setDate(today);
        row.field(QStringLiteral("DateMDPYUpdtRmndr")).setDate(today);
    }
    row.field(QStringLiteral("VNotes")).setLines(CopyListToMemo(entry.VNotes));
    row.post();
    return change;
}

} // namespace

Result<std::optional<VehicleIdentification>> ReadVehicleIdentification(Database& db,
                                                                       int vehicleKey) {
    return guardDatabase(db, IdentificationAction, [&]() -> std::optional<VehicleIdentification> {
        Query row(db, QStringLiteral("SELECT * FROM vehicle WHERE VRecKey = :VRecKey"));
        row.setInteger(QStringLiteral("VRecKey"), vehicleKey);
        row.open();
        if (row.eof())
            return std::nullopt;
        VehicleIdentification id;
        id.Make = row.field(QStringLiteral("Make")).asString();
        id.Model = row.field(QStringLiteral("Model")).asString();
        id.VYear = row.field(QStringLiteral("VYear")).asInt();
        id.VID = row.field(QStringLiteral("VID")).asString();
        id.LicensePlateID = row.field(QStringLiteral("LicensePlateID")).asString();
        id.VehName = row.field(QStringLiteral("VehName")).asString();
        id.Type = row.field(QStringLiteral("Type")).asString();
        id.COR = row.field(QStringLiteral("COR")).asInt();
        id.MilesDrivenPerYr = row.field(QStringLiteral("MilesDrivenPerYr")).asInt();
        id.VNotes = row.field(QStringLiteral("VNotes")).asLines();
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
