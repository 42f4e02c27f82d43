#pragma once

#include "faulty_disk.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mobrivex {
class Database;
}

namespace mobrivex::test {

// A write under trial: a name for the report and the work, run on a database
// opened on a copy of the fixture. It answers whether it reports success; an
// EDatabaseError that escapes it counts as a reported failure.
struct SweptWrite {
    QString name;
    std::function<bool(Database&)> run;
};

// Makes a fixture folder for a sweep in the folder given: the shipped schema
// and starting rows, then the rows of the script. Gives its path.
QString makeSweepFixture(const QString& folder, const QString& rowsScript);

// Every table of the database (the engine's key counters among them), row by
// row in key order, as text: what "the tables are as they were" compares.
QStringList dumpTables(Database& db);

struct SweepOutcome {
    int faultPoints = 0; // runs in which the fault was given
    QStringList broken;  // what went wrong in the runs that broke the rule
};

// Runs the write on a fresh copy of the fixture folder's database with the
// fault at n = 1, 2, ... until a run completes without the fault being given.
// After every run the file must pass the integrity check, and its tables must
// be exactly as after a run without faults while the write reports success,
// or exactly as before while it reports failure.
SweepOutcome sweepFaults(const QString& fixtureFolder, Fault fault, const SweptWrite& write);

// The sweep under every kind of fault, as test expectations; prints the
// number of fault points swept per kind.
void expectWholeUnderFaults(const QString& fixtureFolder, const SweptWrite& write);

} // namespace mobrivex::test
