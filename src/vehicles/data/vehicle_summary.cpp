/*
 * Builds the vehicle tree page's message as a list of styled lines: a heading with the upcoming
 * open to-dos, a heading for year-to-date expenses, one line per vehicle with its cost, and a
 * closing line with the last-use date. BuildVehicleSummary calls the four public parts in that
 * order. A paged caller can call the parts itself, reading the vehicle list once and passing
 * slices of it to SummaryExpenseLines. The parts that read the database put a failed read into a
 * line of its own instead of failing the whole message.
 */
#include "vehicles/data/vehicle_summary.h"

#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h" // ProductName
#include "shell/data/todo_store.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_queries.h"
#include "vehicles/data/vehicle_records.h"

namespace mobrivex {

namespace {

const QString Indent(8, QLatin1Char(' '));

SummaryLine heading(const QString& text) {
    return {SummaryLine::Style::Heading, text};
}

SummaryLine plain(const QString& text) {
    return {SummaryLine::Style::Plain, text};
}

// Example: a valid date and a 60-character description give the indent, a space and the short
// date, then a space, the first 50 characters and " ...". An invalid date or an empty description
// leaves its part out, so with both missing only the indent remains.
QString taskText(const QDate& due, const QString& description) {
    QString line = Indent;
    if (due.isValid())
        line += QLatin1Char(' ') + shortDateText(due);
    if (!description.isEmpty()) {
        line += QLatin1Char(' ') + description.left(SummaryDescriptionLength);
        if (description.size() > SummaryDescriptionLength)
            line += QStringLiteral(" ...");
    }
    return line;
}

// The first open to-dos by due date; one more than the limit shows as " ...".
QList<SummaryLine> upcomingTasks(Database& db) {
    // An empty table shows "none". A table whose rows are all closed returns no lines at all,
    // which leaves the heading with nothing under it.
    if (ToDoTableEmpty(db))
        return {plain(Indent + QStringLiteral("none"))};
    ToDoSelection upcoming;
    upcoming.withoutDue = true;
    upcoming.openOnly = true;
    // The extra row is read only to learn whether more exist: with a limit of 7 and 8 rows read,
    // the eighth becomes " ..." instead of a task.
    upcoming.limit = SummaryTaskLimit + 1;
    upcoming.order = ToDoSelection::Order::DueThenScheduled;
    QList<SummaryLine> lines;
    for (const ToDoRow& row : ReadToDoRows(db, upcoming)) {
        if (lines.size() == SummaryTaskLimit) {
            lines.append(plain(Indent + QStringLiteral(" ...")));
            break;
        }
        lines.append(plain(taskText(row.Due, MemoToText(memoToLines(row.Description)))));
    }
    return lines;
}

} // namespace

QList<SummaryLine> SummaryOpeningLines(Database& db) {
    QList<SummaryLine> lines{heading(QStringLiteral("Upcoming Tasks"))};
    // Only a database exception is caught here. The expenses heading is appended in either case,
    // so the lines that follow come under it.
    try {
        lines += upcomingTasks(db);
    } catch (const EDatabaseError&) {
        lines.append(plain(Indent + QStringLiteral("information not available")));
    }
    lines.append(heading(QStringLiteral("Year-to-Date Total Expenses")));
    return lines;
}

SummaryVehicles SummaryVehicleList(Database& db) {
    const auto vehicles = ListVehicles(db, VehicleOrder::ByMake);
    // A failed list and an empty list both return no vehicles, so the caller skips the expense
    // lines and prints only the line in their place.
    if (!vehicles)
        return {{}, {plain(QStringLiteral("Information Not Available"))}};
    if (vehicles.value().isEmpty())
        return {{},
                {plain(QStringLiteral("There are no vehicles registered in ") + ProductName +
                       QStringLiteral("."))}};
    return {vehicles.value(), {}};
}

QList<SummaryLine> SummaryExpenseLines(Database& db, const QList<VehicleHeader>& vehicles,
                                       const CurrencyFormatter& currency) {
    QList<int> keys;
    for (const VehicleHeader& vehicle : vehicles)
        keys << vehicle.key;
    // All costs are read at once for the given keys. If that read fails, every vehicle still gets
    // its line, ending in " expense info not available". A key missing from the hash formats a
    // default-constructed Money, through QHash::value.
    const Result<QHash<int, Money>> costs = YearToDateCostsOfVehicles(db, keys);
    QList<SummaryLine> lines;
    for (const VehicleHeader& vehicle : vehicles)
        lines.append(plain(Indent + vehicle.caption +
                           (costs ? QLatin1Char(' ') + currency(costs.value().value(vehicle.key))
                                  : QStringLiteral(" expense info not available"))));
    return lines;
}

QList<SummaryLine> SummaryClosingLines(const QDate& lastUsed) {
    // A null date, meaning the last use could not be read, drops the closing heading altogether.
    if (!lastUsed.isValid())
        return {};
    return {heading(ProductName + QStringLiteral(" was last used on ") + shortDateText(lastUsed))};
}

QList<SummaryLine> BuildVehicleSummary(Database& db, const QDate& lastUsed,
                                       const CurrencyFormatter& currency) {
    QList<SummaryLine> lines = SummaryOpeningLines(db);
    const SummaryVehicles listed = SummaryVehicleList(db);
    lines += listed.lines;
    // The cost query runs only when vehicles were listed, never for an empty or failed list.
    if (!listed.vehicles.isEmpty())
        lines += SummaryExpenseLines(db, listed.vehicles, currency);
    return lines + SummaryClosingLines(lastUsed);
}

} // namespace mobrivex
