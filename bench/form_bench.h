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

// The data folder with the household at that scale (0: the folder as shipped,
// with no household; 1: test::HouseholdSize's standard household; 10: ten
// times that), made once per run; it becomes the program's data folder.
Database& useHousehold(int scale);
const test::Household& householdAt(int scale);
test::HouseholdSize householdSizeAt(int scale);

// One statement as a form runs it, with its named parameters.
struct RawQuery {
    QString sql;
    QList<QPair<QString, QVariant>> params;
};
// Runs every statement straight on SQLite, reading each column of each row.
void runRawQueries(Database& db, const std::vector<RawQuery>& queries);

// The median milliseconds of runs of work, after one run not counted.
double medianMs(int runs, const std::function<void()>& work);

// Times a form at a scale: work opens it once (prepare and finish run around
// it, untimed). The row shows the open's time (the benchmark's own, manual),
// the same open over the empty data folder, the raw queries behind the open,
// the data-dependent part (open - empty) and its ratio to the queries.
struct FormOpen {
    std::function<void()> prepare;
    std::function<void()> open;
    std::function<void()> finish;
};
void timeFormOpen(benchmark::State& state, int scale,
                  const std::function<FormOpen(int scale)>& formAt,
                  const std::function<std::vector<RawQuery>(Database&, int scale)>& queriesAt);

} // namespace mobrivex::bench
