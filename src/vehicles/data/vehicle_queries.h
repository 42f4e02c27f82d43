#pragma once

#include "platform/core/money.h"
#include "platform/core/result.h"
#include "vehicles/data/maintenance_store.h"

#include <QHash>
#include <QList>
#include <QString>

namespace mobrivex {

class Database;

// The vehicle records' statements over several tables: the one module here
// besides the stores that names tables in SQL. Every other module reads and
// writes a table through its store.

// Deletes the vehicle with every row recorded for it and their reminders,
// all or nothing; its insurance policies stay.
Result<> DeleteVehicleCascade(Database& db, int vehicleKey);

// Maintenance, repairs, registration fees, fuel and business expenses since
// January 1 of this year, plus the vehicle's share of its first policy's
// premium.
Result<Money> YearToDateCosts(Database& db, int vehicleKey);
// The same for many vehicles, by key, read at once (a vehicle with no costs
// has no entry).
Result<QHash<int, Money>> YearToDateCostsOfVehicles(Database& db, const QList<int>& vehicleKeys);

// The log list's rows with the vehicle's odometer (COR), for the log report;
// with :VRecKey.
QString LogReportSql(LogFilter filter, ListOrder order);

} // namespace mobrivex
