/*
 * Checks that the database layer keeps a write inside a Transaction whole when the disk fails,
 * fills, or is locked mid-write. The fault_sweep helpers run a named write once at each fault
 * point, and the sweep itself is shown to catch both an unguarded write and a failure text that
 * lost its cause. The Ledger fixture builds a fresh database of forty wide ledger rows, each with
 * one links row. Further tests cover what happens after the engine itself ends a transaction,
 * waiting on another connection's write lock, and how result codes map to a failure text naming
 * the folder.
 */
#include "fault_sweep.h"
#include "faulty_disk.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/result.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A table of rows wide enough that a write touches several pages.
class Ledger : public ::testing::Test {
protected:
    // Ledger Amount is i × 1.25, so row 40 holds 50. Every links row names the Id of one ledger
    // row.
    void SetUp() override {
        Database::createIn(dir.path());
        Database db(dir.path());
        db.executeScript(QStringLiteral(
            "CREATE TABLE ledger (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Amount REAL);"
            "CREATE TABLE links (LedgerId INTEGER, Note TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
            " INSERT INTO ledger (Name, Amount) SELECT printf('%.400c%d', 'x', i), i * 1.25"
            " FROM n;"
            "INSERT INTO links SELECT Id, 'link ' || Id FROM ledger;"));
    }

    static void run(Database& db, const QString& sql) { Query(db, sql).execute(); }

    // The rows of one key go; the rest are renumbered: many pages, several statements.
    static void rework(Database& db) {
        // With forty rows, Ids 3 through 39 (thirteen keys) lose both their links and their ledger
        // rows.
        run(db, QStringLiteral("DELETE FROM links WHERE LedgerId % 3 = 0"));
        run(db, QStringLiteral("DELETE FROM ledger WHERE Id % 3 = 0"));
        // Doubling every Name makes the update rewrite much more data than it read, so faults can
        // land partway through.
        run(db, QStringLiteral("UPDATE ledger SET Amount = Amount * 2, Name = Name || Name"));
        run(db, QStringLiteral("INSERT INTO ledger (Name, Amount) VALUES ('added', 1)"));
    }

    QString folder() const { return dir.path(); }

    QTemporaryDir dir;
};

// Holds the write lock of the folder's database from another connection
// until released, as another program would.
class OtherProgram {
public:
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. Every other
    // connection's write then waits or fails until release commits.
    explicit OtherProgram(const QString& folder) : db_(folder) {
        db_.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void release() { db_.executeScript(QStringLiteral("COMMIT")); }

private:
    Database db_;
};

} // namespace

TEST_F(Ledger, AWriteInOneTransactionIsWholeUnderEveryFault) {
    expectWholeUnderFaults(folder(), {QStringLiteral("rework"), [](Database& db) {
                                          Transaction transaction(db);
                                          rework(db);
                                          transaction.commit();
                                          return Result<>();
                                      }});
}

// The inner Transaction's failure is caught and ignored. If the engine has already rolled back the
// outer transaction, rework must throw rather than run in autocommit, and the sweep checks that no
// partial result survives.
TEST_F(Ledger, AFailureLetPassInsideATransactionNeverLetsTheRestRunOutsideIt) {
    // As a cascade lets a reminder that cannot be deleted pass: a failure the
    // engine answers by ending the transaction must still fail the whole.
    expectWholeUnderFaults(folder(),
                           {QStringLiteral("rework letting a failure pass"), [](Database& db) {
                                Transaction transaction(db);
                                try {
                                    Transaction reminder(db);
                                    run(db, QStringLiteral("DELETE FROM links"));
                                    reminder.commit();
                                } catch (const EDatabaseError&) {
                                }
                                rework(db);
                                transaction.commit();
                                return Result<>();
                            }});
}

// Without a transaction, each statement commits on its own, so a fault after the first leaves the
// ledger half reworked. The sweep must report at least one broken run.
TEST_F(Ledger, TheSweepFindsAWriteThatIsNotWhole) {
    const SweepOutcome outcome =
        sweepFaults(folder(), Fault::IoError,
                    {QStringLiteral("rework without a transaction"), [](Database& db) {
                         rework(db);
                         return Result<>();
                     }});
    EXPECT_GT(outcome.faultPoints, 0);
    EXPECT_FALSE(outcome.broken.isEmpty());
}

// databaseFailureText is given no error here, so the text cannot name what the fault was. The
// sweep must flag the first broken run for that reason under each fault kind.
TEST_F(Ledger, TheSweepFindsAFailureThatDoesNotNameItsCause) {
    // The cause dropped on the way, as a write that words every failure alike.
    const auto blamingTheFiles = [](Database& db) -> Result<> {
        try {
            Transaction transaction(db);
            rework(db);
            transaction.commit();
            return {};
        } catch (const EDatabaseError& error) {
            return Failure{databaseFailureText(QStringLiteral("rework"), db.folder()),
                           error.message()};
        }
    };
    for (Fault fault : {Fault::IoError, Fault::DiskFull, Fault::Locked}) {
        const SweepOutcome outcome =
            sweepFaults(folder(), fault, {QStringLiteral("rework"), blamingTheFiles});
        EXPECT_GT(outcome.faultPoints, 0);
        ASSERT_FALSE(outcome.broken.isEmpty()) << faultName(fault).toStdString();
        EXPECT_TRUE(outcome.broken.first().contains(QStringLiteral("does not name the cause")))
            << outcome.broken.first().toStdString();
    }
}

TEST_F(Ledger, NothingRunsAfterTheEngineEndedTheTransaction) {
    FaultyDisk disk;
    Database db(folder());
    {
        Transaction transaction(db);
        disk.arm(Fault::IoError, 1);
        EXPECT_THROW(run(db, QStringLiteral("DELETE FROM links")), EDatabaseError);
        disk.disarm();
        // The I/O error made the engine roll back, and the Database records that the transaction
        // is gone.
        EXPECT_TRUE(db.transactionEnded());
        try {
            // This statement must fail instead of running in autocommit, and its error must carry
            // the earlier I/O failure as its code.
            run(db, QStringLiteral("DELETE FROM ledger"));
            ADD_FAILURE() << "a statement ran outside the ended transaction";
        } catch (const EDatabaseError& e) {
            // The low byte of the code is the primary result code, so an extended code still
            // matches 10.
            EXPECT_EQ(e.code() & 0xff, 10) << "keeps the cause (an I/O error)";
        }
        EXPECT_THROW(transaction.commit(), EDatabaseError);
    }
    // Leaving the scope clears the ended flag. Both tables keep their rows because the rollback
    // undid the first delete.
    EXPECT_FALSE(db.transactionEnded());
    EXPECT_FALSE(db.tableIsEmpty(QStringLiteral("ledger")));
    EXPECT_FALSE(db.tableIsEmpty(QStringLiteral("links")));
}

TEST_F(Ledger, AStatementThatFailsWhileTheTransactionStandsLeavesTheRestToTheCaller) {
    Database db(folder());
    Transaction transaction(db);
    run(db, QStringLiteral("DELETE FROM links WHERE LedgerId = 1"));
    // Id 2 already exists, so the insert fails on the primary key. The engine leaves the
    // transaction open, and the code continues in it.
    EXPECT_THROW(run(db, QStringLiteral("INSERT INTO ledger (Id) VALUES (2)")), EDatabaseError);
    EXPECT_FALSE(db.transactionEnded());
    run(db, QStringLiteral("DELETE FROM links WHERE LedgerId = 2"));
    transaction.commit();
    // The deletes for LedgerId 1 and 2 both committed, so nothing is left for this delete to
    // remove.
    EXPECT_EQ(Query(db, QStringLiteral("DELETE FROM links WHERE LedgerId <= 2")).execute(), 0);
}

TEST_F(Ledger, ATransactionWaitsForAnotherProgramsLockWithinTheBusyTimeout) {
    OtherProgram other(folder());
    Database db(folder());
    // With the largest timeout, the wait can only end by the other connection releasing its lock.
    // The callback does that on the first busy wait.
    db.setBusyTimeout(std::numeric_limits<int>::max());
    // The other program lets go once this one waits for the write lock.
    int waits = 0;
    db.setWhenBusy([&] {
        if (waits++ == 0)
            other.release();
    });
    Transaction transaction(db);
    run(db, QStringLiteral("DELETE FROM links"));
    transaction.commit();
    EXPECT_GE(waits, 1) << "the lock was met";
    EXPECT_TRUE(db.tableIsEmpty(QStringLiteral("links")));
}

TEST_F(Ledger, ADatabaseHeldByAnotherProgramGetsItsOwnMessage) {
    OtherProgram other(folder());
    Database db(folder());
    // A short timeout makes the Transaction fail on the held lock. guardDatabase turns that
    // exception into a failed Result with its text.
    db.setBusyTimeout(20);
    const Result<> result = guardDatabase(db, QStringLiteral("update the ledger"), [&db] {
        Transaction transaction(db);
        run(db, QStringLiteral("DELETE FROM links"));
        transaction.commit();
    });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure().text,
              QStringLiteral("Attempt to update the ledger failed.  Likely cause of problem:  The "
                             "database in %1 is in use by another program.")
                  .arg(folder()));
    other.release();
}

// Extended codes map by their low byte: 517 & 0xff is 5, 778 & 0xff is 10 and 1544 & 0xff is 8.
// Each therefore gets the text of its primary code. Code 0 gets the same text as 11 and 26. The
// folder is quoted exactly as given.
TEST(DatabaseFailureText, NamesTheCauseTheFailureShows) {
    const QString folder = QStringLiteral("/home/a/db/");
    const struct {
        int code;
        const char* cause;
    } cases[] = {
        {5, "The database in /home/a/db/ is in use by another program"},
        {6, "The database in /home/a/db/ is in use by another program"},
        {517, "The database in /home/a/db/ is in use by another program"}, // busy, snapshot
        {13, "The disk that holds /home/a/db/ is full"},
        {8, "The data folder /home/a/db/ cannot be written to"},
        {1544, "The data folder /home/a/db/ cannot be written to"}, // read-only, the folder
        {10, "The disk that holds /home/a/db/ gave a read or write error"},
        {778, "The disk that holds /home/a/db/ gave a read or write error"}, // I/O, a write
        {11, "Files corruption in /home/a/db/"},
        {26, "Files corruption in /home/a/db/"}, // not a database
        {0, "Files corruption in /home/a/db/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(databaseFailureText(QStringLiteral("save"), folder,
                                      EDatabaseError(QStringLiteral("x"), c.code)),
                  QStringLiteral("Attempt to save failed.  Likely cause of problem:  ") +
                      QLatin1String(c.cause) + QLatin1Char('.'))
            << c.code;
    }
}
