#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/calendar_store.h"
#include "shell/data/program_state.h"
#include "test_support.h"
#include "vehicle_fixture.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QDate Today(2024, 3, 15);

int addVehicle(const QVariantMap& values) {
    return insertRow(QStringLiteral("vehicle"), values);
}

QVariantMap vehicleRow(int key) {
    return rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), key);
}

class VehicleData : public ::testing::Test {
protected:
    TempDataFolder folder;
    FixedClock clock{Today};
    MessageRecorder messages;
};

} // namespace

TEST_F(VehicleData, LookupsAndCaptions) {
    const int named = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Blue car")},
                                  {QStringLiteral("Make"), QStringLiteral("Ford")},
                                  {QStringLiteral("Model"), QStringLiteral("Focus")},
                                  {QStringLiteral("Type"), QStringLiteral("Wagon")},
                                  {QStringLiteral("COR"), 12345},
                                  {QStringLiteral("MilesDrivenPerYr"), 12000}});
    const int unnamed = addVehicle({{QStringLiteral("Make"), QStringLiteral("Ford")},
                                    {QStringLiteral("Model"), QStringLiteral("Focus")}});
    const int blank = addVehicle({{QStringLiteral("VNum"), 1}});
    EXPECT_EQ(VehicleCaption(named), QStringLiteral("Blue car"));
    EXPECT_EQ(VehicleCaption(unnamed), QStringLiteral("Ford, Focus"));
    EXPECT_EQ(VehicleCaption(blank), QStringLiteral(", "));
    EXPECT_EQ(VehicleCaption(999), QString());
    EXPECT_EQ(VehicleOdometer(named), 12345);
    EXPECT_EQ(VehicleMilesPerYear(named), 12000);
    EXPECT_EQ(VehicleTypeText(named), QStringLiteral("Wagon"));
    EXPECT_EQ(VehicleOdometer(999), 0);
    EXPECT_EQ(VehicleMilesPerYear(999), 0);

    const int mnum = insertRow(QStringLiteral("vehmhist"),
                               {{QStringLiteral("RDesc"), QStringLiteral("Brakes")}});
    const int trip =
        insertRow(QStringLiteral("vbdislog"), {{QStringLiteral("TripDate"), QDate(2024, 3, 5)}});
    const int expense =
        insertRow(QStringLiteral("vbexrec"), {{QStringLiteral("ERDate"), QDate(2023, 12, 31)}});
    const int fee =
        insertRow(QStringLiteral("vehrfee"), {{QStringLiteral("DatePaid"), QDate(2024, 1, 2)}});
    EXPECT_EQ(LogDescription(mnum), QStringLiteral("Brakes"));
    EXPECT_EQ(DistLogTripDate(trip), QStringLiteral("3/5/24"));
    EXPECT_EQ(ExpenseDate(expense), QStringLiteral("12/31/23"));
    EXPECT_EQ(FeePaymentDate(fee), QStringLiteral("1/2/24"));
    EXPECT_EQ(LogDescription(999), QString());
    EXPECT_EQ(DistLogTripDate(999), QString());

    QStringList keys;
    ASSERT_TRUE(ListVehicleKeys(keys));
    EXPECT_EQ(keys, (QStringList{QString::number(named), QString::number(unnamed),
                                 QString::number(blank)}));

    globals().currentVehicleKey = unnamed;
    const auto current = OpenCurrentVehicleQuery();
    ASSERT_EQ(current->recordCount(), 1);
    EXPECT_EQ(current->field(QStringLiteral("VRecKey")).asInt(), unnamed);

    folder.database().dropTable(QStringLiteral("vehicle"));
    EXPECT_EQ(VehicleCaption(named), QString());
    EXPECT_FALSE(ListVehicleKeys(keys));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(VehicleData, PoliciesOfVehicles) {
    const int first =
        insertRow(QStringLiteral("vins"), {{QStringLiteral("Company"), QStringLiteral("Acme")}});
    const int second =
        insertRow(QStringLiteral("vins"), {{QStringLiteral("Company"), QStringLiteral("Zeta")}});
    insertRow(QStringLiteral("vpolnum"),
              {{QStringLiteral("VehRecID"), 1}, {QStringLiteral("InsRecID"), second}});
    insertRow(QStringLiteral("vpolnum"),
              {{QStringLiteral("VehRecID"), 1}, {QStringLiteral("InsRecID"), first}});
    insertRow(QStringLiteral("vpolnum"),
              {{QStringLiteral("VehRecID"), 2}, {QStringLiteral("InsRecID"), first}});
    EXPECT_EQ(FirstPolicyOfVehicle(1), second);
    EXPECT_EQ(FirstPolicyOfVehicle(3), -1);
    EXPECT_EQ(PolicyVehicleCount(first), 2);
    EXPECT_EQ(PolicyVehicleCount(999), 0);

    const auto all = OpenPolicyQuery(-1);
    ASSERT_EQ(all->recordCount(), 2);
    EXPECT_EQ(all->field(QStringLiteral("InsRecID")).asInt(), first);
    const auto one = OpenPolicyQuery(second);
    ASSERT_EQ(one->recordCount(), 1);
    EXPECT_EQ(one->field(QStringLiteral("Company")).asString(), QStringLiteral("Zeta"));
}

TEST(VehicleTypes, NamesAndIndexes) {
    const struct {
        int index;
        const char* name;
    } rows[] = {{0, "Sedan"},   {1, "Coupe"}, {2, "Wagon"}, {3, "Van"},         {4, "Sports"},
                {5, "Utility"}, {6, "Jeep"},  {7, "Truck"}, {8, "Convertible"}, {9, "Other"}};
    for (const auto& row : rows) {
        EXPECT_EQ(VehicleTypeName(row.index), QString::fromLatin1(row.name));
        EXPECT_EQ(VehicleTypeIndex(QString::fromLatin1(row.name)), row.index);
    }
    EXPECT_EQ(VehicleTypeName(10), QString());
    EXPECT_EQ(VehicleTypeName(-1), QString());
    EXPECT_EQ(VehicleTypeIndex(QStringLiteral("sedan")), 10);
    EXPECT_EQ(VehicleTypeIndex(QString()), 10);
    EXPECT_EQ(VehicleTypeIndex(QStringLiteral("Sedan ")), 10);
}

// ---- Cascade delete ---------------------------------------------------------------

namespace {

const QStringList ReminderTables{QStringLiteral("TODO01"), QStringLiteral("CalInfo"),
                                 QStringLiteral("ALARM")};

struct PerVehicle {
    const char* table;
    const char* keyColumn;
};
const PerVehicle PerVehicleTables[] = {
    {"vehicle", "VRecKey"},  {"vehmsch", "VRecKey"},  {"vehrfee", "VRecKey"},
    {"vehmhist", "VRecKey"}, {"vehlease", "VRecKey"}, {"vbdislog", "VRecKey"},
    {"vbexrec", "VRecKey"},  {"vfuelcal", "VRecKey"}, {"vfuelcp", "VRecKey"},
    {"vloan", "VehRecKey"},  {"vpolnum", "VehRecID"},
};

// Every row of the table, in table order, as text.
QStringList tableDump(const QString& table) {
    Query query(dataDatabase(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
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

struct Reminders {
    QList<int> todos;
    QList<int> events;
    QList<int> alarms;
};

class CascadeDelete : public VehicleData {
protected:
    void SetUp() override {
        policy =
            insertRow(QStringLiteral("vins"), {{QStringLiteral("Company"), QStringLiteral("Acme")},
                                               {QStringLiteral("Cost"), 600.0}});
        gone = addVehicleWithRecords(QStringLiteral("Old car"));
        kept = addVehicleWithRecords(QStringLiteral("New car"));
    }

    int addVehicleWithRecords(const QString& name) {
        Reminders r;
        r.todos << AddTodoItem(QStringLiteral("Registration due"), Today)
                << AddTodoItem(QStringLiteral("Oil"), Today);
        int registration = 0;
        int registrationAlarm = 0;
        EXPECT_TRUE(SetRegistrationReminder(registration, 12, registrationAlarm, name, 30,
                                            QDate(2024, 7, 19)));
        int warranty = 0;
        int warrantyAlarm = 0;
        EXPECT_TRUE(AddWarrantyEvent(warrantyAlarm, warranty, true, QStringLiteral("Warranty"),
                                     QDate(2024, 9, 1), QDate(2024, 8, 1)));
        CalEvent event;
        GetEvent(warranty, event);
        warrantyAlarm = event.AlarmID;
        r.events << registration << warranty;
        r.alarms << registrationAlarm << warrantyAlarm;
        EXPECT_GT(registrationAlarm, 0);
        EXPECT_GT(warrantyAlarm, 0);

        const int key = addVehicle({{QStringLiteral("VehName"), name},
                                    {QStringLiteral("TodoID"), r.todos[0]},
                                    {QStringLiteral("EventID"), registration},
                                    {QStringLiteral("AlarmID"), registrationAlarm}});
        insertRow(QStringLiteral("vehmsch"), {{QStringLiteral("VRecKey"), key},
                                              {QStringLiteral("MID"), 1},
                                              {QStringLiteral("TodoID"), r.todos[1]}});
        insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), key},
                                               {QStringLiteral("EventID"), warranty},
                                               {QStringLiteral("AlarmID"), warrantyAlarm}});
        for (const PerVehicle& t : PerVehicleTables) {
            const QString table = QString::fromLatin1(t.table);
            if (table != QStringLiteral("vehicle") && table != QStringLiteral("vehmsch") &&
                table != QStringLiteral("vehmhist"))
                insertRow(table, {{QString::fromLatin1(t.keyColumn), key}});
        }
        runSql(QStringLiteral("UPDATE vpolnum SET InsRecID = %1").arg(policy));
        reminders.insert(key, r);
        return key;
    }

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
    ASSERT_EQ(PolicyVehicleCount(policy), 2);

    EXPECT_TRUE(DeleteVehicleCascade(gone));

    for (const PerVehicle& t : PerVehicleTables) {
        EXPECT_EQ(countRows(QString::fromLatin1(t.table), QString::fromLatin1(t.keyColumn), gone),
                  0)
            << t.table;
        EXPECT_EQ(countRows(QString::fromLatin1(t.table), QString::fromLatin1(t.keyColumn), kept),
                  1)
            << t.table;
    }
    const struct {
        const char* table;
        const char* key;
        QList<int> Reminders::*ids;
    } stores[] = {{"TODO01", "Todoid", &Reminders::todos},
                  {"CalInfo", "InfoID", &Reminders::events},
                  {"ALARM", "AlarmID", &Reminders::alarms}};
    for (const auto& store : stores) {
        const auto remaining = [&store](const Reminders& r) {
            int found = 0;
            for (int id : r.*store.ids)
                found += countRows(QLatin1String(store.table), QLatin1String(store.key), id);
            return found;
        };
        EXPECT_EQ(remaining(reminders[gone]), 0) << store.table;
        EXPECT_EQ(remaining(reminders[kept]), 2) << store.table;
    }

    // The policy stays, shared by one vehicle fewer.
    EXPECT_EQ(countRows(QStringLiteral("vins")), 1);
    EXPECT_EQ(PolicyVehicleCount(policy), 1);
    EXPECT_EQ(YearToDateCosts(kept), Money::fromCents(60000));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(CascadeDelete, AVehicleWithNoOtherRecordsIsDeleted) {
    const int bare = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Bare")}});
    EXPECT_TRUE(DeleteVehicleCascade(bare));
    EXPECT_EQ(countRows(QStringLiteral("vehicle")), 2);
    EXPECT_TRUE(DeleteVehicleCascade(bare)); // nothing left to delete
}

TEST_F(CascadeDelete, AFailureLeavesEverythingInPlace) {
    const auto before = everything();
    for (const char* table : {"vehicle", "vehmhist", "vfuelcp", "vpolnum"}) {
        runSql(QStringLiteral(
                   "CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                   .arg(QLatin1String(table)));
        EXPECT_FALSE(DeleteVehicleCascade(gone)) << table;
        EXPECT_EQ(everything(), before) << table;
        runSql(QStringLiteral("DROP TRIGGER refuse"));
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(CascadeDelete, PolicyDeletionTakesItsToDoAndLinksSeparately) {
    const int todoId = AddTodoItem(QStringLiteral("Acme, 1 insurance premium due"), Today);
    runSql(QStringLiteral("UPDATE vins SET TodoID = %1").arg(todoId));

    EXPECT_TRUE(DeleteInsurancePolicy(policy));
    EXPECT_EQ(countRows(QStringLiteral("vins")), 0);
    EXPECT_EQ(countRows(QStringLiteral("TODO01"), QStringLiteral("Todoid"), todoId), 0);
    EXPECT_EQ(PolicyVehicleCount(policy), 2);

    EXPECT_TRUE(DeletePolicyLinks(policy, PolicyLinkKey::ByPolicy));
    EXPECT_EQ(countRows(QStringLiteral("vpolnum")), 0);
    EXPECT_TRUE(DeleteInsurancePolicy(policy));
}

TEST_F(CascadeDelete, LinksOfOneVehicle) {
    EXPECT_TRUE(DeletePolicyLinks(kept, PolicyLinkKey::ByVehicle));
    EXPECT_EQ(PolicyVehicleCount(policy), 1);
    EXPECT_EQ(FirstPolicyOfVehicle(gone), policy);
    EXPECT_EQ(FirstPolicyOfVehicle(kept), -1);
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
    for (const auto& row : rows) {
        const int key = addVehicle({{QStringLiteral("COR"), 1000},
                                    {QStringLiteral("MilesDrivenPerYr"), row.perYear},
                                    {QStringLiteral("DateCORUpdated"), row.byProgram},
                                    {QStringLiteral("DateCORUpdatedByUser"), row.byUser}});
        AutoUpdateOdometer(key);
        const QVariantMap stored = vehicleRow(key);
        EXPECT_EQ(stored.value(QStringLiteral("COR")).toInt(), row.reading) << row.what;
        const QDate expectedDate = row.reading != 1000 ? Today : row.byProgram;
        EXPECT_EQ(stored.value(QStringLiteral("DateCORUpdated")).toString(),
                  expectedDate.isValid() ? expectedDate.toString(Qt::ISODate) : QString())
            << row.what;
        EXPECT_EQ(stored.value(QStringLiteral("DateCORUpdatedByUser")).toString(),
                  row.byUser.isValid() ? row.byUser.toString(Qt::ISODate) : QString())
            << row.what;
        // Once a day at most.
        AutoUpdateOdometer(key);
        EXPECT_EQ(vehicleRow(key).value(QStringLiteral("COR")).toInt(), row.reading) << row.what;
    }
    AutoUpdateOdometer(999);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(VehicleData, ReminderDatesAndWriteFailures) {
    const int key = addVehicle({{QStringLiteral("COR"), 1000},
                                {QStringLiteral("MilesDrivenPerYr"), 36500},
                                {QStringLiteral("DateCORUpdated"), Today.addDays(-3)}});
    SetMDPYReminderDate(key, QDate(2024, 2, 1));
    SetOdometerReminderDate(key, QDate(2024, 2, 2));
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("DateMDPYUpdtRmndr")).toString(),
              QStringLiteral("2024-02-01"));
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("DateCORUpdtRmndr")).toString(),
              QStringLiteral("2024-02-02"));
    EXPECT_TRUE(messages.messages().isEmpty());

    runSql(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON vehicle BEGIN SELECT RAISE(ABORT, 'no'); END"));
    AutoUpdateOdometer(key);
    SetMDPYReminderDate(key, Today);
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("COR")).toInt(), 1000);
    EXPECT_EQ(messages.texts(),
              (QStringList{
                  databaseFailureText(QStringLiteral("automatically update the odometer reading")),
                  databaseFailureText(QStringLiteral("update automobile database"))}));
}

// ---- Year-to-date costs ------------------------------------------------------------------

TEST_F(VehicleData, YearToDateCostsSumEveryKindOfRecordOfThisYear) {
    const int key = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Blue car")}});
    const int other = addVehicle({{QStringLiteral("VehName"), QStringLiteral("Red car")}});
    EXPECT_EQ(YearToDateCosts(key), Money());

    const auto add = [](const char* table, const char* dateColumn, const char* amountColumn,
                        int vehicle, const QDate& date, double amount) {
        insertRow(QString::fromLatin1(table), {{QStringLiteral("VRecKey"), vehicle},
                                               {QString::fromLatin1(dateColumn), date},
                                               {QString::fromLatin1(amountColumn), amount}});
    };
    add("vehmhist", "DateDone", "RCost", key, QDate(2023, 12, 31), 1000.00); // last year
    add("vehmhist", "DateDone", "RCost", key, QDate(2024, 1, 1), 45.10);
    add("vehmhist", "DateDone", "RCost", key, QDate(2024, 2, 1), 0.20);
    add("vehmhist", "DateDone", "RCost", other, QDate(2024, 2, 1), 99.00); // another vehicle
    add("vehrfee", "DatePaid", "TotalFee", key, QDate(2024, 2, 2), 120.00);
    add("vehrfee", "DatePaid", "TotalFee", key, QDate(2023, 2, 2), 50.00);
    add("vfuelcp", "PurchaseDate", "Cost", key, QDate(2024, 3, 1), 30.10);
    add("vfuelcp", "PurchaseDate", "Cost", key, QDate(2024, 3, 2), 30.20);
    add("vbexrec", "ERDate", "ERAmount", key, QDate(2024, 3, 3), 12.34);
    EXPECT_EQ(YearToDateCosts(key), Money::fromCents(23794));

    // A policy bought years ago, shared by three vehicles, counts a third of its premium.
    const int policy =
        insertRow(QStringLiteral("vins"), {{QStringLiteral("Cost"), 600.00},
                                           {QStringLiteral("ExpDate"), QDate(2020, 1, 1)}});
    for (int vehicle : {key, other, 77})
        insertRow(QStringLiteral("vpolnum"),
                  {{QStringLiteral("VehRecID"), vehicle}, {QStringLiteral("InsRecID"), policy}});
    EXPECT_EQ(YearToDateCosts(key), Money::fromCents(43794));
    runSql(QStringLiteral("UPDATE vins SET Cost = 100"));
    EXPECT_EQ(YearToDateCosts(other), Money::fromUnits(990000 + 333333));

    folder.database().dropTable(QStringLiteral("vfuelcp"));
    EXPECT_EQ(YearToDateCosts(key), std::nullopt);
    EXPECT_TRUE(messages.messages().isEmpty());
}
