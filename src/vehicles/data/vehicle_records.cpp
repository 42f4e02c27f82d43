/*
 * Turns stored vehicle and policy rows into what the vehicle pages show, checks the add-vehicle
 * wizard's pages, and adds and removes vehicles. Each database routine runs its work inside
 * guardDatabase, so an error raised by the stores reaches the caller as a failed Result that names
 * the action. Reads go through the vehicle and policy stores and are reduced to headers or list
 * items. The wizard checks touch no database: each returns the first refused input, testing the
 * fields in a fixed order. Removal leaves the work to DeleteVehicleCascade and only rewords its
 * failure.
 */
#include "vehicles/data/vehicle_records.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/insurance_policies.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_queries.h"

#include <cstdlib>

namespace mobrivex {

namespace {

// A year below this is no 4-digit year at all; one outside the range after
// it is mistyped or pasted digits.
constexpr int EarliestModelYear = 1000;
// With today in year Y, a year from this value up to Y+1 passes.
constexpr int FirstModelYear = 1900;
// More than a car is driven in a year in any unit: a typing slip.
constexpr int MostDistancePerYear = 500000;
// Roughly the same yearly distance in each unit, so the default does not depend on the unit
// chosen.
constexpr int DefaultMilesPerYearInMiles = 15000;
constexpr int DefaultMilesPerYearInKilometres = 24000;

// Flattens a stored row to the fields the pages show. The caption is derived by VehicleCaptionText
// from the whole identification, not from make and model alone.
VehicleHeader headerOf(const VehicleRow& row) {
    const VehicleIdentification& id = row.identification;
    VehicleHeader h;
    h.key = row.VRecKey;
    h.make = id.Make;
    h.model = id.Model;
    h.caption = VehicleCaptionText(id);
    h.year = id.VYear;
    h.type = id.Type;
    h.odometer = id.COR;
    return h;
}

// Wraps a fixed Latin-1 message and its input so a check can return the result directly.
std::optional<InputProblem> problem(VehicleInput input, const char* message) {
    return InputProblem{input, QString::fromLatin1(message)};
}

} // namespace

Result<QList<VehicleHeader>> ListVehicles(Database& db, VehicleOrder order) {
    return guardDatabase(db, QStringLiteral("read the vehicle list"), [&] {
        QList<VehicleHeader> vehicles;
        // The order is passed through unchanged, so the headers come in whatever order
        // ReadVehicleRows gives.
        for (const VehicleRow& row : ReadVehicleRows(db, order))
            vehicles.append(headerOf(row));
        return vehicles;
    });
}

Result<std::optional<VehicleHeader>> ReadVehicleHeader(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("read vehicle information"), [&] {
        const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
        // None only when the store finds no row. A database error is a failed Result instead.
        return row ? std::optional(headerOf(*row)) : std::nullopt;
    });
}

Result<QList<PolicyListItem>> ListPolicies(Database& db) {
    return guardDatabase(db, QStringLiteral("read the insurance policies"), [&] {
        QList<PolicyListItem> policies;
        for (const PolicySummary& policy : ReadPolicySummaryRows(db, PolicyOrder::ByCompany))
            policies.append({policy.InsRecID, policy.caption()});
        return policies;
    });
}

QString OdometerDigits(int reading) {
    // Example: 1234567 shows as "234567", and -42 shows as "000042". The sign is dropped on a
    // 64-bit value, so even the most negative int has a magnitude.
    const qint64 shown = std::llabs(static_cast<qint64>(reading)) % 1000000;
    return QString::number(shown).rightJustified(OdometerDigitCount, QLatin1Char('0'));
}

std::optional<InputProblem> CheckMakePage(const QString& make, const QString& model, int year) {
    if (make.isEmpty())
        return problem(VehicleInput::Make, "Please enter make of vehicle.");
    if (model.isEmpty())
        return problem(VehicleInput::Model, "Please enter the vehicle model.");
    // This runs before the range check, so a two-digit entry such as 98 is asked for four digits
    // rather than told the range.
    if (year < EarliestModelYear)
        return problem(VehicleInput::Year, "Please enter the year of vehicle as a 4-digit number.");
    // Next year's models are accepted.
    const int lastModelYear = Clock::today().year() + 1;
    if (year < FirstModelYear || year > lastModelYear)
        return InputProblem{VehicleInput::Year,
                            QStringLiteral("Please enter the year of vehicle from %1 to %2.")
                                .arg(FirstModelYear)
                                .arg(lastModelYear)};
    return std::nullopt;
}

std::optional<InputProblem> CheckReadingsPage(int odometer, int milesPerYear,
                                              const QString& distanceUnit) {
    // A zero or negative reading is treated as not entered.
    if (odometer < 1)
        return problem(VehicleInput::Odometer, "Please enter current odometer reading.");
    if (milesPerYear < 1)
        return problem(VehicleInput::MilesPerYear, "Please enter estimated miles driven per year.");
    // The bound is shown grouped in the locale's style, and the unit word is lowercased, so
    // "Miles" becomes "miles".
    if (milesPerYear > MostDistancePerYear)
        return InputProblem{
            VehicleInput::MilesPerYear,
            QStringLiteral("Please enter an estimated distance driven per year of "
                           "at most %1 %2.")
                .arg(groupedNumberText(MostDistancePerYear), distanceUnit.toLower())};
    return std::nullopt;
}

std::optional<InputProblem> CheckNamePage(bool useCustomName, const QString& customName,
                                          int typeIndex) {
    if (useCustomName && customName.isEmpty())
        return problem(VehicleInput::CustomName,
                       "Please enter a custom name to identify your vehicle.");
    if (typeIndex < 0 || typeIndex >= VehicleTypeCount)
        return problem(VehicleInput::Type, "Please select a vehicle type.");
    return std::nullopt;
}

QString DefaultVehicleName(const QString& make, const QString& model) {
    return VehicleCaptionText(QString(), make, model);
}

int DefaultMilesPerYear(bool miles) {
    return miles ? DefaultMilesPerYearInMiles : DefaultMilesPerYearInKilometres;
}

Result<int> AddVehicle(Database& db, const NewVehicle& v) {
    return guardDatabase(db, QStringLiteral("add vehicle"), [&] {
        // Read once, so all five dates in the new row are the same day even if midnight passes.
        const QDate today = Clock::today();
        return AppendVehicleRow(db,
                                {v.make, v.model, v.year, v.vid, v.licensePlate, v.customName,
                                 v.type, v.odometer, v.milesPerYear, CopyListToMemo(v.notes)},
                                {today, today, today, today, today});
    });
}

Result<> RemoveVehicle(Database& db, int vehicleKey) {
    const Result<> deleted = DeleteVehicleCascade(db, vehicleKey);
    if (deleted)
        return deleted;
    // Told as the removal the user asked for, with the database's own words.
    Result<> removal = databaseFailure(db, QStringLiteral("remove vehicle"), deleted.failure());
    // The failure Result is new, so notices gathered before the delete failed are copied onto it.
    removal.addNotices(deleted.notices());
    return removal;
}

} // namespace mobrivex
