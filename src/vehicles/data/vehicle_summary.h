#pragma once

#include "platform/core/money.h"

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

} // namespace mobrivex
