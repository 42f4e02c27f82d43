/*
 * Looks up a vehicle's row and turns it into the MaintenanceVehicle the maintenance code works
 * with: its key, caption, COR, miles driven per year and the unit flag passed in. Both public
 * routines run the lookup inside guardDatabase under a named action; on a missing vehicle one
 * returns an empty optional and the other a warning failure.
 */
#include "vehicles/data/maintenance_vehicle.h"

#include "platform/core/database.h"
#include "shell/data/vehicle_store.h"
#include "vehicles/data/vehicle_records.h"

namespace mobrivex {

namespace {

// None when the vehicle is not recorded.
std::optional<MaintenanceVehicle> maintenanceVehicleRow(Database& db, int vehicleKey, bool miles) {
    const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
    if (!row)
        return std::nullopt;
    const VehicleIdentification& id = row->identification;
    return MaintenanceVehicle{vehicleKey, VehicleCaptionText(id), id.COR, id.MilesDrivenPerYr,
                              miles};
}

} // namespace

Result<std::optional<MaintenanceVehicle>> FindMaintenanceVehicle(Database& db, int vehicleKey,
                                                                 bool miles) {
    return guardDatabase(db, QStringLiteral("read automobile database"),
                         [&] { return maintenanceVehicleRow(db, vehicleKey, miles); });
}

Result<MaintenanceVehicle> ReadMaintenanceVehicle(Database& db, int vehicleKey, bool miles) {
    return guardDatabase(db, QStringLiteral("read vehicle information"),
                         [&]() -> Result<MaintenanceVehicle> {
                             const std::optional<MaintenanceVehicle> vehicle =
                                 maintenanceVehicleRow(db, vehicleKey, miles);
                             if (!vehicle) {
                                 // A vehicle that is gone yields a warning rather than an error,
                                 // with empty detail text.
                                 Failure removed{VehicleRemovedText, QString()};
                                 removed.warning = true;
                                 return removed;
                             }
                             return *vehicle;
                         });
}

} // namespace mobrivex
