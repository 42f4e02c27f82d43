#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/result.h"
#include "vehicles/data/list_sort_order.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace mobrivex {

class Database;
class Query;

// The period a business-use report covers; a null date is not set.
struct PrintPeriod {
    QDate from;
    QDate to;
};

PrintPeriod YearToDatePeriod(const QDate& today);
PrintPeriod LastYearPeriod(const QDate& today);

// A date field of the period as the dialog holds it.
struct PeriodDateEntry {
    QDate date;
    bool valid = true;
};
enum class PeriodField { Begin, End };
using PeriodProblem = InputCheck<PeriodField>;

// The period the two dates make, and what is wrong with them; the period's
// dates are null where they could not be taken.
struct PeriodCheck {
    PrintPeriod period;
    std::optional<PeriodProblem> problem;
};
// "From" chosen: the dates as far as they are valid and in order; empty ones
// are left for later.
PeriodCheck ChooseFromToPeriod(const PeriodDateEntry& begin, const PeriodDateEntry& end);
// Printing with "From" chosen: the dates as they stand now, both required.
PeriodCheck CheckFromToPeriod(const PeriodDateEntry& begin, const PeriodDateEntry& end);

// "Period:  01/01/2023 To 12/31/2023".
QString PeriodCaption(const PrintPeriod& period);

// What a report lists: the trips (kind 0) or the expenses (kind 1).
enum class BusinessReportKind { DistanceLog = 0, Expenses = 1 };

// The report's rows: the vehicle's trips or expenses in the period, in the
// order of the list the dialog shows.
Result<std::unique_ptr<Query>> OpenBusinessReportQuery(Database& db, BusinessReportKind kind,
                                                       int vehicleKey, const PrintPeriod& period,
                                                       const ListSortOrder& order);

} // namespace mobrivex
