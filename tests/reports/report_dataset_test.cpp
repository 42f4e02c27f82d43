/*
 * Checks TRpQueryDataSet, the report dataset over a database query. It covers how each column kind
 * is typed and shown as text, field lookup, NULL rows, the rule at the end of the rows, and the
 * maintenance log report's own expressions. The QueryDataSet fixture builds a database in a
 * temporary folder with one column of each kind. It holds one filled row and one row where
 * everything but the auto-increment Id is NULL.
 */
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "reports/engine/expression_evaluator.h"
#include "reports/engine/report_dataset.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// A table with a column of every kind and two rows, one of them all NULL.
class QueryDataSet : public ::testing::Test {
protected:
    // The database has to be created in the folder before a Database object is opened on it.
    void SetUp() override {
        Database::createIn(dir.path());
        db = std::make_unique<Database>(dir.path());
        db->createTable(QStringLiteral("things"),
                        {
                            {QStringLiteral("Id"), FieldType::AutoInc},
                            {QStringLiteral("Name"), FieldType::String, 40},
                            {QStringLiteral("Count"), FieldType::SmallInt},
                            {QStringLiteral("Weight"), FieldType::Float},
                            {QStringLiteral("Cost"), FieldType::Money},
                            {QStringLiteral("Flag"), FieldType::Boolean},
                            {QStringLiteral("Done"), FieldType::Date},
                            {QStringLiteral("At"), FieldType::Time},
                            {QStringLiteral("Stamp"), FieldType::DateTime},
                            {QStringLiteral("Note"), FieldType::Memo},
                        });
        LiveQuery q(*db, QStringLiteral("things"));
        q.append();
        q.field(QStringLiteral("Name")).setString(QStringLiteral("Oil change"));
        q.field(QStringLiteral("Count")).setInteger(3);
        q.field(QStringLiteral("Weight")).setFloat(2.25);
        // -123450 cents is -1234.50, which the Currency field shows as "($1,234.50)".
        q.field(QStringLiteral("Cost")).setMoney(Money::fromCents(-123450));
        q.field(QStringLiteral("Flag")).setBoolean(true);
        q.field(QStringLiteral("Done")).setDate(QDate(2024, 3, 5));
        q.field(QStringLiteral("At")).setTime(QTime(14, 7, 9));
        q.field(QStringLiteral("Stamp")).setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        q.field(QStringLiteral("Note"))
            .setLines({QStringLiteral("first"), QStringLiteral("second")});
        q.post();
        q.append();
        // This row is appended and posted with no field set, so every column but the
        // auto-increment Id stays NULL.
        q.post();
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

} // namespace

// "count" is looked up in lower case and still finds the Count column. SmallInt and AutoInc both
// come back as Integer, and Money comes back as Currency.
TEST_F(QueryDataSet, FieldsAreTypedByTheirDeclaredColumnsWithDisplayText) {
    Query q(*db, QStringLiteral("SELECT * FROM things ORDER BY Id"));
    q.open();
    TRpQueryDataSet data(q, QStringLiteral("QueryThings"));
    ASSERT_TRUE(data.Active());
    EXPECT_EQ(data.Name(), QStringLiteral("QueryThings"));
    EXPECT_EQ(data.RecordCount(), 2);

    struct Expected {
        const char* field;
        TRpFieldType type;
        const char* text;
    };
    const QList<Expected> columns = {
        {"Id", TRpFieldType::Integer, "1"},
        {"Name", TRpFieldType::String, "Oil change"},
        {"count", TRpFieldType::Integer, "3"},
        {"Weight", TRpFieldType::Float, "2.25"},
        {"Cost", TRpFieldType::Currency, "($1,234.50)"},
        {"Flag", TRpFieldType::Boolean, "True"},
        {"Done", TRpFieldType::Date, "3/5/24"},
        {"At", TRpFieldType::Time, "2:07:09 PM"},
        {"Stamp", TRpFieldType::DateTime, "3/5/24 9:30:00 AM"},
        {"Note", TRpFieldType::Memo, "first\nsecond"},
    };
    for (const Expected& e : columns) {
        SCOPED_TRACE(e.field);
        const int index = data.FindField(QString::fromLatin1(e.field));
        ASSERT_GE(index, 0);
        EXPECT_EQ(data.FieldType(index), e.type);
        EXPECT_EQ(data.Field(index).DisplayText(), QString::fromUtf8(e.text));
    }
    EXPECT_EQ(data.Field(data.FindField(QStringLiteral("Note"))).AsLines(),
              QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(data.FindField(QStringLiteral("Missing")), -1);

    // On the NULL row every field from index 1 is null and shows an empty text; index 0 is the
    // auto-increment Id, which holds a value.
    data.Next();
    for (int i = 1; i < data.FieldCount(); ++i) {
        EXPECT_TRUE(data.Field(i).IsNull()) << data.FieldName(i).toStdString();
        EXPECT_EQ(data.Field(i).DisplayText(), QString());
    }
}

// A Next past the last row sets Eof but leaves the fields on row 2. Prior then clears Eof and
// moves back to row 1. After the query is closed, the dataset reports itself inactive.
TEST_F(QueryDataSet, NavigationKeepsTheOldEndRule) {
    Query q(*db, QStringLiteral("SELECT Id FROM things ORDER BY Id"));
    q.open();
    TRpQueryDataSet data(q, QStringLiteral("QueryThings"));
    data.First();
    EXPECT_FALSE(data.Eof());
    data.Next();
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(data.Field(0).AsInteger(), 2);
    data.Next(); // past the last row: the flag is set and the row stays
    EXPECT_TRUE(data.Eof());
    EXPECT_EQ(data.Field(0).AsInteger(), 2);
    data.Prior();
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(data.Field(0).AsInteger(), 1);

    q.close();
    EXPECT_FALSE(data.Active());
}

// The maintenance log report's own query, its warranty column and its total.
TEST(QueryDataSetOfTheProgram, MaintenanceLogExpressions) {
    // The script inserts into the program's own vehicle and vehmhist tables in the temporary data
    // folder. For Brakes, 48000 + 3000 = 51000, which is under the COR of 52000, so it prints "
    // Yes ". For Tyres, 50000 + 30000 = 80000 is over 52000 and neither limit is 0, so it prints "
    // No ".
    test::TempDataFolder folder;
    Database& db = folder.database();
    db.executeScript(
        QStringLiteral("INSERT INTO vehicle (VRecKey, Make, COR) VALUES (1, 'Acme', 52000);"
                       "INSERT INTO vehmhist (VRecKey, RDesc, RCost, DateDone, MileDone, WarrMon, "
                       "WarrMile, MRType) VALUES "
                       "(1, 'Brakes', 120.5, '2024-01-10', 48000, 12, 3000, 1),"
                       "(1, 'Tyres', 400, '2024-02-10', 50000, 24, 30000, 1);"));
    Query q(db, QStringLiteral(
                    "Select v.COR, h.* from vehmhist h join vehicle v on v.VRecKey = h.VRecKey "
                    "where (h.VRecKey = 1) order by DateDone ASC"));
    q.open();
    TRpQueryDataSet log(q, QStringLiteral("QueryMLog"));
    const TRpDataSetList sets{&log};

    TRpEvaluator warranty;
    // Each evaluator is handed a pointer to sets, so sets must outlive both evaluators.
    warranty.SetDataSets(&sets);
    warranty.Prepare(QStringLiteral(
        "if((WarrMile = 0) or (WarrMon = 0) or (COR > (WarrMile + MileDone)), ' Yes ', ' No ')"));
    TRpEvaluator total;
    total.SetDataSets(&sets);
    total.Prepare(QStringLiteral("Sum(RCost)"));
    // Reset clears the sum before the first row is added.
    total.Reset();

    QStringList expired;
    for (log.First(); !log.Eof(); log.Next()) {
        expired << warranty.Value().StringValue;
        // Aggregation is on only around this one call, so each row's RCost is added once. The call
        // after the loop, with aggregation off, just reads the sum: 120.5 + 400 = 520.5.
        total.SetAggregate(true);
        total.Value();
        total.SetAggregate(false);
    }
    EXPECT_EQ(expired, QStringList({QStringLiteral(" Yes "), QStringLiteral(" No ")}));
    const TRpEvResult sum = total.Value();
    EXPECT_EQ(sum.Kind, TRpEvKind::Float);
    EXPECT_DOUBLE_EQ(sum.FloatValue, 520.5);
}
