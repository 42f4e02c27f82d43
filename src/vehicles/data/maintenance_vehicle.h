#pragma once

#include "platform/core/result.h"

#include <QString>
#include <optional>

namespace mobrivex {

class Database;

// What the maintenance dialog, its item dialogs and the reminder walks read
// of one vehicle, through the vehicle store.
struct MaintenanceVehicle {
    int key = 0;
    QString caption;      // its own name, or "Make, Model"
    int odometer = 0;     // COR
    int milesPerYear = 0; // MilesDrivenPerYr, in the unit in use
    bool miles = true;    // the unit in use, whose schedule columns are read and written
};
// The vehicle with the unit in use. A vehicle that is no longer recorded is
// refused: nothing may be written for it.
Result<MaintenanceVehicle> ReadMaintenanceVehicle(Database& db, int vehicleKey, bool miles);
// The same vehicle for a routine that goes on without it: none when it is not recorded.
Result<std::optional<MaintenanceVehicle>> FindMaintenanceVehicle(Database& db, int vehicleKey,
                                                                 bool miles);

} // namespace mobrivex
