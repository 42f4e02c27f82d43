#pragma once

#include "test_support.h"

#include <QDate>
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

// A vehicle whose readings were typed on the day, so that showing it then
// asks nothing, with the values given besides; its key.
inline int addVehicleReadOn(TempDataFolder& folder, const QDate& day,
                            const QVariantMap& more = {}) {
    QVariantMap values = more;
    values.insert(QStringLiteral("COR"), 1000);
    values.insert(QStringLiteral("MilesDrivenPerYr"), 12000);
    for (const char* date : {"DateCORUpdated", "DateCORUpdatedByUser", "DateCORUpdtRmndr",
                             "DateMDPYUpdated", "DateMDPYUpdtRmndr"})
        values.insert(QString::fromLatin1(date), day);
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
