/*
 * Checks that a database write stays whole when the disk fails under it. sweepFaults dumps the
 * fixture's tables and runs the write once without faults to learn the tables it should leave. It
 * then reruns the write on a fresh copy with the fault armed at the first, second, third counted
 * operation and so on, until a run finishes without the fault being given. After each run the
 * connection is closed and the file reopened by a new one, which checks integrity and dumps the
 * tables. verdict compares that dump with the before and after dumps, and every message that does
 * not name the fault's cause is collected.
 */
#include "fault_sweep.h"

#include "platform/core/database.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sqlite3.h>

namespace mobrivex::test {

namespace {

// Another program's lock is waited for only briefly: the wait itself is not on trial.
constexpr int SweepBusyTimeoutMs = 2;
// A write that gives more fault points than this never completes.
constexpr int MaxFaultPoints = 5000;

// Renders a cell so that its storage type shows: integer 5 gives "5", real 5.0 gives "5r" with 17
// significant digits so no value is rounded away, text "5" gives "'5'", and NULL gives NULL,
// distinct from the empty text "''".
QString cellText(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(s, column));
    case SQLITE_FLOAT:
        return QStringLiteral("%1r").arg(sqlite3_column_double(s, column), 0, 'g', 17);
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return QLatin1Char('\'') + QString::fromUtf8(text, sqlite3_column_bytes(s, column)) +
               QLatin1Char('\'');
    }
    }
}

// Each row comes out as the prefix followed by its cells joined by '|'. A step that ends in
// anything but SQLITE_DONE is reported through db.raise with the query, after the statement has
// been reset.
QStringList rowsOf(Database& db, const QString& sql, const QString& prefix) {
    sqlite3_stmt* s = db.prepare(sql);
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0, n = sqlite3_column_count(s); i < n; ++i)
            cells << cellText(s, i);
        rows << prefix + cells.join(QLatin1Char('|'));
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        db.raise(QStringLiteral("Cannot dump \"%1\"").arg(sql));
    return rows;
}

// Reads column 0 of each row as text; stepping stops silently at the first result that is not a
// row, with no error check.
QStringList firstColumn(Database& db, const QString& sql) {
    QStringList values;
    sqlite3_stmt* s = db.prepare(sql);
    while (sqlite3_step(s) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_reset(s);
    return values;
}

QString integrityOf(Database& db) {
    return firstColumn(db, QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(' '));
}

// Where the runs' databases live: in memory where the machine has a file
// system there, since every run syncs its writes to disk.
QString workbenchTemplate() {
    // /dev/shm is a memory-backed file system on Linux; elsewhere the system's temporary folder is
    // used. QTemporaryDir replaces the XXXXXX with a unique name.
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    return shared.isDir() && shared.isWritable()
               ? QStringLiteral("/dev/shm/mobrivex-sweep-XXXXXX")
               : QDir(QDir::tempPath()).filePath(QStringLiteral("mobrivex-sweep-XXXXXX"));
}

// A folder whose database is made anew from the fixture for every run.
class Workbench {
public:
    // The folder lives as long as the Workbench and is removed with it.
    explicit Workbench(const QString& fixtureFolder)
        : source_(Database::filePathIn(fixtureFolder)), dir_(workbenchTemplate()) {}

    // Every file is removed first: QFile::copy will not overwrite an existing file, and no journal
    // from an earlier run may lie beside the new copy when it is opened.
    QString freshCopy() {
        const QDir dir(dir_.path());
        for (const QString& name : dir.entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        if (!QFile::copy(source_, Database::filePathIn(dir_.path())))
            ADD_FAILURE() << "cannot copy the fixture " << source_.toStdString();
        return dir_.path();
    }

private:
    QString source_;
    QTemporaryDir dir_;
};

// One run's outcome, with integrity and tables read back through a fresh connection.
struct Run {
    bool reportedSuccess = false;
    QString raised;
    QStringList wrongCauses; // failures that do not tell the fault given
    QString integrity;
    QStringList tables;
};

// The kind of failure a fault should be reported as; Unreadable maps to DiskIO just as IoError
// does.
FailureKind kindOf(Fault fault) {
    switch (fault) {
    case Fault::IoError:
    case Fault::Unreadable:
        return FailureKind::DiskIO;
    case Fault::DiskFull:
        return FailureKind::DiskFull;
    case Fault::Locked:
        return FailureKind::InUse;
    }
    return FailureKind::Other;
}

// What is wrong with a message that should name the fault's cause, or nothing.
QString causeMismatch(const QString& text, FailureKind kind, FailureKind wanted,
                      const QString& folder) {
    // A message fails when its kind differs from the wanted one, when it lacks the causeText for
    // that kind and folder, or when it speaks of files corruption.
    const QString cause = causeText(wanted, folder);
    if (kind != wanted || !text.contains(cause) || text.contains(QLatin1String("Files corruption")))
        return QStringLiteral("\"%1\" does not name the cause \"%2\"").arg(text, cause);
    return QString();
}

// The failures of an answer given under the fault that do not name it.
QStringList wrongCauses(const Result<>& answer, Fault fault, const QString& folder) {
    // Error notices are checked on their text alone, with the wanted kind passed as their own. The
    // answer's failure, if any, is checked on its kind too. Empty results mean no mismatch and are
    // dropped.
    QStringList wrong;
    const FailureKind wanted = kindOf(fault);
    for (const Notice& notice : answer.notices()) {
        if (notice.kind != Notice::Kind::Error)
            continue;
        wrong << causeMismatch(notice.text, wanted, wanted, folder);
    }
    if (!answer.ok())
        wrong << causeMismatch(answer.failure().text, answer.failure().kind, wanted, folder);
    wrong.removeAll(QString());
    return wrong;
}

Run runOnce(const QString& folder, const SweptWrite& write, FaultyDisk& disk,
            std::optional<Fault> fault, int n) {
    Run run;
    {
        // The connection sits in its own block so it is closed before the check connection opens
        // the file. Arming after the open keeps the open's own operations out of the count.
        Database db(folder);
        db.setBusyTimeout(SweepBusyTimeoutMs);
        if (fault)
            disk.arm(*fault, n);
        try {
            const Result<> answer = write.run(db);
            run.reportedSuccess = answer.ok();
            // Causes are judged only when the fault was actually given; a run where it was not is
            // left to verdict's table comparison.
            if (fault && disk.fired())
                run.wrongCauses = wrongCauses(answer, *fault, db.folder());
        } catch (const EDatabaseError& e) {
            run.raised = e.message();
            // An escaped EDatabaseError leaves reportedSuccess false, so it counts as a reported
            // failure; its kind must match the fault's kind.
            if (fault && disk.fired() && e.kind() != kindOf(*fault))
                run.wrongCauses
                    << QStringLiteral("the error raised, \"%1\", has another kind").arg(run.raised);
        }
        // Disarmed before the connection closes, so the close runs on a sound disk.
        disk.disarm();
    }
    // A fresh connection, as the next start of the program would open it:
    // it rolls back what a failed write left in the journal.
    Database check(folder);
    run.integrity = integrityOf(check);
    run.tables = dumpTables(check);
    return run;
}

// Pads the shorter list with "(none)". With got holding 3 rows and wanted 4, the result is "row 3
// is (none), not" followed by wanted's last row.
QString firstDifference(const QStringList& got, const QStringList& wanted) {
    for (int i = 0; i < std::max(got.size(), wanted.size()); ++i) {
        const QString a = got.value(i, QStringLiteral("(none)"));
        const QString b = wanted.value(i, QStringLiteral("(none)"));
        if (a != b)
            return QStringLiteral("row %1 is %2, not %3").arg(i).arg(a, b);
    }
    return QString();
}

// What is wrong with a run, or nothing.
QString verdict(const Run& run, const QStringList& before, const QStringList& after) {
    // The checks go in order of weight: first a damaged file, then messages with the wrong cause,
    // then the tables. Success requires the after dump. Failure accepts only the before dump;
    // finding the after dump there means the write went through while reporting that it failed.
    if (run.integrity != QLatin1String("ok"))
        return QStringLiteral("the file fails its integrity check: ") + run.integrity;
    if (!run.wrongCauses.isEmpty())
        return run.wrongCauses.join(QStringLiteral("; "));
    if (run.reportedSuccess) {
        return run.tables == after
                   ? QString()
                   : QStringLiteral("success reported, but ") + firstDifference(run.tables, after);
    }
    if (run.tables == before)
        return QString();
    if (run.tables == after)
        return QStringLiteral("failure reported, yet the write went through");
    return QStringLiteral("failure reported and the tables are neither as before nor as after: ") +
           firstDifference(run.tables, before);
}

} // namespace

// The shipped schema and rows come from sourceDbFolder(). The rows script then runs on a
// connection opened once the file exists.
QString makeSweepFixture(const QString& folder, const QString& rowsScript) {
    const QDir source(sourceDbFolder());
    Database::createFromScripts(folder, {source.filePath(QStringLiteral("schema.sql")),
                                         source.filePath(QStringLiteral("rows.sql"))});
    Database db(folder);
    db.executeScript(rowsScript);
    return folder;
}

// Names come from sqlite_master, so the engine's own tables are dumped along with the program's.
// Each row is prefixed with its table's name and a colon, so equal rows in different tables never
// match.
QStringList dumpTables(Database& db) {
    // The schema first, so that a write that makes or drops an index is on trial too.
    QStringList dump = rowsOf(
        db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"),
        QStringLiteral("schema:"));
    const QStringList tables = firstColumn(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QString& table : tables) {
        dump << rowsOf(
            db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quotedIdentifier(table)),
            table + QLatin1Char(':'));
    }
    return dump;
}

// The before dump is taken from a fresh copy through a connection that is closed before any run. A
// clean run that fails or leaves the tables unchanged makes the sweep pointless, so it stops at
// once with a single entry.
SweepOutcome sweepFaults(const QString& fixtureFolder, Fault fault, const SweptWrite& write) {
    SweepOutcome outcome;
    FaultyDisk disk;
    Workbench bench(fixtureFolder);
    QStringList before;
    {
        Database db(bench.freshCopy());
        before = dumpTables(db);
    }
    const Run clean = runOnce(bench.freshCopy(), write, disk, std::nullopt, 0);
    if (!clean.reportedSuccess || clean.tables == before) {
        outcome.broken << QStringLiteral("without faults the write fails or changes nothing %1")
                              .arg(clean.raised);
        return outcome;
    }
    // Take a write that makes 37 counted operations: runs 1 to 37 give the fault and run 38 does
    // not. faultPoints ends at 37, and the loop returns after judging run 38.
    for (int n = 1; n <= MaxFaultPoints; ++n) {
        const Run run = runOnce(bench.freshCopy(), write, disk, fault, n);
        const bool given = disk.fired();
        if (given)
            ++outcome.faultPoints;
        if (const QString wrong = verdict(run, before, clean.tables); !wrong.isEmpty())
            outcome.broken << QStringLiteral("fault at %1: %2").arg(n).arg(wrong);
        if (!given)
            return outcome;
    }
    // Reached only when each of the MaxFaultPoints runs gave the fault.
    outcome.broken << QStringLiteral("still failing after %1 fault points").arg(MaxFaultPoints);
    return outcome;
}

// Unreadable is not among the kinds swept. A count of zero fault points also fails the test, since
// it means the write never reached an operation of that kind.
void expectWholeUnderFaults(const QString& fixtureFolder, const SweptWrite& write) {
    for (Fault fault : {Fault::IoError, Fault::DiskFull, Fault::Locked}) {
        const SweepOutcome outcome = sweepFaults(fixtureFolder, fault, write);
        std::cout << "[  SWEPT   ] " << write.name.toStdString() << ", "
                  << faultName(fault).toStdString() << ": " << outcome.faultPoints
                  << " fault points\n";
        EXPECT_GT(outcome.faultPoints, 0)
            << write.name.toStdString() << " under " << faultName(fault).toStdString();
        EXPECT_TRUE(outcome.broken.isEmpty())
            << write.name.toStdString() << " under " << faultName(fault).toStdString() << ":\n"
            << outcome.broken.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace mobrivex::test
