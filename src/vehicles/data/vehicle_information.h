#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/result.h"
#include "shell/data/vehicle_store.h"
#include "vehicles/data/insurance_policies.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// The vehicle information dialog's work on the data: the vehicle's
// identification with its odometer and distance per year, and the one save
// of OK (identification, schedule, policy) in one transaction.

// None when there is no such vehicle.
Result<std::optional<VehicleIdentification>> ReadVehicleIdentification(Database& db,
                                                                       int vehicleKey);

enum class IdentificationInput { Make, Model, Year, Odometer, MilesPerYear };
using IdentificationProblem = InputCheck<IdentificationInput>;
// The first check that fails; none when the identification may be saved.
std::optional<IdentificationProblem> CheckIdentification(const VehicleIdentification& entry);

// What becomes of the maintenance schedule after the odometer or the distance
// per year changed: a new reading moves it at once; a new distance alone is
// the user's choice.
enum class ScheduleUpdate { None, Now, AskUser };
ScheduleUpdate ScheduleUpdateAfter(const VehicleIdentification& opened,
                                   const VehicleIdentification& entry, bool hasSchedule);
// The question asked for AskUser.
QString ScheduleUpdateQuestion();

struct VehicleInfoSave {
    int vehicleKey = 0;
    VehicleIdentification identification;
    bool odometerEdited = false; // the user typed in the field, whatever the value
    bool milesPerYearEdited = false;
    bool recomputeSchedule = false;
    bool miles = true;                // the unit in use, whose schedule columns are recomputed
    std::optional<PolicySave> policy; // when the Insurance tab is in use
};

struct VehicleInfoSaved {
    bool identityChanged = false; // make, model or custom name
    bool typeChanged = false;
    int insRecId = -1; // the policy saved; -1 none
};

// Saves the identification, recomputes the schedule when asked and saves the
// policy, all or nothing. A failure names the step that failed.
Result<VehicleInfoSaved> SaveVehicleInformation(Database& db, const VehicleInfoSave& save);

} // namespace mobrivex
