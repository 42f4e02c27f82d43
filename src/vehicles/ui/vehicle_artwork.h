#pragma once

#include <QPixmap>

namespace mobrivex {

// The pictures of the vehicle pages and dialogs, drawn rather than shipped,
// each once per size.
enum class VehicleArt { Maintenance, Information, LoanLease, BusinessUse, Fuel };

QPixmap drawVehicleArt(VehicleArt kind, int size);
// The picture of a vehicle type (VehicleTypeName's index); any other index
// gives the generic car.
QPixmap drawVehicleType(int typeIndex, int size);

} // namespace mobrivex
