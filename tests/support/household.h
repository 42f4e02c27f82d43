#pragma once

#include <QDate>
#include <QList>

namespace mobrivex {
class Database;
}

namespace mobrivex::test {

// A household's vehicle records over some years, for benchmarks and for
// tests that need a full data folder: vehicles with their maintenance
// schedules and logs, fuel purchases, registration fees, business use, loans,
// leases, insurance policies shared by the vehicles, service providers and
// to-dos. Every reading and reminder date is today's, so a page shows a
// vehicle without asking about its odometer.
struct HouseholdSize {
    int vehicles = 20;
    int years = 10;
    int maintenanceRows = 2000;
    int fuelPurchases = 5000;
    int todos = 300;
    int policies = 50;
    int tripsPerYear = 1; // each vehicle's trips, and its business expenses

    // Every count times factor; the years stay.
    HouseholdSize scaled(int factor) const;
    // As many vehicles, each with factor times the rows over the same years:
    // its log, fuel purchases, trips and expenses.
    HouseholdSize denser(int factor) const;
    // The rows the records hold (vehicles, log, fuel, to-dos, policies).
    int rows() const { return vehicles + maintenanceRows + fuelPurchases + todos + policies; }
};

struct Household {
    QList<int> vehicleKeys;
    QList<int> policyKeys;
};

// Adds the household to the database in one transaction; the same seed gives
// the same rows.
Household GenerateHousehold(Database& db, const HouseholdSize& size, const QDate& today,
                            unsigned seed = 1);

} // namespace mobrivex::test
