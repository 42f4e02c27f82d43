#include "fault_sweep.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/schema_upgrade.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QString FuelRows = QStringLiteral(
    "INSERT INTO vehicle (Make) VALUES ('Ford');"
    "INSERT INTO vfuelcp (VRecKey, PurchaseDate, OdomReading, FuelAmount, Cost) VALUES"
    " (1, '2024-02-01', 1300, 12, 29.75), (1, '2024-01-05', 1000, 10, 30.25);");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every table's rows, without the schema.
QStringList rowsOf(Database& db) {
    QStringList rows = dumpTables(db);
    rows.removeIf([](const QString& row) { return row.startsWith(QLatin1String("schema:")); });
    return rows;
}

// The plan the engine makes for a statement, its lines joined.
QString planOf(Database& db, const QString& sql) {
    Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    q.open();
    QStringList lines;
    for (q.first(); !q.eof(); q.next())
        lines << q.field(QStringLiteral("detail")).asString();
    return lines.join(QStringLiteral("; "));
}

// A data folder made before the record lists' indexes on vehicle and date.
class SchemaUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        shipped = IndexesOf(old.database());
        old.runSql(FuelRows + OldRecordIndexesScript());
    }

    TempDataFolder old;
    QStringList shipped;
};

} // namespace

TEST_F(SchemaUpgrade, AnOldDatabaseGetsTheShippedIndexesAndKeepsItsRows) {
    Database& db = old.database();
    ASSERT_NE(IndexesOf(db), shipped);
    const QStringList rows = rowsOf(db);
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(IndexesOf(db), shipped);
    EXPECT_EQ(rowsOf(db), rows);
}

// Each record list's first order comes straight from its index, with no sort.
TEST_F(SchemaUpgrade, EachRecordListsFirstOrderNeedsNoSort) {
    Database& db = old.database();
    const QString lists[] = {
        QStringLiteral("SELECT * FROM vfuelcp WHERE VRecKey = 1 ORDER BY PurchaseDate ASC, "
                       "FCPRecID"),
        QStringLiteral("SELECT * FROM vehmhist h WHERE h.VRecKey = 1 ORDER BY h.DateDone DESC, "
                       "h.MNum"),
        QStringLiteral("SELECT * FROM vbexrec WHERE VRecKey = 1 ORDER BY ERDate ASC, ERRecID"),
        QStringLiteral("SELECT * FROM vbdislog WHERE VRecKey = 1 ORDER BY TripDate ASC, "
                       "DistLogRecID"),
        QStringLiteral("SELECT * FROM vehrfee WHERE VRecKey = 1 ORDER BY DatePaid ASC, FRecKey"),
    };
    for (const QString& sql : lists)
        EXPECT_TRUE(planOf(db, sql).contains(QLatin1String("TEMP B-TREE"))) << sql.toStdString();
    ASSERT_TRUE(UpgradeDatabase(db));
    for (const QString& sql : lists)
        EXPECT_FALSE(planOf(db, sql).contains(QLatin1String("TEMP B-TREE")))
            << planOf(db, sql).toStdString();
}

// Upgraded once, or made from the shipped schema, the database is only read:
// not a byte of its file changes.
TEST_F(SchemaUpgrade, ADatabaseUpToDateIsOnlyRead) {
    ASSERT_TRUE(UpgradeDatabase(old.database())) << "the first open";
    TempDataFolder made;
    for (Database* db : {&old.database(), &made.database()}) {
        const QByteArray before = fileBytes(db->filePath());
        ASSERT_TRUE(UpgradeDatabase(*db));
        EXPECT_EQ(fileBytes(db->filePath()), before);
        EXPECT_EQ(IndexesOf(*db), shipped);
    }
}

// A database that cannot be written is left as it is, with a warning that
// names the cause.
TEST_F(SchemaUpgrade, AReadOnlyDatabaseIsLeftAsItIsWithAWarning) {
    const QStringList before = IndexesOf(old.database());
    Database readOnly(old.path(), Database::Access::ReadOnly);
    const Result<> upgraded = UpgradeDatabase(readOnly);
    ASSERT_FALSE(upgraded);
    EXPECT_EQ(upgraded.failure().kind, FailureKind::ReadOnly);
    EXPECT_TRUE(upgraded.failure().warning);
    EXPECT_TRUE(
        upgraded.failure().text.startsWith(QLatin1String("Attempt to update the database failed.")))
        << upgraded.failure().text.toStdString();
    EXPECT_EQ(IndexesOf(old.database()), before);
}

// A full disk, an I/O error or another program's lock at any step leaves the
// database whole and as it was, and the failure names its cause.
TEST(SchemaUpgradeFaults, TheUpgradeIsWholeUnderEveryFault) {
    QTemporaryDir fixture;
    makeSweepFixture(fixture.path(), FuelRows + OldRecordIndexesScript());
    expectWholeUnderFaults(fixture.path(), {QStringLiteral("UpgradeDatabase"),
                                            [](Database& db) { return UpgradeDatabase(db); }});
}
