#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/result.h"
#include "shell/data/vehicle_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// ---- Reading vehicles and policies ------------------------------------------

// What the pages and dialogs show of a vehicle.
struct VehicleHeader {
    int key = 0;
    QString caption; // its own name, or "Make, Model"
    QString make;
    QString model;
    int year = 0;
    QString type;
    int odometer = 0;
};

// Every vehicle in make order (the tree), or in key order (the lists).
Result<QList<VehicleHeader>> ListVehicles(Database& db, VehicleOrder order);
// One vehicle; none when there is no such vehicle.
Result<std::optional<VehicleHeader>> ReadVehicleHeader(Database& db, int vehicleKey);
// What a page or dialog opened on a vehicle that has since been removed shows.
inline const QString VehicleRemovedText = QStringLiteral("This vehicle has been removed.");
// What a write for a vehicle that is no longer recorded fails with.
inline const QString VehicleNotRecordedText = QStringLiteral("The vehicle is no longer recorded.");

// The odometer frame's six digits, hundred-thousands first: the reading's
// last six digits, with "0" where it has fewer.
inline constexpr int OdometerDigitCount = 6;
QString OdometerDigits(int reading);

// A policy as the tree and the policies page list it: "Company, PolNum".
struct PolicyListItem {
    int key = 0;
    QString caption;
};
// Every policy in company order.
Result<QList<PolicyListItem>> ListPolicies(Database& db);

// ---- Adding a vehicle -------------------------------------------------------

// What the add-vehicle wizard gathers.
struct NewVehicle {
    QString make;
    QString model;
    int year = 0;
    int odometer = 0;
    int milesPerYear = 0;
    QString type;       // a type name
    QString customName; // empty: the vehicle is shown as "Make, Model"
    QString vid;
    QString licensePlate;
    QStringList notes;
};

// The input a wizard check refused, with the message the user reads.
enum class VehicleInput { Make, Model, Year, Odometer, MilesPerYear, CustomName, Type };
using InputProblem = InputCheck<VehicleInput>;

// The checks of the wizard's pages, in order; none when the page may be left.
std::optional<InputProblem> CheckMakePage(const QString& make, const QString& model, int year);
// distanceUnit: the plural unit word in use ("Miles"), which the bound's
// message names.
std::optional<InputProblem> CheckReadingsPage(int odometer, int milesPerYear,
                                              const QString& distanceUnit);
std::optional<InputProblem> CheckNamePage(bool useCustomName, const QString& customName,
                                          int typeIndex);

// The name a vehicle goes by when the user gives it none.
QString DefaultVehicleName(const QString& make, const QString& model);
// The distance per year offered for a new vehicle, in the unit in use.
int DefaultMilesPerYear(bool miles);

// Adds the vehicle with every reading dated today and gives its key. It has
// no maintenance schedule yet: the maintenance dialog builds it on first use.
Result<int> AddVehicle(Database& db, const NewVehicle& vehicle);

// ---- Removing a vehicle -----------------------------------------------------

// Deletes the vehicle with everything recorded for it, all or nothing; its
// insurance policies stay.
Result<> RemoveVehicle(Database& db, int vehicleKey);

} // namespace mobrivex
