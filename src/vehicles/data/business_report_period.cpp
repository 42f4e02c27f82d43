/*
 * Works out the period a business-use report covers, either from a preset or from two typed dates.
 * The typed dates are checked into a period plus a message naming the field to correct. The file
 * also writes the period's caption and opens the query for the vehicle's trips or expenses in that
 * period. ChooseFromToPeriod leaves empty dates for later, while CheckFromToPeriod requires both.
 */
#include "vehicles/data/business_report_period.h"

#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"

namespace mobrivex {

namespace {

const QString BeginNotValid =
    QStringLiteral("The beginning date is not valid.  Please make correction.");
const QString EndNotValid =
    QStringLiteral("The ending date is not valid.  Please make correction.");
const QString OutOfOrder =
    QStringLiteral("The beginning date cannot be later than the ending date.  Please make "
                   "correcion.");

// A date counts only when its field holds a parsable entry and IsValidDate accepts it; otherwise
// it is null, meaning not set.
QDate setDate(const PeriodDateEntry& entry) {
    return entry.valid && IsValidDate(entry.date) ? entry.date : QDate();
}

} // namespace

PrintPeriod YearToDatePeriod(const QDate& today) {
    return {QDate(today.year(), 1, 1), today};
}

PrintPeriod LastYearPeriod(const QDate& today) {
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
}

PeriodCheck ChooseFromToPeriod(const PeriodDateEntry& begin, const PeriodDateEntry& end) {
    // An unparsable field clears only its own date; the other date keeps whatever it holds.
    if (!begin.valid)
        return {{QDate(), setDate(end)}, PeriodProblem{PeriodField::Begin, BeginNotValid}};
    if (!end.valid)
        return {{setDate(begin), QDate()}, PeriodProblem{PeriodField::End, EndNotValid}};
    const PrintPeriod period{setDate(begin), setDate(end)};
    // Only two set dates can be out of order, and an empty one passes. For example, 1 March to 1
    // February is refused and both dates are cleared.
    if (period.from.isValid() && period.to.isValid() && period.to < period.from)
        return {{}, PeriodProblem{PeriodField::Begin, OutOfOrder}};
    return {period, std::nullopt};
}

PeriodCheck CheckFromToPeriod(const PeriodDateEntry& begin, const PeriodDateEntry& end) {
    if (!begin.valid)
        return {{}, PeriodProblem{PeriodField::Begin, BeginNotValid}};
    const PrintPeriod period{setDate(begin), setDate(end)};
    // Unlike the choosing check, an empty beginning is an error here. The end is looked at only
    // after the beginning passes.
    if (!period.from.isValid())
        return {
            {},
            PeriodProblem{PeriodField::Begin, QStringLiteral("Please enter the beginning date.")}};
    if (!end.valid)
        return {{period.from, QDate()}, PeriodProblem{PeriodField::End, EndNotValid}};
    if (!period.to.isValid())
        return {{period.from, QDate()},
                PeriodProblem{PeriodField::End, QStringLiteral("Please enter the ending date.")}};
    if (period.to < period.from)
        return {{}, PeriodProblem{PeriodField::Begin, OutOfOrder}};
    return {period, std::nullopt};
}

QString PeriodCaption(const PrintPeriod& period) {
    return QStringLiteral("Period:  ") + shortDateText(period.from) + QStringLiteral(" To ") +
           shortDateText(period.to);
}

Result<std::unique_ptr<Query>> OpenBusinessReportQuery(Database& db, BusinessReportKind kind,
                                                       int vehicleKey, const PrintPeriod& period,
                                                       const ListSortOrder& order) {
    const bool trips = kind == BusinessReportKind::DistanceLog;
    return guardDatabase(
        db, trips ? QStringLiteral("access distance log") : QStringLiteral("access expense record"),
        [&] {
            // The same three parameters below are bound for either kind; TripsInPeriodSql uses
            // exactly these placeholders.
            auto query = std::make_unique<Query>(db, trips ? TripsInPeriodSql(order)
                                                           : ExpensesInPeriodSql(order));
            query->setInteger(QStringLiteral("VRecKey"), vehicleKey);
            query->setDate(QStringLiteral("FromDate"), period.from);
            query->setDate(QStringLiteral("ToDate"), period.to);
            // The query is already open when it is returned, so the caller owns it and can read
            // rows straight away.
            query->open();
            return query;
        });
}

} // namespace mobrivex
