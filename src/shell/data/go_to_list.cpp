/*
 * Reads the vehicle rows in key order and lists each one as its key paired with the caption
 * VehicleCaptionText makes from the row's identification, all inside guardDatabase.
 */
#include "shell/data/go_to_list.h"

#include "platform/core/database.h"
#include "shell/data/vehicle_store.h"

namespace mobrivex {

Result<QList<GoToVehicle>> ListGoToVehicles(Database& db) {
    return guardDatabase(db, QStringLiteral("read automobile database"), [&] {
        QList<GoToVehicle> vehicles;
        for (const VehicleRow& row : ReadVehicleRows(db, VehicleOrder::ByKey))
            vehicles.append({row.VRecKey, VehicleCaptionText(row.identification)});
        return vehicles;
    });
}

} // namespace mobrivex
