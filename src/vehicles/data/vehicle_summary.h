#pragma once

#include "platform/core/money.h"
#include "vehicles/data/vehicle_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace mobrivex {

class Database;

// The vehicle tree page's message: the upcoming tasks (the first open to-dos
// by due date), each vehicle's expenses since January 1, and the date the
// program was last used. Parts that cannot be read say so in their place.
struct SummaryLine {
    enum class Style { Heading, Plain };
    Style style = Style::Plain;
    QString text;
    bool operator==(const SummaryLine&) const = default;
};

// At most this many tasks are listed; one more adds a line " ...".
inline constexpr int SummaryTaskLimit = 7;
// A task's description is cut after this many characters, and " ..." tells
// that it goes on.
inline constexpr int SummaryDescriptionLength = 50;

// The money formatter shows an amount as currency with two decimals; the
// last-use date is null when it cannot be read.
using CurrencyFormatter = std::function<QString(Money)>;
QList<SummaryLine> BuildVehicleSummary(Database& db, const QDate& lastUsed,
                                       const CurrencyFormatter& currency);

// The same message in its parts, in their order, for a page that lists
// thousands of vehicles a slice per turn of the event loop:
// the upcoming tasks with their heading, and the expenses' heading;
QList<SummaryLine> SummaryOpeningLines(Database& db);
// the vehicles whose expenses are listed, in the order listed, or the line
// that stands in their place (no vehicles, or none readable);
struct SummaryVehicles {
    QList<VehicleHeader> vehicles;
    QList<SummaryLine> lines;
};
SummaryVehicles SummaryVehicleList(Database& db);
// each slice of those vehicles' lines, their costs read at once;
QList<SummaryLine> SummaryExpenseLines(Database& db, const QList<VehicleHeader>& vehicles,
                                       const CurrencyFormatter& currency);
// and the last use.
QList<SummaryLine> SummaryClosingLines(const QDate& lastUsed);

} // namespace mobrivex
