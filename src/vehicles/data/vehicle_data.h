#pragma once

#include "platform/core/locale_provider.h" // shortDateText
#include "platform/core/result.h"
#include "vehicles/data/insurance_policies.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace mobrivex {

class Database;
class LiveQuery;

// The shared routines of the vehicle records: lookups, the vehicle types, the
// automatic odometer advance and the reminder dates. Each works on the
// database it is given, reads and writes through the stores of the tables it
// touches, and hands back a Result: a failure keeps the database's own words,
// and the text "Attempt to <action> failed. ..." names the action the dialogs
// report it with. Callers that go on with a default when a table cannot be
// read say so with valueOr. The deletion of a vehicle and its year-to-date
// costs, which span many tables, are in vehicle_queries.

// ---- Lookups ----------------------------------------------------------------
// Each gives its default (empty text, 0) when there is no such row.

// Live rows for the data routine that edits them, inside its own
// guardDatabase: these raise EDatabaseError like the rows themselves.
// The current vehicle's row, live and open; empty when there is no such vehicle.
std::unique_ptr<LiveQuery> OpenCurrentVehicleQuery(Database& db, int vehicleKey);
// One policy's row, or every policy in key order when insRecId is negative.
std::unique_ptr<LiveQuery> OpenPolicyQuery(Database& db, int insRecId);

Result<int> VehicleMilesPerYear(Database& db, int vehicleKey);
Result<int> VehicleOdometer(Database& db, int vehicleKey);
// The vehicle's own name, or "Make, Model"; empty when there is no such vehicle.
Result<QString> VehicleCaption(Database& db, int vehicleKey);
Result<QString> VehicleTypeText(Database& db, int vehicleKey);
// The description of a maintenance template item.
Result<QString> TemplateDescription(Database& db, int mid);
Result<QString> LogDescription(Database& db, int mnum);

// Record dates as the deletion questions show them, in the locale's short format.
Result<QString> DistLogTripDate(Database& db, int distLogRecId);
Result<QString> ExpenseDate(Database& db, int erRecId);
Result<QString> FeePaymentDate(Database& db, int fRecKey);

// Every vehicle key as text, in key order.
Result<QStringList> ListVehicleKeys(Database& db);
// The policy of the vehicle's first link row; -1 when none.
Result<int> FirstPolicyOfVehicle(Database& db, int vehicleKey);
// The number of vehicles that share the policy.
Result<int> PolicyVehicleCount(Database& db, int insRecId);

// ---- Maintenance log and schedule ---------------------------------------------

// From the log (maintenance rows of the item, linked by its description): the
// latest date done (null when none) and the highest reading done (0 when
// none). An item whose description cannot be read has no rows.
Result<QDate> LatestMaintDate(Database& db, int mid, int vehicleKey);
Result<int> LatestMaintReading(Database& db, int mid, int vehicleKey);
// True when the vehicle has at least one schedule row.
Result<bool> VehicleHasSchedule(Database& db, int vehicleKey);

// ---- Vehicle types ----------------------------------------------------------

inline constexpr int VehicleTypeCount = 10;
inline constexpr int UnknownVehicleType = 10;

// "Sedan" .. "Other" for 0 .. 9; empty beyond.
QString VehicleTypeName(int index);
// The index of exactly that name, else UnknownVehicleType.
int VehicleTypeIndex(const QString& name);

// ---- Deletion -----------------------------------------------------------------

// Deletes the policy row and its premium to-do; the links stay (DeletePolicyLinks).
Result<> DeleteInsurancePolicy(Database& db, int insRecId);
// Deletes the vehicle-policy links of a vehicle or of a policy.
Result<> DeletePolicyLinks(Database& db, int key, PolicyLinkKey by);

Result<> RemoveAlarm(Database& db, int alarmId);
// False when there is no such event.
Result<bool> RemoveEvent(Database& db, int eventId);

// ---- Odometer and reminder dates ---------------------------------------------

// Advances the odometer by the distance estimated since it was last set, at
// most once a day.
Result<> AutoUpdateOdometer(Database& db, int vehicleKey);
// The dates from which the distance-per-year and odometer reminders count.
Result<> SetMDPYReminderDate(Database& db, int vehicleKey, const QDate& date);
Result<> SetOdometerReminderDate(Database& db, int vehicleKey, const QDate& date);

} // namespace mobrivex
