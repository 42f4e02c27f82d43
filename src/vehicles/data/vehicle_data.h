#pragma once

#include "platform/core/locale_provider.h" // ShortDateText
#include "platform/core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace mobrivex {

class LiveQuery;

// ---- Lookups ----------------------------------------------------------------
// Each gives its default (empty text, 0) when there is no such row or the
// table cannot be read.

// The current vehicle's row, live and open; empty when there is no such
// vehicle. Raises EDatabaseError for the caller to report.
std::unique_ptr<LiveQuery> OpenCurrentVehicleQuery();
// One policy's row, or every policy in key order when insRecId is negative;
// live and open. Raises EDatabaseError.
std::unique_ptr<LiveQuery> OpenPolicyQuery(int insRecId);

int VehicleMilesPerYear(int vehicleKey);
int VehicleOdometer(int vehicleKey);
// The vehicle's own name, or "Make, Model"; empty when there is no such vehicle.
QString VehicleCaption(int vehicleKey);
QString VehicleTypeText(int vehicleKey);
// The description of a maintenance template item.
QString TemplateDescription(int mid);
QString LogDescription(int mnum);

// Record dates as the deletion questions show them, in the locale's short format.
QString DistLogTripDate(int distLogRecId);
QString ExpenseDate(int erRecId);
QString FeePaymentDate(int fRecKey);

// Every vehicle key as text, in key order. False when the table cannot be read.
bool ListVehicleKeys(QStringList& keys);
// The policy of the vehicle's first link row; -1 when none.
int FirstPolicyOfVehicle(int vehicleKey);
// The number of vehicles that share the policy.
int PolicyVehicleCount(int insRecId);

// ---- Vehicle types ----------------------------------------------------------

inline constexpr int VehicleTypeCount = 10;
inline constexpr int UnknownVehicleType = 10;

// "Sedan" .. "Other" for 0 .. 9; empty beyond.
QString VehicleTypeName(int index);
// The index of exactly that name, else UnknownVehicleType.
int VehicleTypeIndex(const QString& name);

// ---- Deletion -----------------------------------------------------------------

// Deletes the vehicle with every row recorded for it and their reminders,
// all or nothing; its insurance policies stay. True when it all went through.
bool DeleteVehicleCascade(int vehicleKey);
// Deletes the policy row and its premium to-do; the links stay (DeletePolicyLinks).
bool DeleteInsurancePolicy(int insRecId);

enum class PolicyLinkKey { ByVehicle, ByPolicy };
// Deletes the vehicle-policy links of a vehicle or of a policy.
bool DeletePolicyLinks(int key, PolicyLinkKey by);

bool RemoveAlarm(int alarmId);
bool RemoveEvent(int eventId);

// ---- Odometer and reminder dates ---------------------------------------------

// Advances the odometer by the distance estimated since it was last set, at
// most once a day. Reports a database failure itself.
void AutoUpdateOdometer(int vehicleKey);
// The dates from which the distance-per-year and odometer reminders count.
// Report a database failure themselves.
void SetMDPYReminderDate(int vehicleKey, const QDate& date);
void SetOdometerReminderDate(int vehicleKey, const QDate& date);

// ---- Costs ----------------------------------------------------------------------

// Maintenance, repairs, registration fees, fuel and business expenses since
// January 1 of this year, plus the vehicle's share of its first policy's
// premium. None when the tables cannot be read.
std::optional<Money> YearToDateCosts(int vehicleKey);

} // namespace mobrivex
