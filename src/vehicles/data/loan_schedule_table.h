#pragma once

#include "platform/core/result.h"
#include "vehicles/data/amortisation.h"

#include <QString>
#include <memory>

namespace mobrivex {

class Database;
class Query;

// The scratch table the printed schedule reads: six text columns holding the
// schedule's lines as they are printed, made for one printing and dropped
// after it.
inline const QString LoanScheduleTable = QStringLiteral("vtmplas");

// Drops a table left over from an earlier printing and makes it anew.
// The failure text ends with error code 744.
Result<> CreateLoanScheduleTable(Database& db);
// Empties the table and writes the schedule's lines in order, all or
// nothing. The failure text ends with error code 745.
Result<> FillLoanScheduleTable(Database& db, const LoanSchedule& schedule);
// Both steps above in one transaction: a table is left only when it holds
// the whole schedule. The failure is the one of the step that failed.
Result<> MakeLoanScheduleTable(Database& db, const LoanSchedule& schedule);
// The table's lines in order, for the printed schedule. A failure has the
// text of error code 745.
Result<std::unique_ptr<Query>> OpenLoanScheduleRows(Database& db);
// Drops the table; a failure is of no consequence (the next printing
// drops it first).
void DeleteLoanScheduleTable(Database& db) noexcept;

} // namespace mobrivex
