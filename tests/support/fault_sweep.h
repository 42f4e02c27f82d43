#pragma once

#include "faulty_disk.h"
#include "platform/core/result.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

namespace mobrivex::test {

// A write under trial: a name for the report and the work, run on a database
// opened on a copy of the fixture. It answers success or the failure it
// reports, with the notices met; an EDatabaseError that escapes it counts as
// a reported failure.
struct SweptWrite {
    QString name;
    std::function<Result<>(Database&)> run;
};

// A store's answer as the trial reads it: a value that tells of nothing done
// (false, none) is a failure with no message at all.
template <typename T> Result<> answerOf(const Result<T>& result) {
    Result<> answer;
    if (!result.ok()) {
        answer = result.failure();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!result.value())
            answer = Failure{QString(), QString()};
    } else if constexpr (requires { result.value().has_value(); }) {
        if (!result.value().has_value())
            answer = Failure{QString(), QString()};
    }
    answer.addNotices(result.notices());
    return answer;
}

// Makes a fixture folder for a sweep in the folder given: the shipped schema
// and starting rows, then the rows of the script. Gives its path.
QString makeSweepFixture(const QString& folder, const QString& rowsScript);

// The schema (tables and indexes) and every table of the database (the
// engine's key counters among them), row by row in key order, as text: what
// "the tables are as they were" compares.
QStringList dumpTables(Database& db);

struct SweepOutcome {
    int faultPoints = 0; // runs in which the fault was given
    QStringList broken;  // what went wrong in the runs that broke the rule
};

// Runs the write on a fresh copy of the fixture folder's database with the
// fault at n = 1, 2, ... until a run completes without the fault being given.
// After every run the file must pass the integrity check, and its tables must
// be exactly as after a run without faults while the write reports success,
// or exactly as before while it reports failure. A failure reported under the
// fault, and every failure met on the way, must carry the fault's kind and
// name its cause (never files corruption).
SweepOutcome sweepFaults(const QString& fixtureFolder, Fault fault, const SweptWrite& write);

// The sweep under every kind of fault, as test expectations; prints the
// number of fault points swept per kind.
void expectWholeUnderFaults(const QString& fixtureFolder, const SweptWrite& write);

} // namespace mobrivex::test
