#pragma once

#include "platform/core/text_cuts.h"

#include <QString>

namespace mobrivex {

// A vehicle is shown by its own name, or by "Make, Model" when it has none.
// A direction the make leaves open (a right-to-left override) is closed
// before the comma, so it cannot reverse the model; the name's own is closed
// at its end, wherever it is shown.
inline QString VehicleCaptionText(const QString& vehName, const QString& make,
                                  const QString& model) {
    return vehName.isEmpty()
               ? closedDirections(make) + QStringLiteral(", ") + closedDirections(model)
               : closedDirections(vehName);
}

} // namespace mobrivex
