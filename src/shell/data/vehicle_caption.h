#pragma once

#include <QString>

namespace mobrivex {

// A vehicle is shown by its own name, or by "Make, Model" when it has none.
inline QString VehicleCaptionText(const QString& vehName, const QString& make,
                                  const QString& model) {
    return vehName.isEmpty() ? make + QStringLiteral(", ") + model : vehName;
}

} // namespace mobrivex
