/*
 * Tests the vehicle data functions against a temporary data folder whose tables are filled and
 * read back row by row through TempDataFolder. A FixedClock pins today to 2024-03-15, which fixes
 * which rows count as this year and how far the odometer advances. Failures are provoked by
 * dropping a table or adding a trigger that aborts with the message 'no', and are checked through
 * Result: its failure text, a detail naming the table or ending in ": no", and the texts shown.
 * LogQueries and CascadeDelete fill their own rows in SetUp, the latter on top of the VehicleData
 * fixture.
 */
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/calendar_store.h"
#include "test_support.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_queries.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Must match the clock: the year-to-date tests count rows of 2024 and the odometer rows reckon
// days back from this date.
const QDate Today(2024, 3, 15);

class VehicleData : public ::testing::Test {
protected:
    int addVehicle(const QVariantMap& values) {
        return folder.insertRow(QStringLiteral("vehicle"), values);
    }

    QVariantMap vehicleRow(int key) {
        return folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), key);
    }

    // The text shown for a failed action, which includes the folder's path.
    QString failureText(const QString& action) {
        return databaseFailureText(action, folder.path());
    }

    TempDataFolder folder;
    // Initialised from folder, so folder must stay declared before it.
    Database& db = folder.database();
    FixedClock clock{Today};
};

} // namespace

TEST_F(VehicleData, LookupsAndCaptions) {
    const int named = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Blue car")},
                                  {QStringLiteral("Make"), QStringLiteral("Ford")},
                                  {QStringLiteral("Model"), QStringLiteral("Focus")},
                                  {QStringLiteral("Type"), QStringLiteral("Wagon")},
                                  {QStringLiteral("COR"), 12345},
                                  {QStringLiteral("MilesDrivenPerYr"), 12000}});
    // Without VehName the caption is "Make, Model"; with neither, as for blank, it is ", ".
    const int unnamed = addVehicle({{QStringLiteral("Make"), QStringLiteral("Ford")},
                                    {QStringLiteral("Model"), QStringLiteral("Focus")}});
    const int blank = addVehicle({{QStringLiteral("VNum"), 1}});
    EXPECT_EQ(VehicleCaption(db, named).value(), QStringLiteral("Blue car"));
    EXPECT_EQ(VehicleCaption(db, unnamed).value(), QStringLiteral("Ford, Focus"));
    EXPECT_EQ(VehicleCaption(db, blank).value(), QStringLiteral(", "));
    // An unknown key is not a failure: the caption is empty text and the odometer and yearly
    // distance are 0.
    EXPECT_EQ(VehicleCaption(db, 999).value(), QString());
    EXPECT_EQ(VehicleOdometer(db, named).value(), 12345);
    EXPECT_EQ(VehicleMilesPerYear(db, named).value(), 12000);
    EXPECT_EQ(VehicleTypeText(db, named).value(), QStringLiteral("Wagon"));
    EXPECT_EQ(VehicleOdometer(db, 999).value(), 0);
    EXPECT_EQ(VehicleMilesPerYear(db, 999).value(), 0);

    const int mnum = folder.insertRow(QStringLiteral("vehmhist"),
                                      {{QStringLiteral("RDesc"), QStringLiteral("Brakes")}});
    const int trip = folder.insertRow(QStringLiteral("vbdislog"),
                                      {{QStringLiteral("TripDate"), QDate(2024, 3, 5)}});
    const int expense = folder.insertRow(QStringLiteral("vbexrec"),
                                         {{QStringLiteral("ERDate"), QDate(2023, 12, 31)}});
    const int fee = folder.insertRow(QStringLiteral("vehrfee"),
                                     {{QStringLiteral("DatePaid"), QDate(2024, 1, 2)}});
    EXPECT_EQ(LogDescription(db, mnum).value(), QStringLiteral("Brakes"));
    // Dates come as month/day/two-digit year without leading zeros: 2024-03-05 gives "3/5/24".
    EXPECT_EQ(DistLogTripDate(db, trip).value(), QStringLiteral("3/5/24"));
    EXPECT_EQ(ExpenseDate(db, expense).value(), QStringLiteral("12/31/23"));
    EXPECT_EQ(FeePaymentDate(db, fee).value(), QStringLiteral("1/2/24"));
    EXPECT_EQ(LogDescription(db, 999).value(), QString());
    EXPECT_EQ(DistLogTripDate(db, 999).value(), QString());

    // Keys come as text in insertion order.
    EXPECT_EQ(
        ListVehicleKeys(db).value(),
        (QStringList{QString::number(named), QString::number(unnamed), QString::number(blank)}));

    const auto current = OpenCurrentVehicleQuery(db, unnamed);
    ASSERT_EQ(current->recordCount(), 1);
    EXPECT_EQ(current->field(QStringLiteral("VRecKey")).asInt(), unnamed);

    // An unreadable table is a failure with the database's words; callers
    // that go on with the default get it.
    db.dropTable(QStringLiteral("vehicle"));
    // valueOr gives the empty default, while the failure keeps the text for reading the automobile
    // database and a detail naming the table.
    const Result<QString> caption = VehicleCaption(db, named);
    EXPECT_EQ(caption.valueOr(QString()), QString());
    EXPECT_EQ(caption.failure().text, failureText(QStringLiteral("read automobile database")));
    EXPECT_TRUE(caption.failure().detail.contains(QStringLiteral("vehicle")));
    EXPECT_FALSE(ListVehicleKeys(db).ok());
}

TEST_F(VehicleData, PoliciesOfVehicles) {
    const int first = folder.insertRow(QStringLiteral("vins"),
                                       {{QStringLiteral("Company"), QStringLiteral("Acme")}});
    const int second = folder.insertRow(QStringLiteral("vins"),
                                        {{QStringLiteral("Company"), QStringLiteral("Zeta")}});
    // The link to second is inserted first for vehicle 1, so FirstPolicyOfVehicle gives second:
    // the first link in table order, not the lowest policy key.
    folder.insertRow(QStringLiteral("vpolnum"),
                     {{QStringLiteral("VehRecID"), 1}, {QStringLiteral("InsRecID"), second}});
    folder.insertRow(QStringLiteral("vpolnum"),
                     {{QStringLiteral("VehRecID"), 1}, {QStringLiteral("InsRecID"), first}});
    folder.insertRow(QStringLiteral("vpolnum"),
                     {{QStringLiteral("VehRecID"), 2}, {QStringLiteral("InsRecID"), first}});
    EXPECT_EQ(FirstPolicyOfVehicle(db, 1).value(), second);
    // Vehicle 3 has no link, which gives -1; policy first is linked to vehicles 1 and 2, so its
    // count is 2.
    EXPECT_EQ(FirstPolicyOfVehicle(db, 3).value(), -1);
    EXPECT_EQ(PolicyVehicleCount(db, first).value(), 2);
    EXPECT_EQ(PolicyVehicleCount(db, 999).value(), 0);

    // -1 opens every policy; its first record is the first policy inserted.
    const auto all = OpenPolicyQuery(db, -1);
    ASSERT_EQ(all->recordCount(), 2);
    EXPECT_EQ(all->field(QStringLiteral("InsRecID")).asInt(), first);
    const auto one = OpenPolicyQuery(db, second);
    ASSERT_EQ(one->recordCount(), 1);
    EXPECT_EQ(one->field(QStringLiteral("Company")).asString(), QStringLiteral("Zeta"));
}

// ---- Maintenance log and schedule ------------------------------------------------

namespace {

// A log of two vehicles around one item, with rows that must not count.
class LogQueries : public ::testing::Test {
protected:
    // Only two rows count for oil on vehicle 1: 2023-01-10 at 15000 and 2023-07-02 at 14000. The
    // others differ by type, by the case of the text, by vehicle or by an empty description.
    void SetUp() override {
        oil = addTemplate(QStringLiteral("Oil change"));
        tires = addTemplate(QStringLiteral("Rotate tires"));
        unnamed = addTemplate(QString());
        addLog(1, QStringLiteral("Oil change"), 1, QDate(2023, 1, 10), 15000);
        addLog(1, QStringLiteral("Oil change"), 1, QDate(2023, 7, 2), 14000);
        addLog(1, QStringLiteral("Oil change"), 0, QDate(2024, 1, 5), 20000); // a repair
        addLog(1, QStringLiteral("oil change"), 1, QDate(2024, 2, 1), 21000); // other text
        addLog(2, QStringLiteral("Oil change"), 1, QDate(2024, 3, 1), 30000); // other vehicle
        addLog(1, QString(), 1, QDate(2024, 3, 1), 31000);
        // Only vehicle 1 has a schedule row.
        folder.insertRow(QStringLiteral("vehmsch"),
                         {{QStringLiteral("VRecKey"), 1}, {QStringLiteral("MID"), oil}});
    }

    int addTemplate(const QString& description) {
        return folder.insertRow(QStringLiteral("vehmtmpl"),
                                {{QStringLiteral("MDesc"), description}});
    }

    void addLog(int vehicle, const QString& description, int type, const QDate& done, int reading) {
        folder.insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), vehicle},
                                                      {QStringLiteral("RDesc"), description},
                                                      {QStringLiteral("MRType"), type},
                                                      {QStringLiteral("DateDone"), done},
                                                      {QStringLiteral("MileDone"), reading}});
    }

    TempDataFolder folder;
    Database& db = folder.database();
    int oil = 0;
    int tires = 0;
    int unnamed = 0;
};

} // namespace

TEST_F(LogQueries, LatestMaintenanceOfTheItem) {
    EXPECT_EQ(TemplateDescription(db, oil).value(), QStringLiteral("Oil change"));
    // The latest date and the highest reading are taken apart: 2023-07-02 is the later date, but
    // 15000 from the earlier row is the larger reading.
    EXPECT_EQ(LatestMaintDate(db, oil, 1).value(), QDate(2023, 7, 2));
    EXPECT_EQ(LatestMaintReading(db, oil, 1).value(), 15000);
    // The same text logged for vehicle 2 counts only for vehicle 2.
    EXPECT_EQ(LatestMaintDate(db, oil, 2).value(), QDate(2024, 3, 1));
}

TEST_F(LogQueries, NoMaintenanceGivesNothing) {
    // No matching row gives an invalid QDate and 0, not a failure.
    EXPECT_EQ(LatestMaintDate(db, tires, 1).value(), QDate());
    EXPECT_EQ(LatestMaintReading(db, tires, 1).value(), 0);
    EXPECT_EQ(LatestMaintDate(db, oil, 3).value(), QDate());
    // An item without a description matches no row, not the rows without one.
    EXPECT_EQ(LatestMaintDate(db, unnamed, 1).value(), QDate());
    EXPECT_EQ(LatestMaintReading(db, unnamed, 1).value(), 0);
    // An unknown template gives empty text and a reading of 0.
    EXPECT_EQ(TemplateDescription(db, 9999).value(), QString());
    EXPECT_EQ(LatestMaintReading(db, 9999, 1).value(), 0);
}

TEST_F(LogQueries, ScheduleOfAVehicle) {
    EXPECT_TRUE(VehicleHasSchedule(db, 1).value());
    EXPECT_FALSE(VehicleHasSchedule(db, 2).value());
    // Emptying the table removes vehicle 1's only schedule row.
    db.emptyTable(QStringLiteral("vehmsch"));
    EXPECT_FALSE(VehicleHasSchedule(db, 1).value());
}

TEST_F(LogQueries, AnUnreadableLogIsTheCallersFailure) {
    // With the log gone the date lookup fails, and its detail names the table.
    db.dropTable(QStringLiteral("vehmhist"));
    const Result<QDate> latest = LatestMaintDate(db, oil, 1);
    ASSERT_FALSE(latest.ok());
    EXPECT_TRUE(latest.failure().detail.contains(QStringLiteral("vehmhist")));
    db.dropTable(QStringLiteral("vehmtmpl"));
    // With both tables gone the description falls back to empty text through valueOr, and the
    // reading's value is 0.
    EXPECT_EQ(TemplateDescription(db, oil).valueOr(QString()), QString());
    EXPECT_EQ(LatestMaintReading(db, oil, 1).value(), 0);
}

TEST(VehicleTypes, NamesAndIndexes) {
    const struct {
        int index;
        const char* name;
    } rows[] = {{0, "Sedan"},   {1, "Coupe"}, {2, "Wagon"}, {3, "Van"},         {4, "Sports"},
                {5, "Utility"}, {6, "Jeep"},  {7, "Truck"}, {8, "Convertible"}, {9, "Other"}};
    // Ten types map to indexes 0 to 9, both ways.
    for (const auto& row : rows) {
        EXPECT_EQ(VehicleTypeName(row.index), QString::fromLatin1(row.name));
        EXPECT_EQ(VehicleTypeIndex(QString::fromLatin1(row.name)), row.index);
    }
    // Indexes outside 0 to 9 give empty text.
    EXPECT_EQ(VehicleTypeName(10), QString());
    EXPECT_EQ(VehicleTypeName(-1), QString());
    // The name lookup is exact: another case, an empty name or a trailing space gives 10, one past
    // the last type.
    EXPECT_EQ(VehicleTypeIndex(QStringLiteral("sedan")), 10);
    EXPECT_EQ(VehicleTypeIndex(QString()), 10);
    EXPECT_EQ(VehicleTypeIndex(QStringLiteral("Sedan ")), 10);
}

// ---- Cascade delete ---------------------------------------------------------------

namespace {

// The reminder stores a cascade delete must clear; everything() dumps them too.
const QStringList ReminderTables{QStringLiteral("TODO01"), QStringLiteral("CalInfo"),
                                 QStringLiteral("ALARM")};

struct PerVehicle {
    const char* table;
    const char* keyColumn;
};
// Each per-vehicle table with the column holding the vehicle key; vloan and vpolnum name that
// column differently.
const PerVehicle PerVehicleTables[] = {
    {"vehicle", "VRecKey"},  {"vehmsch", "VRecKey"},  {"vehrfee", "VRecKey"},
    {"vehmhist", "VRecKey"}, {"vehlease", "VRecKey"}, {"vbdislog", "VRecKey"},
    {"vbexrec", "VRecKey"},  {"vfuelcal", "VRecKey"}, {"vfuelcp", "VRecKey"},
    {"vloan", "VehRecKey"},  {"vpolnum", "VehRecID"},
};

// Keys of the to-do items, calendar events and alarms made for one vehicle, kept to count which
// remain after a delete.
struct Reminders {
    QList<int> todos;
    QList<int> events;
    QList<int> alarms;
};

class CascadeDelete : public VehicleData {
protected:
    // One policy costing 600 and two vehicles with the same set of rows; only gone is deleted, and
    // kept shows that another vehicle's rows are left alone.
    void SetUp() override {
        policy = folder.insertRow(
            QStringLiteral("vins"),
            {{QStringLiteral("Company"), QStringLiteral("Acme")}, {QStringLiteral("Cost"), 600.0}});
        gone = addVehicleWithRecords(QStringLiteral("Old car"));
        kept = addVehicleWithRecords(QStringLiteral("New car"));
    }

    int addVehicleWithRecords(const QString& name) {
        // Two to-do items: the first is linked from the vehicle row, the second from its schedule
        // row.
        Reminders r;
        r.todos << AddTodoItem(db, QStringLiteral("Registration due"), Today).value()
                << AddTodoItem(db, QStringLiteral("Oil"), Today).value();
        // The registration reminder gives an event and alarm, linked from the vehicle row; the
        // warranty event and its alarm are linked from the maintenance history row.
        const Result<std::optional<ReminderLinks>> registration =
            SetRegistrationReminder(db, {}, 12, name, 30, QDate(2024, 7, 19));
        EXPECT_TRUE(registration.ok() && registration.value());
        // value_or gives empty links when no reminder was made, after the check above has reported
        // it.
        const ReminderLinks registrationLinks = registration.value().value_or(ReminderLinks());
        const Result<ReminderLinks> warranty = AddWarrantyEvent(
            db, true, QStringLiteral("Warranty"), QDate(2024, 9, 1), QDate(2024, 8, 1));
        EXPECT_TRUE(warranty.ok());
        const int warrantyEvent = warranty.value().EventID;
        // The warranty's alarm is read back from its event.
        const int warrantyAlarm = GetEvent(db, warrantyEvent).value()->AlarmID;
        r.events << registrationLinks.EventID << warrantyEvent;
        r.alarms << registrationLinks.AlarmID << warrantyAlarm;
        EXPECT_GT(registrationLinks.AlarmID, 0);
        EXPECT_GT(warrantyAlarm, 0);

        const int key = addVehicle({{QStringLiteral("VehName"), name},
                                    {QStringLiteral("TodoID"), r.todos[0]},
                                    {QStringLiteral("EventID"), registrationLinks.EventID},
                                    {QStringLiteral("AlarmID"), registrationLinks.AlarmID}});
        folder.insertRow(QStringLiteral("vehmsch"), {{QStringLiteral("VRecKey"), key},
                                                     {QStringLiteral("MID"), 1},
                                                     {QStringLiteral("TodoID"), r.todos[1]}});
        folder.insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), key},
                                                      {QStringLiteral("EventID"), warrantyEvent},
                                                      {QStringLiteral("AlarmID"), warrantyAlarm}});
        // The three tables filled above with their links are skipped; each other table gets one
        // row holding only the vehicle key.
        for (const PerVehicle& t : PerVehicleTables) {
            const QString table = QString::fromLatin1(t.table);
            if (table != QStringLiteral("vehicle") && table != QStringLiteral("vehmsch") &&
                table != QStringLiteral("vehmhist"))
                folder.insertRow(table, {{QString::fromLatin1(t.keyColumn), key}});
        }
        // The update has no WHERE, so every link row points at the policy; after both vehicles are
        // added it is shared by two.
        folder.runSql(QStringLiteral("UPDATE vpolnum SET InsRecID = %1").arg(policy));
        // Keyed by vehicle, so the test can count gone's and kept's reminders apart.
        reminders.insert(key, r);
        return key;
    }

    // Every row of the table, in table order, as text.
    QStringList tableDump(const QString& table) {
        // Ordered by rowid so two dumps of an unchanged table are equal.
        Query query(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        query.open();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            QStringList cells;
            for (const QString& name : query.fieldNames())
                cells << query.field(name).asString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Covers the per-vehicle tables, the reminder stores and vins.
    QMap<QString, QStringList> everything() {
        QMap<QString, QStringList> dump;
        for (const PerVehicle& t : PerVehicleTables)
            dump.insert(QString::fromLatin1(t.table), tableDump(QString::fromLatin1(t.table)));
        for (const QString& table : ReminderTables + QStringList{QStringLiteral("vins")})
            dump.insert(table, tableDump(table));
        return dump;
    }

    int policy = 0;
    int gone = 0;
    int kept = 0;
    QMap<int, Reminders> reminders;
};

} // namespace

TEST_F(CascadeDelete, RemovesEveryRowOfTheVehicleAndItsReminders) {
    // Both vehicles share the policy before the delete.
    ASSERT_EQ(PolicyVehicleCount(db, policy).value(), 2);

    const Result<> deleted = DeleteVehicleCascade(db, gone);
    EXPECT_TRUE(deleted.ok());

    // gone has no rows left in any per-vehicle table, while kept keeps its one row in each.
    for (const PerVehicle& t : PerVehicleTables) {
        EXPECT_EQ(
            folder.countRows(QString::fromLatin1(t.table), QString::fromLatin1(t.keyColumn), gone),
            0)
            << t.table;
        EXPECT_EQ(
            folder.countRows(QString::fromLatin1(t.table), QString::fromLatin1(t.keyColumn), kept),
            1)
            << t.table;
    }
    const struct {
        const char* table;
        const char* key;
        // A pointer to member picks, for each store, its list of keys out of a Reminders value.
        QList<int> Reminders::*ids;
    } stores[] = {{"TODO01", "Todoid", &Reminders::todos},
                  {"CalInfo", "InfoID", &Reminders::events},
                  {"ALARM", "AlarmID", &Reminders::alarms}};
    for (const auto& store : stores) {
        const auto remaining = [this, &store](const Reminders& r) {
            int found = 0;
            for (int id : r.*store.ids)
                found += folder.countRows(QLatin1String(store.table), QLatin1String(store.key), id);
            return found;
        };
        // None of gone's reminders remain; kept still has both of each kind.
        EXPECT_EQ(remaining(reminders[gone]), 0) << store.table;
        EXPECT_EQ(remaining(reminders[kept]), 2) << store.table;
    }

    // The policy stays, shared by one vehicle fewer.
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 1);
    EXPECT_EQ(PolicyVehicleCount(db, policy).value(), 1);
    // The whole 600 premium now falls to kept: 60000 cents, where it bore half while two vehicles
    // shared the policy.
    EXPECT_EQ(YearToDateCosts(db, kept).value(), Money::fromCents(60000));
    // A successful delete shows no text to the user.
    EXPECT_TRUE(shownTexts(deleted).isEmpty());
}

TEST_F(CascadeDelete, AVehicleWithNoOtherRecordsIsDeleted) {
    const int bare = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Bare")}});
    EXPECT_TRUE(DeleteVehicleCascade(db, bare).ok());
    // gone and kept remain; a second delete of the same key finds nothing and still succeeds.
    EXPECT_EQ(folder.countRows(QStringLiteral("vehicle")), 2);
    EXPECT_TRUE(DeleteVehicleCascade(db, bare).ok()); // nothing left to delete
}

TEST_F(CascadeDelete, AFailureLeavesEverythingInPlace) {
    const auto before = everything();
    // One table refuses at a time, each one the cascade deletes from.
    for (const char* table : {"vehicle", "vehmhist", "vfuelcp", "vpolnum"}) {
        folder.runSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT "
                                     "RAISE(ABORT, 'no'); END")
                          .arg(QLatin1String(table)));
        const Result<> deleted = DeleteVehicleCascade(db, gone);
        EXPECT_FALSE(deleted.ok()) << table;
        // The detail ends with the trigger's message.
        EXPECT_TRUE(deleted.failure().detail.endsWith(QStringLiteral(": no"))) << table;
        EXPECT_TRUE(deleted.notices().isEmpty()) << table;
        // Every dump equals the one taken before, so rows deleted before the refusal are not left
        // deleted.
        EXPECT_EQ(everything(), before) << table;
        // Dropping the trigger lets the next iteration refuse in its own table only.
        folder.runSql(QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(CascadeDelete, PolicyDeletionTakesItsToDoAndLinksSeparately) {
    const int todoId =
        AddTodoItem(db, QStringLiteral("Acme, 1 insurance premium due"), Today).value();
    folder.runSql(QStringLiteral("UPDATE vins SET TodoID = %1").arg(todoId));

    // Deleting the policy removes its row and its to-do item but leaves the link rows, so the
    // count stays 2.
    EXPECT_TRUE(DeleteInsurancePolicy(db, policy).ok());
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01"), QStringLiteral("Todoid"), todoId), 0);
    EXPECT_EQ(PolicyVehicleCount(db, policy).value(), 2);

    // Links are removed by policy key in a separate call; deleting the policy again then succeeds
    // with nothing left.
    EXPECT_TRUE(DeletePolicyLinks(db, policy, PolicyLinkKey::ByPolicy).ok());
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum")), 0);
    EXPECT_TRUE(DeleteInsurancePolicy(db, policy).ok());
}

TEST_F(CascadeDelete, LinksOfOneVehicle) {
    // By vehicle, only kept's link goes, leaving the policy to gone alone.
    EXPECT_TRUE(DeletePolicyLinks(db, kept, PolicyLinkKey::ByVehicle).ok());
    EXPECT_EQ(PolicyVehicleCount(db, policy).value(), 1);
    EXPECT_EQ(FirstPolicyOfVehicle(db, gone).value(), policy);
    EXPECT_EQ(FirstPolicyOfVehicle(db, kept).value(), -1);
}

// ---- Odometer and reminder dates ----------------------------------------------------

TEST_F(VehicleData, OdometerAdvancesByTheDaysSinceTheLaterUpdate) {
    const struct {
        const char* what;
        QDate byProgram, byUser;
        int perYear, reading;
    } rows[] = {
        {"typed today", Today, Today, 36500, 1000},
        {"three days since the user's reading", Today.addDays(-5), Today.addDays(-3), 36500, 1300},
        {"three days since the last advance", Today.addDays(-3), Today.addDays(-9), 36500, 1300},
        {"one day at 12000 a year: 32.9", Today.addDays(-1), Today.addDays(-1), 12000, 1033},
        {"no dates at all", QDate(), QDate(), 36500, 1000},
        {"a date ahead of today", Today.addDays(-3), Today.addDays(2), 36500, 1000},
    };
    // At 36500 a year the advance is 100 a day, counted from the later of the two update dates:
    // three days give 1000 + 300 = 1300. At 12000 a year one day is 32.9, which becomes 33 and
    // gives 1033. No dates, or a user date ahead of today, leave 1000.
    for (const auto& row : rows) {
        const int key = addVehicle({{QStringLiteral("COR"), 1000},
                                    {QStringLiteral("MilesDrivenPerYr"), row.perYear},
                                    {QStringLiteral("DateCORUpdated"), row.byProgram},
                                    {QStringLiteral("DateCORUpdatedByUser"), row.byUser}});
        const Result<> updated = AutoUpdateOdometer(db, key);
        EXPECT_TRUE(shownTexts(updated).isEmpty()) << row.what;
        const QVariantMap stored = vehicleRow(key);
        EXPECT_EQ(stored.value(QStringLiteral("COR")).toInt(), row.reading) << row.what;
        // DateCORUpdated becomes today only when the reading moved, and the user's date is never
        // rewritten.
        const QDate expectedDate = row.reading != 1000 ? Today : row.byProgram;
        EXPECT_EQ(stored.value(QStringLiteral("DateCORUpdated")).toString(),
                  expectedDate.isValid() ? expectedDate.toString(Qt::ISODate) : QString())
            << row.what;
        EXPECT_EQ(stored.value(QStringLiteral("DateCORUpdatedByUser")).toString(),
                  row.byUser.isValid() ? row.byUser.toString(Qt::ISODate) : QString())
            << row.what;
        // Once a day at most.
        EXPECT_TRUE(AutoUpdateOdometer(db, key).ok());
        // The second call on the same day leaves the reading as it was.
        EXPECT_EQ(vehicleRow(key).value(QStringLiteral("COR")).toInt(), row.reading) << row.what;
    }
    // An unknown vehicle shows no text to the user.
    EXPECT_TRUE(shownTexts(AutoUpdateOdometer(db, 999)).isEmpty());
}

TEST_F(VehicleData, ReminderDatesAndWriteFailures) {
    const int key = addVehicle({{QStringLiteral("COR"), 1000},
                                {QStringLiteral("MilesDrivenPerYr"), 36500},
                                {QStringLiteral("DateCORUpdated"), Today.addDays(-3)}});
    // Both reminder dates are stored as ISO dates in their own columns.
    EXPECT_TRUE(shownTexts(SetMDPYReminderDate(db, key, QDate(2024, 2, 1))).isEmpty());
    EXPECT_TRUE(shownTexts(SetOdometerReminderDate(db, key, QDate(2024, 2, 2))).isEmpty());
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("DateMDPYUpdtRmndr")).toString(),
              QStringLiteral("2024-02-01"));
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("DateCORUpdtRmndr")).toString(),
              QStringLiteral("2024-02-02"));

    // The trigger refuses every update of the vehicle table.
    folder.runSql(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON vehicle BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Three days at 100 a day would give 1300; the refused update leaves 1000.
    const Result<> odometer = AutoUpdateOdometer(db, key);
    const Result<> reminder = SetMDPYReminderDate(db, key, Today);
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("COR")).toInt(), 1000);
    // Each refused write shows one text, naming its action, in the order the calls were made.
    EXPECT_EQ(shownTexts(odometer) + shownTexts(reminder),
              (QStringList{failureText(QStringLiteral("automatically update the odometer reading")),
                           failureText(QStringLiteral("update automobile database"))}));
    EXPECT_TRUE(odometer.failure().detail.endsWith(QStringLiteral(": no")));
}

// ---- Year-to-date costs ------------------------------------------------------------------

TEST_F(VehicleData, YearToDateCostsSumEveryKindOfRecordOfThisYear) {
    const int key = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Blue car")}});
    const int other = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Red car")}});
    EXPECT_EQ(YearToDateCosts(db, key).value(), Money());

    const auto add = [this](const char* table, const char* dateColumn, const char* amountColumn,
                            int vehicle, const QDate& date, double amount) {
        folder.insertRow(QString::fromLatin1(table), {{QStringLiteral("VRecKey"), vehicle},
                                                      {QString::fromLatin1(dateColumn), date},
                                                      {QString::fromLatin1(amountColumn), amount}});
    };
    // This vehicle's 2024 rows sum to 45.10 + 0.20 + 120.00 + 30.10 + 30.20 + 12.34 = 237.94, that
    // is 23794 cents; the 2023 rows and the other vehicle's 99.00 are left out.
    add("vehmhist", "DateDone", "RCost", key, QDate(2023, 12, 31), 1000.00); // last year
    add("vehmhist", "DateDone", "RCost", key, QDate(2024, 1, 1), 45.10);
    add("vehmhist", "DateDone", "RCost", key, QDate(2024, 2, 1), 0.20);
    add("vehmhist", "DateDone", "RCost", other, QDate(2024, 2, 1), 99.00); // another vehicle
    add("vehrfee", "DatePaid", "TotalFee", key, QDate(2024, 2, 2), 120.00);
    add("vehrfee", "DatePaid", "TotalFee", key, QDate(2023, 2, 2), 50.00);
    add("vfuelcp", "PurchaseDate", "Cost", key, QDate(2024, 3, 1), 30.10);
    add("vfuelcp", "PurchaseDate", "Cost", key, QDate(2024, 3, 2), 30.20);
    add("vbexrec", "ERDate", "ERAmount", key, QDate(2024, 3, 3), 12.34);
    EXPECT_EQ(YearToDateCosts(db, key).value(), Money::fromCents(23794));

    // A policy bought years ago, shared by three vehicles, counts a third of its premium.
    const int policy =
        folder.insertRow(QStringLiteral("vins"), {{QStringLiteral("Cost"), 600.00},
                                                  {QStringLiteral("ExpDate"), QDate(2020, 1, 1)}});
    // Vehicle 77 has no vehicle row, yet its link still counts as a sharer.
    for (int vehicle : {key, other, 77})
        folder.insertRow(QStringLiteral("vpolnum"), {{QStringLiteral("VehRecID"), vehicle},
                                                     {QStringLiteral("InsRecID"), policy}});
    // 237.94 + 600 / 3 = 437.94; the policy's expiry in 2020 does not keep its share out.
    EXPECT_EQ(YearToDateCosts(db, key).value(), Money::fromCents(43794));
    folder.runSql(QStringLiteral("UPDATE vins SET Cost = 100"));
    // Money counts in ten-thousandths: a third of 100 is 33.3333, 333333 units, added to other's
    // 99.00, 990000 units.
    EXPECT_EQ(YearToDateCosts(db, other).value(), Money::fromUnits(990000 + 333333));

    // Dropping one cost table makes the whole sum fail, with that table in the detail.
    db.dropTable(QStringLiteral("vfuelcp"));
    const Result<Money> unreadable = YearToDateCosts(db, key);
    EXPECT_FALSE(unreadable.ok());
    EXPECT_TRUE(unreadable.failure().detail.contains(QStringLiteral("vfuelcp")));
}

// Many vehicles' costs come from one statement, each as its own would.
TEST_F(VehicleData, YearToDateCostsOfManyVehiclesAreEachVehiclesOwn) {
    const int blue = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Blue car")}});
    const int red = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Red car")}});
    const int idle = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Idle car")}});
    folder.insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), blue},
                                                  {QStringLiteral("DateDone"), QDate(2024, 2, 1)},
                                                  {QStringLiteral("RCost"), 45.10}});
    folder.insertRow(QStringLiteral("vfuelcp"),
                     {{QStringLiteral("VRecKey"), red},
                      {QStringLiteral("PurchaseDate"), QDate(2024, 3, 1)},
                      {QStringLiteral("Cost"), 30.10}});
    const int policy = folder.insertRow(QStringLiteral("vins"), {{QStringLiteral("Cost"), 100.00}});
    for (int vehicle : {blue, red, 77})
        folder.insertRow(QStringLiteral("vpolnum"), {{QStringLiteral("VehRecID"), vehicle},
                                                     {QStringLiteral("InsRecID"), policy}});
    const QHash<int, Money> costs = YearToDateCostsOfVehicles(db, {blue, red, idle}).value();
    for (int vehicle : {blue, red, idle})
        EXPECT_EQ(costs.value(vehicle), YearToDateCosts(db, vehicle).value()) << vehicle;
    // blue is 45.10 + 33.3333 and red 30.10 + 33.3333, each equal to its single-vehicle sum
    // checked above.
    EXPECT_EQ(costs.value(blue), Money::fromUnits(451000 + 333333));
    EXPECT_EQ(costs.value(red), Money::fromUnits(301000 + 333333));
    // idle, with no costs and no policy, has no entry; value() then gives default Money, equal to
    // its own empty sum.
    EXPECT_FALSE(costs.contains(idle));
    // No keys give an empty hash.
    EXPECT_TRUE(YearToDateCostsOfVehicles(db, {}).value().isEmpty());
}
