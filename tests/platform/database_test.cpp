/*
 * Exercises the database layer over SQLite: opening and closing, autoincrement keys, LiveQuery
 * appends and edits, memo lines, date ordering, bound parameters, navigation, nested transactions,
 * busy waits, and reading rows through RowStream and SharedTexts. Most tests use the Scratch
 * fixture's single table named things. Failures are seen as thrown EDatabaseError or as a Result
 * whose failure carries a kind, a text and a detail. Several tests open a second Database on the
 * same folder to act as another connection.
 */
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/result.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>

using namespace mobrivex;

namespace {

// A bare database with one table of every kind of column.
class Scratch : public ::testing::Test {
protected:
    // Builds the things table with one column of each field type. Id is AutoInc, so each appended
    // row gets its own key.
    void SetUp() override {
        db->createTable(QStringLiteral("things"),
                        {
                            {QStringLiteral("Id"), FieldType::AutoInc},
                            {QStringLiteral("Name"), FieldType::String, 40},
                            {QStringLiteral("Done"), FieldType::Date},
                            {QStringLiteral("Cost"), FieldType::Money},
                            {QStringLiteral("Flag"), FieldType::Boolean},
                            {QStringLiteral("Note"), FieldType::Memo},
                        });
    }

    // Appends and posts a row, setting only Name and Done. Reading Id after post returns the key
    // the engine assigned.
    qint64 add(const QString& name, const QDate& done = {}) {
        LiveQuery q(*db, QStringLiteral("things"));
        q.append();
        q.field(QStringLiteral("Name")).setString(name);
        q.field(QStringLiteral("Done")).setDate(done);
        q.post();
        return q.field(QStringLiteral("Id")).asInteger();
    }

    // NoTables gives a database without the shipped tables, so things is the only table.
    test::TempDataFolder folder{test::TempDataFolder::Contents::NoTables};
    // Points into folder, so folder must be declared before this member for the pointer to be
    // valid when it is initialised.
    Database* db = &folder.database();
};

} // namespace

// A missing file makes the constructor throw in both access modes, and the check afterwards shows
// no file was created.
TEST(DatabaseOpen, MissingFileIsReportedAndNotCreated) {
    QTemporaryDir dir;
    EXPECT_THROW(Database db(dir.path()), EDatabaseError);
    EXPECT_THROW(Database db(dir.path(), Database::Access::ReadOnly), EDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(Database::filePathIn(dir.path())));
}

TEST(DatabaseOpen, ShippedSchemaAndRowsLoad) {
    test::TempDataFolder folder;
    Query q(folder.database(),
            QStringLiteral("SELECT StrProperty FROM GENERIC WHERE PropertyType = :P"));
    q.setInteger(QStringLiteral("P"), 5);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("StrProperty")).asString(), QStringLiteral("1"));

    // Selects any shipped template whose description is over 55 characters or whose interval is
    // not positive. An empty result means none exists.
    Query templates(
        folder.database(),
        QStringLiteral(
            "SELECT * FROM vehmtmpl WHERE length(MDesc) > 55 OR FreqKms <= 0 OR FreqKMons <= 0"));
    templates.open();
    EXPECT_TRUE(templates.isEmpty())
        << "every shipped item fits a log description and has both interval pairs";
}

// The engine says "database or disk is full" when a table's key counter is
// at its end, as for a full disk: the failure names the counter instead.
TEST_F(Scratch, AKeyCounterAtItsEndIsToldAsSuchNotAsAFullDisk) {
    add(QStringLiteral("one"));
    // Setting the sequence to the largest 64-bit value makes the next AutoInc key impossible.
    db->executeScript(QStringLiteral(
        "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'things'"));
    // Runs the same failing add once outside a transaction and once inside one, checking that the
    // failure is reported the same way in both.
    for (bool inTransaction : {false, true}) {
        // The optional holds a transaction only on the second pass. It is destroyed at the end of
        // each pass.
        std::optional<Transaction> transaction;
        if (inTransaction)
            transaction.emplace(*db);
        // guardDatabase catches the thrown error and returns it as a failed Result, with the
        // action text built into the failure message.
        const Result<qint64> added = guardDatabase(*db, QStringLiteral("add a thing"),
                                                   [&] { return add(QStringLiteral("two")); });
        ASSERT_FALSE(added.ok()) << inTransaction;
        EXPECT_EQ(added.failure().kind, FailureKind::KeysUsedUp) << inTransaction;
        EXPECT_EQ(added.failure().text.toStdString(),
                  (QStringLiteral("Attempt to add a thing failed.  Likely cause of problem:  A "
                                  "table of the database in ") +
                   folder.path() + QStringLiteral(" has given out its last record number."))
                      .toStdString());
        EXPECT_TRUE(added.failure().detail.contains(
            QStringLiteral("the table things has given out its last record number")))
            << added.failure().detail.toStdString();
        if (inTransaction) {
            // The engine ended the transaction: what follows in it is
            // refused with the same cause.
            ASSERT_TRUE(db->transactionEnded());
            // The add must throw KeysUsedUp rather than quietly run in autocommit after the engine
            // ended the transaction.
            try {
                add(QStringLiteral("three"));
                ADD_FAILURE() << "ran outside the transaction";
            } catch (const EDatabaseError& error) {
                EXPECT_EQ(error.kind(), FailureKind::KeysUsedUp);
            }
        }
    }
}

TEST_F(Scratch, ReadOnlyDatabaseRefusesWrites) {
    add(QStringLiteral("one"));
    // A second, read-only connection still sees the committed row, but any write through it
    // throws.
    Database readOnly(folder.path(), Database::Access::ReadOnly);
    Query q(readOnly, QStringLiteral("SELECT * FROM things"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_THROW(Query(readOnly, QStringLiteral("DELETE FROM things")).execute(), EDatabaseError);
}

TEST_F(Scratch, AppendedRowReadsBackItsKey) {
    const qint64 first = add(QStringLiteral("one"));
    const qint64 second = add(QStringLiteral("two"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);

    // A key is never reused, even after the last row is deleted.
    Query del(*db, QStringLiteral("DELETE FROM things WHERE Id = :Id"));
    del.setInteger(QStringLiteral("Id"), second);
    EXPECT_EQ(del.execute(), 1);
    // The key after deleting the highest row is second + 1, not second again, because the sequence
    // is kept in sqlite_sequence.
    EXPECT_EQ(add(QStringLiteral("three")), second + 1);
}

TEST_F(Scratch, EditChangesOnlyTheAssignedFields) {
    // Done is set here but never touched by the edit, so it must survive the post unchanged.
    const qint64 id = add(QStringLiteral("before"), QDate(2024, 2, 29));
    LiveQuery q(*db, QStringLiteral("things"), QStringLiteral("WHERE Id = :Id"));
    q.setInteger(QStringLiteral("Id"), id);
    q.open();
    q.edit();
    q.field(QStringLiteral("Name")).setString(QStringLiteral("after"));
    // 12.345 is stored as Money and reads back as exactly 1234 cents.
    q.field(QStringLiteral("Cost")).setMoney(Money::fromDouble(12.345));
    EXPECT_EQ(q.field(QStringLiteral("Name")).asString(), QStringLiteral("after"))
        << "reads see the pending value";
    q.post();

    Query check(*db, QStringLiteral("SELECT * FROM things"));
    check.open();
    EXPECT_EQ(check.field(QStringLiteral("Name")).asString(), QStringLiteral("after"));
    EXPECT_EQ(check.field(QStringLiteral("Done")).asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(check.field(QStringLiteral("Cost")).asMoney(), Money::fromCents(1234));
}

TEST_F(Scratch, MemoKeepsItsLines) {
    // An empty line and text with leading spaces and single quotes must all come back line for
    // line.
    const QStringList lines{QStringLiteral("first"), QString(),
                            QStringLiteral("  third, with 'quotes'")};
    LiveQuery q(*db, QStringLiteral("things"));
    q.append();
    q.field(QStringLiteral("Note")).setLines(lines);
    q.field(QStringLiteral("Flag")).setBoolean(true);
    q.post();

    Query check(*db, QStringLiteral("SELECT * FROM things"));
    check.open();
    EXPECT_EQ(check.field(QStringLiteral("Note")).asLines(), lines);
    EXPECT_TRUE(check.field(QStringLiteral("Flag")).asBoolean());
    // A Boolean field read as a string gives "True".
    EXPECT_EQ(check.field(QStringLiteral("Flag")).asString(), QStringLiteral("True"));
    // Done is never assigned in this append, so it stays null and reads as an invalid date.
    EXPECT_TRUE(check.field(QStringLiteral("Done")).isNull());
    EXPECT_FALSE(check.field(QStringLiteral("Done")).asDate().isValid());
}

TEST_F(Scratch, DatesSortInOrderWithNoDateFirst) {
    add(QStringLiteral("late"), QDate(2025, 1, 2));
    add(QStringLiteral("none"));
    add(QStringLiteral("early"), QDate(1999, 12, 31));
    add(QStringLiteral("middle"), QDate(2024, 10, 5));
    // Ascending order puts the row with no date first, then the dates in calendar order.
    Query q(*db, QStringLiteral("SELECT Name FROM things ORDER BY Done ASC"));
    q.open();
    QStringList order;
    for (; !q.eof(); q.next())
        order << q.field(QStringLiteral("Name")).asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("none"), QStringLiteral("early"),
                                  QStringLiteral("middle"), QStringLiteral("late")}));

    Query range(*db,
                QStringLiteral("SELECT COUNT(*) AS N FROM things WHERE Done BETWEEN :A AND :B"));
    range.setDate(QStringLiteral("A"), QDate(2000, 1, 1));
    range.setDate(QStringLiteral("B"), QDate(2025, 1, 2));
    range.open();
    EXPECT_EQ(range.field(QStringLiteral("N")).asInteger(), 2);
    // The COUNT column is reported as an Integer field.
    EXPECT_EQ(range.fieldType(0), FieldType::Integer);
}

TEST_F(Scratch, ParametersAreDataNotSql) {
    // The text holds a quote, a statement separator and a comment marker. Bound as a parameter, it
    // is stored and matched as plain text, and the table survives.
    const QString hostile = QStringLiteral("x'); DROP TABLE things; --");
    add(hostile);
    Query q(*db, QStringLiteral("SELECT * FROM things WHERE Name = :Name"));
    // The parameter name is given here with its leading colon and elsewhere without one. Both
    // forms bind.
    q.setString(QStringLiteral(":Name"), hostile);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    Query unknown(*db, QStringLiteral("SELECT * FROM things"));
    // Binding a name the statement does not contain is only rejected when the query opens.
    unknown.setString(QStringLiteral("Nope"), {});
    EXPECT_THROW(unknown.open(), EDatabaseError) << "a parameter the statement does not name";
}

TEST_F(Scratch, NavigationKeepsTheDatasetRules) {
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    Query q(*db, QStringLiteral("SELECT Name FROM things ORDER BY Id"));
    q.open();
    EXPECT_FALSE(q.eof());
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("Name")).asString(), QStringLiteral("b"));
    // Moving past the last row sets eof but keeps the current row, so prior from there lands on
    // "a".
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("Name")).asString(), QStringLiteral("b"))
        << "stays on the last row";
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("Name")).asString(), QStringLiteral("a"));
    // Asking for a column the result lacks throws instead of returning an empty field.
    EXPECT_THROW(q.field(QStringLiteral("Missing")), EDatabaseError);

    Query none(*db, QStringLiteral("SELECT * FROM things WHERE Id < 0"));
    none.open();
    EXPECT_TRUE(none.eof());
    // On an empty result eof holds at once, and a field reads as an empty string.
    EXPECT_TRUE(none.field(QStringLiteral("Name")).asString().isEmpty());
}

TEST_F(Scratch, TransactionRollsBackUnlessCommitted) {
    try {
        Transaction t(*db);
        add(QStringLiteral("lost"));
        {
            // The inner commit does not keep its row: the outer transaction is unwound by the
            // throw without a commit, and both rows are gone.
            Transaction inner(*db);
            add(QStringLiteral("inner"));
            inner.commit();
        }
        throw EDatabaseError(QStringLiteral("forced"));
    } catch (const EDatabaseError&) {
    }
    EXPECT_TRUE(db->tableIsEmpty(QStringLiteral("things")));
    {
        Transaction t(*db);
        add(QStringLiteral("kept"));
        t.commit();
    }
    EXPECT_FALSE(db->tableIsEmpty(QStringLiteral("things")));
}

TEST_F(Scratch, TablesByName) {
    add(QStringLiteral("a"));
    // tableExists matches the name regardless of letter case.
    EXPECT_TRUE(db->tableExists(QStringLiteral("THINGS")));
    db->emptyTable(QStringLiteral("things"));
    EXPECT_TRUE(db->tableIsEmpty(QStringLiteral("things")));
    db->dropTable(QStringLiteral("things"));
    EXPECT_FALSE(db->tableExists(QStringLiteral("things")));
    // A table name holding a double quote is rejected with an error rather than used.
    EXPECT_THROW(db->createTable(QStringLiteral("bad\"name"), {{QStringLiteral("A")}}),
                 EDatabaseError);
}

TEST_F(Scratch, CloseAndReopenAfterTheFileIsReplaced) {
    add(QStringLiteral("before"));
    // After close every statement throws until the database is reopened.
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_THROW(db->tableIsEmpty(QStringLiteral("things")), EDatabaseError);
    QFile::remove(db->filePath());
    // reopen opens the new file at the same path, so the old table is gone.
    Database::createIn(folder.path());
    db->reopen();
    EXPECT_FALSE(db->tableExists(QStringLiteral("things")));
}

// A write's commit waits for a reader of another connection to let go: the
// busy timeout still bounds the wait, and the busy hook, run before each
// wait, can end the reading so the write goes through at once.
TEST_F(Scratch, AWriteThatMeetsAReaderWaitsItsTimeoutOrHasTheHookEndTheReading) {
    add(QStringLiteral("first"));
    // A stepped but unfinished statement on a second connection keeps a read on the file, which
    // blocks the writer's commit.
    Database reader(folder.path(), Database::Access::ReadOnly);
    sqlite3_stmt* reading = reader.prepare(QStringLiteral("SELECT Name FROM things"));
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW) << "the reader holds the file";

    // With a 30 ms timeout the commit gives up, and the error reports the file as in use. The
    // refused row is not kept.
    db->setBusyTimeout(30);
    try {
        Transaction write(*db);
        add(QStringLiteral("refused"));
        write.commit();
        ADD_FAILURE() << "the reader held the file";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.inUse()) << error.what();
    }

    int asked = 0;
    db->setBusyTimeout(60000);
    // The hook resets the reader's statement, which releases its hold. The long timeout is
    // therefore never reached, and the hook runs at least once.
    db->setWhenBusy([&] {
        ++asked;
        sqlite3_reset(reading);
    });
    {
        Transaction write(*db);
        add(QStringLiteral("second"));
        write.commit();
    }
    EXPECT_GE(asked, 1);
    Query names(*db, QStringLiteral("SELECT COUNT(*) AS n FROM things"));
    names.open();
    // Two rows: the first and the second. The refused row was rolled back.
    EXPECT_EQ(names.field(QStringLiteral("n")).asInt(), 2);
}

// Nothing but open() opens the file: a restore closes the connection while
// it replaces the files, and work that comes up meanwhile must not open them.
TEST(DatabaseOpen, OnlyOpenOpensTheFileAndAClosedDatabaseSaysSo) {
    QTemporaryDir dir;
    // Returns the error a simple statement throws, or nothing when it runs.
    const auto statementFails = [](Database& db) -> std::optional<EDatabaseError> {
        try {
            db.tableExists(QStringLiteral("things"));
        } catch (const EDatabaseError& error) {
            return error;
        }
        return std::nullopt;
    };
    // Opening::Later constructs the object without touching the file, so the file made afterwards
    // is still not opened by a statement.
    Database later(dir.path(), Database::Access::ReadWrite, Database::Opening::Later);
    Database::createIn(dir.path());
    std::optional<EDatabaseError> failed = statementFails(later);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind(), FailureKind::Closed) << failed->what();
    EXPECT_FALSE(later.isOpen());

    later.open();
    EXPECT_FALSE(statementFails(later));
    later.close();
    failed = statementFails(later);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind(), FailureKind::Closed);
    EXPECT_FALSE(later.isOpen()) << "a statement does not open it again";

    // An open that failed is told by every statement after it, which still
    // opens nothing, even once the file is back.
    QFile::remove(later.filePath());
    // After the failed reopen, statements report "Database not found" even once the file exists
    // again. Only open() clears that state.
    EXPECT_THROW(later.reopen(), EDatabaseError);
    Database::createIn(dir.path());
    failed = statementFails(later);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(QString::fromUtf8(failed->what()).startsWith(QStringLiteral("Database not found")))
        << failed->what();
    EXPECT_FALSE(later.isOpen());
    later.open();
    EXPECT_FALSE(statementFails(later));
}

// A stream gives, row by row, what a query's fields give for every kind of
// stored value (whole numbers, reals, numbers and dates as text, odd text, a
// blob, no value), with the declared type of a column counting as it does there.
TEST_F(Scratch, AStreamReadsEveryValueAsAQueryDoes) {
    // V has no declared type, while Cost and Flag declare MONEY REAL and BOOLEAN INTEGER. The same
    // literal can therefore be stored differently in each column.
    db->executeScript(QStringLiteral(
        "CREATE TABLE mixed (Id INTEGER PRIMARY KEY, V, Cost MONEY REAL, Flag BOOLEAN INTEGER)"));
    const char* values[] = {"NULL",
                            "0",
                            "42",
                            "-7",
                            "2.5",
                            "3.5",
                            "-2.5",
                            "1e3",
                            "'17'",
                            "' 12 '",
                            "'2.5'",
                            "'abc'",
                            "''",
                            "'True'",
                            "'1'",
                            "'2024-02-29'",
                            "'2024-02-30'",
                            "'2024-2-9'",
                            "'03/01/2024'",
                            "'2024-01-05 10:20:30'",
                            "'10:20:30'",
                            "'２０２４-01-05'",
                            "'2024-01-05é'",
                            "'a' || char(10) || 'b'",
                            "X'00ff'"};
    // Each literal is inserted into all three columns of one row, so row order matches the order
    // of values.
    for (const char* v : values)
        db->executeScript(QStringLiteral("INSERT INTO mixed (V, Cost, Flag) VALUES (%1, %1, %1)")
                              .arg(QString::fromUtf8(v)));
    Query q(*db, QStringLiteral("SELECT V, Cost, Flag FROM mixed ORDER BY Id"));
    q.open();
    RowStream stream(q);
    // The SharedTexts are built from the stream's fields before any row is read, and are read
    // again on each row.
    std::map<QString, SharedTexts> shared;
    for (const QString& name :
         {QStringLiteral("V"), QStringLiteral("Cost"), QStringLiteral("Flag")})
        shared.emplace(name, SharedTexts(stream.field(name)));
    int rows = 0;
    // The query and the stream advance together. The stream must give a row for each query row and
    // none after the last.
    for (q.first(); !q.eof(); q.next(), ++rows) {
        ASSERT_TRUE(stream.next());
        for (const QString& name :
             {QStringLiteral("V"), QStringLiteral("Cost"), QStringLiteral("Flag")}) {
            const Field f = q.field(name);
            const StreamField g = stream.field(name);
            const std::string what =
                (name + QStringLiteral(" of ") + QString::fromUtf8(values[rows])).toStdString();
            EXPECT_EQ(g.isNull(), f.isNull()) << what;
            EXPECT_EQ(g.asString(), f.asString()) << what;
            EXPECT_EQ(shared.at(name).read(), f.asString()) << what;
            EXPECT_EQ(g.asInteger(), f.asInteger()) << what;
            EXPECT_EQ(g.asInt(), f.asInt()) << what;
            EXPECT_EQ(g.asFloat(), f.asFloat()) << what;
            EXPECT_EQ(g.asMoney(), f.asMoney()) << what;
            EXPECT_EQ(g.asBoolean(), f.asBoolean()) << what;
            EXPECT_EQ(g.asDate(), f.asDate()) << what;
            EXPECT_EQ(g.asDateTime(), f.asDateTime()) << what;
            EXPECT_EQ(g.asTime(), f.asTime()) << what;
            EXPECT_EQ(g.asLines(), f.asLines()) << what;
        }
    }
    EXPECT_EQ(rows, static_cast<int>(std::size(values)));
    EXPECT_FALSE(stream.next());
    EXPECT_THROW(stream.field(QStringLiteral("Nope")), EDatabaseError);
}

namespace {

// The shops stored in a log table in turn, then read back through shared texts.
QList<QString> readShopsShared(Database& db, const QStringList& shops) {
    // The shops are inserted one row at a time so that Id order matches list order.
    db.executeScript(QStringLiteral("CREATE TABLE log (Id INTEGER PRIMARY KEY, Shop TEXT)"));
    for (const QString& shop : shops) {
        Query insert(db, QStringLiteral("INSERT INTO log (Shop) VALUES (:Shop)"));
        insert.setString(QStringLiteral("Shop"), shop);
        insert.execute();
    }
    Query q(db, QStringLiteral("SELECT Shop FROM log ORDER BY Id"));
    RowStream stream(q);
    SharedTexts shared(stream.field(QStringLiteral("Shop")));
    QList<QString> read;
    // Each row's text is read through the shared reader while the stream advances.
    while (stream.next())
        read << shared.read();
    return read;
}

} // namespace

// Texts that repeat are made once and shared; past the bound of distinct
// texts, and for texts that never repeat, each row still reads its own text.
TEST_F(Scratch, SharedTextsGiveEachRowItsTextMadeOncePerText) {
    QStringList stored;
    // Even rows cycle through three texts, because an even i mod 6 is 0, 2 or 4. Odd rows are
    // unique.
    for (int i = 0; i < 700; ++i)
        stored << (i % 2 == 0 ? QStringLiteral("Garage é %1").arg(i % 6)
                              : QStringLiteral("Unique %1").arg(i));
    const QList<QString> read = readShopsShared(*db, stored);
    ASSERT_EQ(read, stored);
    // Rows 0 and 6 both hold "Garage é 0", and rows 2 and 698 both hold "Garage é 2", since 698
    // mod 6 is 2. Equal data pointers show each text is made once.
    EXPECT_EQ(read.at(0).constData(), read.at(6).constData());
    EXPECT_EQ(read.at(2).constData(), read.at(698).constData());
}

// Rows in a row holding one text, and texts that differ only after their
// first bytes, each read as stored.
TEST_F(Scratch, SharedTextsReadRunsOfOneTextAndTextsAlike) {
    const QStringList stored = {QStringLiteral("Corner Garage"),
                                QStringLiteral("Corner Garage"),
                                QStringLiteral("Corner Garages"),
                                QStringLiteral("Corner"),
                                QString(),
                                QStringLiteral("Corner"),
                                QStringLiteral("Corner"),
                                QStringLiteral("Corner Garage")};
    const QList<QString> read = readShopsShared(*db, stored);
    EXPECT_EQ(read, stored);
    // Rows 0 and 7 share data even though other texts and a null string come between them.
    EXPECT_EQ(read.at(0).constData(), read.at(7).constData());
}
