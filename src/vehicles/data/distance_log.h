#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/result.h"
#include "vehicles/data/list_sort_order.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// ---- The trip list ------------------------------------------------------------------

// The distance log's sort: "Date", "Business Purpose", "Odom. Reading Begin",
// "Odom. Reading End", "Business Distance", "Commuter Distance", "Personal Distance".
ListSortOrder& DistanceLogSort();

struct Trip {
    QDate date;
    QString purpose;
    int begin = 0;
    int end = 0;
    int business = 0;
    int commuter = 0;
    int personal = 0;
};

struct TripRow {
    int key = 0;
    Trip trip;
};

struct DistanceLog {
    QList<TripRow> rows;
    qint64 totalBusiness = 0; // over every trip of the vehicle
};

Result<DistanceLog> ListDistanceLog(Database& db, int vehicleKey, const ListSortOrder& order);
// The purposes typed so far, of every vehicle, in name order.
Result<QStringList> ListBusinessPurposes(Database& db);
// The statement of the trips in a period (:VRecKey, :FromDate, :ToDate, both
// days included) in the list's order, for the report.
QString TripsInPeriodSql(const ListSortOrder& order);
// The trip's date, inside the caller's guard; none when there is no such trip.
std::optional<QDate> TripDateRow(Database& db, int tripKey);

// Deletes the trip and gives the vehicle's new business total.
Result<qint64> DeleteTrip(Database& db, int vehicleKey, int tripKey);

// None when the trip is gone.
Result<std::optional<Trip>> LoadTrip(Database& db, int vehicleKey, int tripKey);
// Writes the trip under its key, or adds it when the key is 0 or less; gives its key.
Result<int> SaveTrip(Database& db, int vehicleKey, int tripKey, const Trip& trip);

// ---- The trip's distances -------------------------------------------------------------

// The distance from the readings, worked out anew each time: 0 unless the
// end is beyond the beginning.
int DistanceTraveled(int begin, int end);
// What is left for business once commuting and personal use are taken off
// the distance traveled; none when nothing is left to split or they exceed it.
std::optional<int> BusinessDistanceOf(int traveled, int commuter, int personal);

// The distance button: the readings must go up.
std::optional<QString> CheckTripReadings(int begin, int end);
// The business button, after the readings: what is not business may not
// exceed the distance traveled.
std::optional<QString> CheckNonBusinessDistances(int traveled, int commuter, int personal);

// The trip dialog's fields; a field's "valid" is its own check.
struct TripEntry {
    Trip trip;
    bool endValid = true;
    bool beginValid = true;
    bool businessValid = true;
    bool commuterValid = true;
    bool personalValid = true;
};
enum class TripField { Date, Purpose, End, Begin, Business, Commuter, Personal };
using TripProblem = InputCheck<TripField>;

// The OK checks. Once the date, purpose and readings passed, the distance
// traveled is worked out, and the business distance when the other
// distances fit in it; the dialog shows both.
struct TripCheck {
    std::optional<TripProblem> problem;
    bool readingsPassed = false;
    int traveled = 0;
    int business = 0;
};
TripCheck CheckTrip(const TripEntry& entry, const QDate& today);

} // namespace mobrivex
