// The schedule and log rows exactly as every maintenance write leaves them,
// in both units: each column's stored value and its storage class, NULLs
// included, so a change in how the rows are mapped cannot change a byte.
#include "maintenance_fixture.h"
#include "platform/core/query.h"
#include "vehicles/data/maintenance_items.h"
#include "vehicles/data/maintenance_records.h"
#include "vehicles/data/maintenance_reminders.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Each test runs once per unit. A true parameter leaves the fixture's unit as it is and is checked
// against the miles rows. A false parameter switches to kilometres and is checked against the
// kilometre rows.
class StoredMaintenanceRows : public MaintenanceFixture,
                              public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The unit is switched in SetUp, so it is already in place before writeEverything adds the
        // first template or row.
        if (!GetParam())
            useKilometres();
    }

    // Every column of the table as SQLite quotes it, row by row.
    QStringList dump(const QString& table, const QString& order) {
        Query columns(db(), QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        columns.open();
        QStringList quoted;
        // quote() prints text in single quotes, numbers bare and NULL as the word NULL. That is
        // how the expected strings tell '2024-03-01' (text) from 24900 (integer) and from a
        // missing value.
        for (; !columns.eof(); columns.next())
            quoted << QStringLiteral("quote(%1)").arg(columns.field(0).asString());
        // All quoted columns are joined with '|' into one text value per row. The rows are ordered
        // by the caller's key, so the comparison does not depend on the order in which rows were
        // inserted.
        Query rows(db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                             .arg(quoted.join(QStringLiteral(" || '|' || ")), table, order));
        rows.open();
        QStringList dumped;
        for (; !rows.eof(); rows.next())
            dumped << rows.field(0).asString();
        return dumped;
    }

    // Every field of a log entry is filled. The stored rows show the provider " Corner Garage "
    // without its outer spaces and 12345 cents as 123.45, so both the trimming and the cents
    // mapping are covered.
    static LogRecordEntry entryOf(const QString& description, const QDate& date, int reading,
                                  int months, int distance) {
        LogRecordEntry entry;
        entry.description = description;
        entry.date = DateEntry::of(date);
        entry.odometer = NumberEntry::of(reading);
        entry.provider = QStringLiteral(" Corner Garage ");
        entry.cost = Money::fromCents(12345);
        entry.warrantyMonths = NumberEntry::of(months);
        entry.warrantyDistance = NumberEntry::of(distance);
        // The two note lines are stored joined by a line break ('first\nsecond'). A cleared note,
        // as in row 3, is stored as an empty string, not NULL.
        entry.note = {QStringLiteral("first"), QStringLiteral("second")};
        return entry;
    }

    // Every write of the schedule and the log, in the order a user might make them.
    void writeEverything() {
        // The three templates become MIDs 23, 24 and 25, in that order. The dumps show Oil as
        // 3000|3 in the miles columns and 5000|3 in the kilometre columns.
        const int oil = addTemplate(QStringLiteral("Oil"), 3000, 3, 5000, 3);
        const int belt = addTemplate(QStringLiteral("Belt"), 60000, 48, 96000, 48);
        const int own = addTemplate(QStringLiteral("Own item"), 1000, 1, 1600, 1, true);
        // The schedule is built before the Bare template exists, so Bare (MID 26) only gets the
        // row inserted by hand below.
        ASSERT_TRUE(BuildInitialSchedule(db(), vehicle()).ok());
        // A row written elsewhere with NULLs the writes below must leave alone.
        const int bare = addTemplate(QStringLiteral("Bare"), 0, 0);
        // Only VRecKey, MID and Activated are set. The frequency columns of MID 26 are still NULL
        // in both dumps, which shows that no later write fills them in.
        runSql(QStringLiteral("INSERT INTO vehmsch (VRecKey, MID, Activated) VALUES (%1, %2, 1)")
                   .arg(vehicleKey)
                   .arg(bare));

        ItemSettings added;
        added.frequency = {2000, 2};
        added.dueDate = QDate(2024, 5, 1);
        added.last = {QDate(2024, 1, 2), 24000};
        added.frequencyIsUserEntered = true;
        // The same settings are saved once for the existing user template and once with MID 0 and
        // a new description. The second save becomes MID 27, so rows 25 and 27 carry identical due
        // values.
        ASSERT_TRUE(SaveAddedItem(db(), vehicle(), {own, QStringLiteral("Own item")}, added).ok());
        ASSERT_TRUE(SaveAddedItem(db(), vehicle(), {0, QStringLiteral("New one")}, added).ok());
        ItemSettings edited;
        edited.frequency = {50000, 40};
        edited.dueDate = QDate(2025, 1, 1);
        edited.dueDateIsUserEntered = true;
        // The belt row (MID 24) keeps 2025-01-01 as its due date, and its flag column is 1 in both
        // units. This holds through the recompute below.
        ASSERT_TRUE(SaveEditedItem(db(), vehicle(), belt, edited).ok());

        // The oil row takes its last performance from this entry: 24900 and '2024-03-01'.
        ASSERT_TRUE(RecordPerformedMaintenance(
                        db(), vehicle(), oil,
                        entryOf(QStringLiteral("Oil"), QDate(2024, 3, 1), 24900, 6, 5000))
                        .ok());
        ASSERT_TRUE(RecordPerformedMaintenance(
                        db(), vehicle(), bare,
                        entryOf(QStringLiteral("Bare"), QDate(2024, 2, 1), 24500, 0, 0))
                        .ok());
        // Oil and Bare took MNums 1 and 2, so Muffler is MNum 3 and Brakes is MNum 4.
        ASSERT_TRUE(AddRepairRecord(
                        db(), vehicle(),
                        entryOf(QStringLiteral("Muffler"), QDate(2024, 3, 10), 24990, 12, 12000))
                        .ok());
        ASSERT_TRUE(
            AddRepairRecord(db(), vehicle(),
                            entryOf(QStringLiteral("Brakes"), QDate(2024, 3, 11), 24995, 24, 24000))
                .ok());
        LogRecordEntry rewritten =
            entryOf(QStringLiteral("Muffler and pipe"), QDate(2024, 3, 12), 24999, 0, 0);
        rewritten.note.clear();
        // Rewrites MNum 3 with zero warranty and no note. This explains the 0|0 and the '' in the
        // third log row.
        ASSERT_TRUE(UpdateRepairRecord(db(), vehicle(), 3, rewritten).ok());
        // A log row written elsewhere with NULLs, whose warranty is renewed.
        runSql(QStringLiteral("INSERT INTO vehmhist (VRecKey, RDesc, DateDone, MileDone, WarrMon,"
                              " WarrMile, EventID) VALUES (%1, 'Tyres', '2024-01-05', 24000, 12,"
                              " 20000, 99)")
                   .arg(vehicleKey));

        // These steps run only after every schedule and log write, so they work on the rows those
        // writes left.
        ASSERT_TRUE(RecomputeMaintenanceDue(db(), 15000, 25100, vehicleKey, miles).ok());
        ASSERT_TRUE(RefreshMaintTodos(db(), vehicleKey, miles).ok());
        ASSERT_TRUE(UpdateWarrantyReminders(db(), vehicleKey).ok());
        // Deactivates the user item MID 25. Its Activated column reads 0 in both dumps.
        ASSERT_TRUE(DeactivateScheduleItem(db(), vehicleKey, own, miles).ok());
        // Removes Brakes (MNum 4) after Tyres already took MNum 5, so the log dump shows a gap.
        ASSERT_TRUE(DeleteLogEntry(db(), 4).ok());
    }
};

} // namespace

TEST_P(StoredMaintenanceRows, EveryWriteLeavesTheColumnsAsBefore) {
    writeEverything();
    // Ordering by vehicle and MID lists the schedule rows as MIDs 23 to 27, in creation order.
    const QStringList schedule = dump(QStringLiteral("vehmsch"), QStringLiteral("VRecKey, MID"));
    const QStringList log = dump(QStringLiteral("vehmhist"), QStringLiteral("MNum"));
    // The other unit's columns keep their NULLs; so do the columns no write names.
    // clang-format off
    const QStringList inMiles{
        QStringLiteral("1|23|3000|3|0|27525|'2024-05-13'|0|1|0|0|5|NULL|NULL|NULL|NULL|24900|NULL|'2024-03-01'"),
        QStringLiteral("1|24|50000|40|0|34600|'2025-01-01'|1|1|0|0|2|NULL|NULL|NULL|NULL|0|NULL|NULL"),
        QStringLiteral("1|25|2000|2|1|24114|'2024-02-20'|0|0|0|0|0|NULL|NULL|NULL|NULL|24000|NULL|'2024-01-02'"),
        QStringLiteral("1|26|NULL|NULL|NULL|23333|'2024-02-01'|0|1|0|0|6|NULL|NULL|NULL|NULL|24500|NULL|'2024-02-01'"),
        QStringLiteral("1|27|2000|2|1|24114|'2024-02-20'|0|1|0|0|4|NULL|NULL|NULL|NULL|24000|NULL|'2024-01-02'"),
    };
    // In kilometres the miles columns stay NULL and the kilometre columns carry the values. Oil is
    // due at 28264 here, against 27525 in miles, because the kilometre frequency 5000 is used.
    const QStringList inKilometres{
        QStringLiteral("1|23|NULL|NULL|0|NULL|NULL|0|1|0|0|5|5000|3|28264|'2024-05-31'|NULL|24900|'2024-03-01'"),
        QStringLiteral("1|24|NULL|NULL|0|NULL|NULL|1|1|0|0|2|50000|40|34600|'2025-01-01'|NULL|0|NULL"),
        QStringLiteral("1|25|NULL|NULL|1|NULL|NULL|0|0|0|0|0|2000|2|24114|'2024-02-20'|NULL|24000|'2024-01-02'"),
        QStringLiteral("1|26|NULL|NULL|NULL|NULL|NULL|0|1|0|0|6|NULL|NULL|23333|'2024-02-01'|NULL|24500|'2024-02-01'"),
        QStringLiteral("1|27|NULL|NULL|1|NULL|NULL|0|1|0|0|4|2000|2|24114|'2024-02-20'|NULL|24000|'2024-01-02'"),
    };
    const QStringList stored{
        QStringLiteral("1|1|'Oil'|'Corner Garage'|123.45|'2024-03-01'|24900|6|5000|0|0|1|0|1|'first\nsecond'"),
        QStringLiteral("2|1|'Bare'|'Corner Garage'|123.45|'2024-02-01'|24500|0|0|0|0|0|0|1|'first\nsecond'"),
        QStringLiteral("3|1|'Muffler and pipe'|'Corner Garage'|123.45|'2024-03-12'|24999|0|0|0|0|0|0|0|''"),
        QStringLiteral("5|1|'Tyres'|NULL|NULL|'2024-01-05'|24000|12|20000|0|NULL|4|NULL|NULL|NULL"),
    };
    // clang-format on
    const auto lines = [](const QStringList& rows) {
        // Each table is joined into one string, so a failure prints the whole table next to the
        // expected one.
        return rows.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(lines(schedule), lines(GetParam() ? inMiles : inKilometres));
    EXPECT_EQ(lines(log), lines(stored));
}

// The two instances are named Miles and Kilometres in test output instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothUnits, StoredMaintenanceRows, ::testing::Bool(),
                         [](const auto& instance) {
                             return instance.param ? std::string("Miles")
                                                   : std::string("Kilometres");
                         });
