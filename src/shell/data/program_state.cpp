/*
 * Holds the one program-wide Globals and sets the distance unit together with its plural word.
 */
#include "shell/data/program_state.h"

namespace mobrivex {

Globals& globals() {
    static Globals g;
    return g;
}

void setDistanceUnit(const QString& measurementCode) {
    globals().distanceUnit = measurementCode;
    // Any code but "1" gives Kilometers.
    globals().distanceUnitPlural = measurementCode == QLatin1String("1")
                                       ? QStringLiteral("Miles")
                                       : QStringLiteral("Kilometers");
}

} // namespace mobrivex
