#pragma once

// The harness of the form benchmarks: data folders holding a household at a
// scale, the raw SQL behind a form timed straight on SQLite, and one row per
// form that prints the time to open it beside the time of its queries.
#include "household.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace mobrivex {
class Database;
}

namespace mobrivex::bench {

// The day every household is generated for and the clock reads.
QDate benchToday();

// The database of a data folder with the household at that scale (0: the
// folder as shipped, with no household; 1: test::HouseholdSize's standard
// household; 10: ten times that; -10: the standard vehicles, each with ten
// times the rows), made once per run and kept open.
Database& useHousehold(int scale);
const test::Household& householdAt(int scale);
test::HouseholdSize householdSizeAt(int scale);

// The middle value of the timings.
double median(std::vector<double> values);

// One statement as a form runs it, with its named parameters.
struct RawQuery {
    QString sql;
    QList<QPair<QString, QVariant>> params;
};
// Runs every statement straight on SQLite, reading each column of each row.
void runRawQueries(Database& db, const std::vector<RawQuery>& queries);
// The reads a form makes while open runs, as the engine ran them (values
// written in): for forms whose reads are spread over many modules.
std::vector<RawQuery> readsOf(Database& db, const std::function<void()>& open);

// Times a form at a scale: open opens it once (prepare and finish run around
// it, untimed). Each iteration opens it over the baseline folder (the same
// vehicles with no records), runs its raw queries and opens it at the scale,
// in turns; the row shows the medians of the three, the data-dependent part
// (open - empty) and its ratio to the queries. The benchmark's own time is the open's.
struct FormOpen {
    std::function<void()> prepare;
    std::function<void()> open;
    std::function<void()> finish;
};
void timeFormOpen(benchmark::State& state, int scale,
                  const std::function<FormOpen(int scale)>& formAt,
                  const std::function<std::vector<RawQuery>(Database&, int scale)>& queriesAt);

} // namespace mobrivex::bench
