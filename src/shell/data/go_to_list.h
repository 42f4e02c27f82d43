#pragma once

#include "platform/core/result.h"

#include <QList>
#include <QString>

namespace mobrivex {

class Database;

// A vehicle as the main window's Go-to list offers it.
struct GoToVehicle {
    int VRecKey = 0;
    QString caption; // VehicleCaptionText of its name, make and model
};

// Every vehicle, in key order.
Result<QList<GoToVehicle>> ListGoToVehicles(Database& db);

} // namespace mobrivex
