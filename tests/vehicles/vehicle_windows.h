#pragma once

#include "access_keys.h"
#include "vehicles/data/maintenance_vehicle.h"

#include <QString>
#include <vector>

namespace mobrivex {
class Database;
class ListSortOrder;
} // namespace mobrivex

namespace mobrivex::test {

// Every vehicle dialog and page, each opened over one vehicle and one of its
// maintenance items: the one table that the sweeps over all windows walk, so
// a new window is added once and every sweep sees it.
class VehicleWindows {
public:
    VehicleWindows(Database& db, int vehicleKey, const MaintenanceVehicle& vehicle, int item);
    std::vector<OpenWindow> all();

private:
    Database& db_;
    int vehicleKey_;
    MaintenanceVehicle vehicle_;
    int item_;
    const QString add_ = QStringLiteral("Add");
    const QString edit_ = QStringLiteral("Edit");
    const int none_ = -1;
    const int days_ = 40;
    ListSortOrder& sort_;
};

} // namespace mobrivex::test
