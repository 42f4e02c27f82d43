#pragma once

#include "platform/core/column_map.h"
#include "shell/data/vehicle_caption.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace mobrivex {

class Database;
class LiveQuery;

// The vehicle store (vehicle): every read and write of a vehicle's row goes
// through here, each part of the row through its one column map. It sits in
// the shell because the main window's Go-to list reads it too. The row
// routines raise EDatabaseError and are run inside the caller's guard.

// What the user identifies the vehicle by, with its two readings.
struct VehicleIdentification {
    QString Make;
    QString Model;
    int VYear = 0;
    QString VID;
    QString LicensePlateID;
    QString VehName;
    QString Type;
    int COR = 0;
    int MilesDrivenPerYr = 0;
    QStringList VNotes;
};
inline QString VehicleCaptionText(const VehicleIdentification& id) {
    return VehicleCaptionText(id.VehName, id.Make, id.Model);
}

// When the two readings were last set, and the days their reminders count from.
struct VehicleReadingDates {
    QDate DateCORUpdated;       // the odometer, by the program's daily advance
    QDate DateCORUpdatedByUser; // the odometer, typed by the user
    QDate DateCORUpdtRmndr;
    QDate DateMDPYUpdated; // the distance per year, typed by the user
    QDate DateMDPYUpdtRmndr;
};

// Months per unit of the registration's renewal period: "Year(s)" and "Month(s)".
inline constexpr int RenewalUnitYears = 12;
inline constexpr int RenewalUnitMonths = 1;

struct RegistrationExpiry {
    QDate LiExpDate; // null: none recorded
    int LiRenewalFreq = 1;
    int LiRenewalFreqUnit = RenewalUnitYears;
};

// The registration's calendar event and its alarm; 0 none.
struct RegistrationEvent {
    int AlarmID = 0;
    int EventID = 0;
};

struct VehicleRow {
    int VRecKey = 0;
    VehicleIdentification identification;
    VehicleReadingDates readings;
    RegistrationExpiry registration;
    RegistrationEvent registrationEvent;
};

// Make order (the tree), or key order (the lists).
enum class VehicleOrder { ByMake, ByKey };

QList<VehicleRow> ReadVehicleRows(Database& db, VehicleOrder order);
// None when there is no such vehicle.
std::optional<VehicleRow> ReadVehicleRow(Database& db, int vehicleKey);
// Adds a vehicle with its identification and reading dates, and gives its key.
int AppendVehicleRow(Database& db, const VehicleIdentification& identification,
                     const VehicleReadingDates& readings);
// The vehicle's whole row, live and open; empty when there is no such vehicle.
std::unique_ptr<LiveQuery> OpenVehicleRowQuery(Database& db, int vehicleKey);
// Rewrites the columns of the vehicle's row that change() alters, the rest as
// they are stored; false, writing nothing, when there is no such vehicle.
bool EditVehicleRow(Database& db, int vehicleKey, const std::function<void(VehicleRow&)>& change);

} // namespace mobrivex
