#pragma once

#include "test_support.h"

#include <QVariantMap>

namespace mobrivex::test {

// Rows of the vehicle tables that several tests build their fixtures from.

// A "Ford, Focus" with the values given besides; its key.
inline int addFordFocus(TempDataFolder& folder, const QVariantMap& more = {}) {
    QVariantMap values = more;
    values.insert(QStringLiteral("Make"), QStringLiteral("Ford"));
    values.insert(QStringLiteral("Model"), QStringLiteral("Focus"));
    return folder.insertRow(QStringLiteral("vehicle"), values);
}

inline QVariantMap vehicleRow(TempDataFolder& folder, int key) {
    return folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), key);
}

// One schedule row (the first shipped item) that recomputation moves: its
// next due distance starts at 1.
inline void addScheduleRow(TempDataFolder& folder, int vehicle) {
    folder.insertRow(QStringLiteral("vehmsch"), {{QStringLiteral("VRecKey"), vehicle},
                                                 {QStringLiteral("MID"), 1},
                                                 {QStringLiteral("FreqMiles"), 3000},
                                                 {QStringLiteral("FreqMons"), 6},
                                                 {QStringLiteral("NextMDueMiles"), 1},
                                                 {QStringLiteral("NMDIsUserEntered"), false},
                                                 {QStringLiteral("Activated"), true}});
}

} // namespace mobrivex::test
