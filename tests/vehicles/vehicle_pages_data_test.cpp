// What the vehicle pages and their dialogs compute and write, without a window.
#include "household.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/settings_store.h"
#include "qt_print.h"
#include "test_support.h"
#include "vehicles/data/odometer_updates.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/data/vehicle_summary.h"
#include "vehicles/data/vehicle_tree_layout.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The fixed "today" of every test in this file; all expected dates, ages and short dates below are
// counted from it.
const QDate Today(2024, 3, 15);

// Fixture for the data-only checks: a fresh temporary data folder per test, a clock pinned to
// Today, and helpers that write rows straight into tables so that only the functions under test
// compute anything.
class VehiclePagesData : public ::testing::Test {
protected:
    // The connection of this test's data folder; every function under test is handed this one.
    Database& db() { return folder.database(); }

    // Inserts a vehicle row with all five update and reminder dates set to Today, so no reminder
    // is due until a test rewrites them; cor is the odometer reading, and the return value is the
    // key insertRow reports for the new row.
    int addVehicle(const QString& make, const QString& model, int cor = 1000) {
        return folder.insertRow(QStringLiteral("vehicle"),
                                {{QStringLiteral("Make"), make},
                                 {QStringLiteral("Model"), model},
                                 {QStringLiteral("COR"), cor},
                                 {QStringLiteral("MilesDrivenPerYr"), 12000},
                                 {QStringLiteral("DateCORUpdated"), Today},
                                 {QStringLiteral("DateCORUpdatedByUser"), Today},
                                 {QStringLiteral("DateCORUpdtRmndr"), Today},
                                 {QStringLiteral("DateMDPYUpdated"), Today},
                                 {QStringLiteral("DateMDPYUpdtRmndr"), Today}});
    }

    // Inserts a to-do row whose due time is the start of the given day; a task marked done is
    // expected to stay out of the summary.
    int addTodo(const QString& text, const QDate& due, bool done = false) {
        return folder.insertRow(QStringLiteral("TODO01"),
                                {{QStringLiteral("Description"), text},
                                 {QStringLiteral("Due"), due.startOfDay()},
                                 {QStringLiteral("Done"), done}});
    }

    // Flattens summary lines to their texts, so the tests compare strings and ignore each line's
    // style.
    static QStringList texts(const QList<SummaryLine>& lines) {
        QStringList all;
        for (const SummaryLine& line : lines)
            all << line.text;
        return all;
    }

    // Builds the summary with a money formatter that puts a dollar sign before the plain amount,
    // so a cost of 31.5 comes out as "$31.50"; the tests that pass no last-used date see no
    // last-used line.
    QList<SummaryLine> summary(const QDate& lastUsed = {}) {
        return BuildVehicleSummary(db(), lastUsed,
                                   [](Money m) { return QLatin1Char('$') + m.toPlainString(); });
    }

    // The per-test data folder; each test starts from only the rows its helpers add.
    TempDataFolder folder;
    // Holds the clock at Today for the life of each test, so dates the code under test writes come
    // out as Today.
    FixedClock clock{Today};
};

// The eight-space indent in front of every task and expense line of the summary.
const QString Blanks(8, QLatin1Char(' '));

} // namespace

// ---- The wizard ---------------------------------------------------------------------

TEST(AddVehicleChecks, EachPageRefusesItsFirstMissingOrUnlikelyInput) {
    // The checks run under the same fixed day as the fixture tests.
    const FixedClock clock{Today};
    // One check's result: the problem it returned, the field that problem should name (nullopt
    // when the input should pass) and the message expected.
    struct Case {
        std::optional<InputProblem> problem;
        std::optional<VehicleInput> input;
        QString message;
    };
    const QString ford = QStringLiteral("Ford");
    const QString focus = QStringLiteral("Focus");
    const QString miles = QStringLiteral("Miles");
    // Each page check reports only its first problem in page order, so a missing make wins over a
    // missing model. Year edges: 999 fails as not four digits, 1000 and 1899 fail the range, 1900
    // and 2025 pass, 2026 fails. Distance per year passes from 1 to 500000, and an odometer of 0
    // fails. A custom name is required only when the first argument is true, and a type index of
    // -1 means none is selected.
    const QList<Case> cases{
        {CheckMakePage({}, {}, 0), VehicleInput::Make,
         QStringLiteral("Please enter make of vehicle.")},
        {CheckMakePage(ford, {}, 0), VehicleInput::Model,
         QStringLiteral("Please enter the vehicle model.")},
        {CheckMakePage(ford, focus, 999), VehicleInput::Year,
         QStringLiteral("Please enter the year of vehicle as a 4-digit number.")},
        {CheckMakePage(ford, focus, 1000), VehicleInput::Year,
         QStringLiteral("Please enter the year of vehicle from 1900 to 2025.")},
        {CheckMakePage(ford, focus, 1899), VehicleInput::Year,
         QStringLiteral("Please enter the year of vehicle from 1900 to 2025.")},
        {CheckMakePage(ford, focus, 1900), std::nullopt, {}},
        {CheckMakePage(ford, focus, 2025), std::nullopt, {}},
        {CheckMakePage(ford, focus, 2026), VehicleInput::Year,
         QStringLiteral("Please enter the year of vehicle from 1900 to 2025.")},
        {CheckReadingsPage(0, 12000, miles), VehicleInput::Odometer,
         QStringLiteral("Please enter current odometer reading.")},
        {CheckReadingsPage(1, 0, miles), VehicleInput::MilesPerYear,
         QStringLiteral("Please enter estimated miles driven per year.")},
        {CheckReadingsPage(1, 1, miles), std::nullopt, {}},
        {CheckReadingsPage(1, 500000, miles), std::nullopt, {}},
        {CheckReadingsPage(1, 500001, miles), VehicleInput::MilesPerYear,
         QStringLiteral("Please enter an estimated distance driven per year of at most 500,000 "
                        "miles.")},
        {CheckNamePage(true, {}, 0), VehicleInput::CustomName,
         QStringLiteral("Please enter a custom name to identify your vehicle.")},
        {CheckNamePage(false, {}, -1), VehicleInput::Type,
         QStringLiteral("Please select a vehicle type.")},
        {CheckNamePage(false, {}, 9), std::nullopt, {}},
        {CheckNamePage(true, QStringLiteral("Old Blue"), 0), std::nullopt, {}},
    };
    // A problem must come exactly when a field is expected; the message is streamed so that a
    // failing row can be told apart.
    for (const Case& c : cases) {
        ASSERT_EQ(c.problem.has_value(), c.input.has_value()) << c.message.toStdString();
        if (c.problem) {
            EXPECT_EQ(c.problem->field, *c.input);
            EXPECT_EQ(c.problem->message, c.message);
        }
    }
    // The default name joins make and model with ", ".
    EXPECT_EQ(DefaultVehicleName(ford, focus), QStringLiteral("Ford, Focus"));
    // A make that leaves a right-to-left override open does not reverse the model.
    EXPECT_EQ(DefaultVehicleName(QStringLiteral("\u202EFord"), focus),
              QStringLiteral("\u202EFord\u202C, Focus"));
    // The default distance per year depends only on the flag: 15000 when true, 24000 when false.
    EXPECT_EQ(DefaultMilesPerYear(true), 15000);
    EXPECT_EQ(DefaultMilesPerYear(false), 24000);
}

TEST_F(VehiclePagesData, AnAddedVehicleIsDatedTodayWithItsNotesFromTheFirstLine) {
    // The wizard's inputs; no custom name and no licence expiry are given, so both should be
    // stored empty.
    NewVehicle v;
    v.make = QStringLiteral("Honda");
    v.model = QStringLiteral("Civic");
    v.year = 2019;
    v.odometer = 42000;
    v.milesPerYear = 11000;
    v.type = QStringLiteral("Coupe");
    // The notes lines as the wizard hands them over; the expected VNotes below shows the empty and
    // blank lines around the one text line dropped and the kept line ending in a newline.
    v.notes = {QString(), QStringLiteral("  "), QStringLiteral("Bought used"), QString()};
    // AddVehicle returns the new row's key inside a Result; the row is read back by that key.
    const Result<int> key = AddVehicle(db(), v);
    ASSERT_TRUE(key.ok());
    const QVariantMap row =
        folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), key.value());
    // VNum 1, as the first vehicle of an empty folder.
    EXPECT_EQ(row.value(QStringLiteral("VNum")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("VYear")).toInt(), 2019);
    EXPECT_EQ(row.value(QStringLiteral("Type")), QStringLiteral("Coupe"));
    EXPECT_EQ(row.value(QStringLiteral("COR")).toInt(), 42000);
    EXPECT_EQ(row.value(QStringLiteral("MilesDrivenPerYr")).toInt(), 11000);
    // All five update and reminder columns hold Today as ISO text, so the reminders of a new
    // vehicle start from the day it was added.
    for (const char* column : {"DateCORUpdated", "DateCORUpdatedByUser", "DateCORUpdtRmndr",
                               "DateMDPYUpdated", "DateMDPYUpdtRmndr"})
        EXPECT_EQ(row.value(QLatin1String(column)), QStringLiteral("2024-03-15")) << column;
    // With no custom name the name column is an empty string, while the licence expiry stays null.
    EXPECT_EQ(row.value(QStringLiteral("VehName")), QString());
    EXPECT_TRUE(row.value(QStringLiteral("LiExpDate")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("VNotes")), QStringLiteral("Bought used\n"));
    EXPECT_EQ(folder.countRows(QStringLiteral("vehmsch")), 0); // built by the maintenance dialog

    // With an empty name the header caption falls back to "make, model".
    const auto header = ReadVehicleHeader(db(), key.value());
    ASSERT_TRUE(header.ok() && header.value());
    EXPECT_EQ(header.value()->caption, QStringLiteral("Honda, Civic"));
}

// ---- Removal ------------------------------------------------------------------------

TEST_F(VehiclePagesData, RemovingAVehicleTakesItsRecordsAndKeepsItsPolicy) {
    // Two vehicles, so the test can show that only the removed one's rows go.
    const int gone = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"));
    const int kept = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    // A single policy row that both vehicles link to through vpolnum.
    const int policy = folder.insertRow(QStringLiteral("vins"),
                                        {{QStringLiteral("Company"), QStringLiteral("Acme")}});
    // Each vehicle gets one row in history, fuel, loan and policy-link; the last two tables key
    // the vehicle through differently named columns.
    for (int v : {gone, kept}) {
        folder.insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), v}});
        folder.insertRow(QStringLiteral("vfuelcp"), {{QStringLiteral("VRecKey"), v}});
        folder.insertRow(QStringLiteral("vloan"), {{QStringLiteral("VehRecKey"), v}});
        folder.insertRow(QStringLiteral("vpolnum"),
                         {{QStringLiteral("VehRecID"), v}, {QStringLiteral("InsRecID"), policy}});
    }
    // After the removal the vehicle row is gone and no history or fuel row keys on it.
    ASSERT_TRUE(RemoveVehicle(db(), gone).ok());
    EXPECT_EQ(folder.countRows(QStringLiteral("vehicle")), 1);
    for (const char* table : {"vehmhist", "vfuelcp"})
        EXPECT_EQ(folder.countRows(QLatin1String(table), QStringLiteral("VRecKey"), gone), 0)
            << table;
    // Loan and policy-link totals fall from two to one, so the removed vehicle's rows there go as
    // well, while the shared policy row itself stays.
    EXPECT_EQ(folder.countRows(QStringLiteral("vloan")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 1);
}

TEST_F(VehiclePagesData, ARemovalThatFailsIsReportedAndRemovesNothing) {
    const int vehicle = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"));
    folder.insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), vehicle}});
    folder.insertRow(QStringLiteral("vehrfee"), {{QStringLiteral("VRecKey"), vehicle}});
    // The trigger aborts every delete from the history table, so the removal fails partway through
    // its steps.
    folder.runSql(QStringLiteral("CREATE TRIGGER locked BEFORE DELETE ON vehmhist"
                                 " BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    const Result<> removed = RemoveVehicle(db(), vehicle);
    ASSERT_FALSE(removed.ok());
    // The failure text names the data folder's path, ending in a period.
    EXPECT_EQ(removed.failure().text,
              QStringLiteral("Attempt to remove vehicle failed.  Likely cause of problem:  Files "
                             "corruption in ") +
                  folder.path() + QStringLiteral("."));
    // Even the fee row, which the trigger never touches, is still there: the removal's deletes
    // succeed or fail together.
    EXPECT_EQ(folder.countRows(QStringLiteral("vehicle")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vehrfee")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vehmhist")), 1);
}

// ---- Lists -------------------------------------------------------------------------

TEST_F(VehiclePagesData, VehiclesAndPoliciesAreListedByName) {
    const int saab = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    const int audi = addVehicle(QStringLiteral("audi"), QStringLiteral("A4"));
    // Giving one vehicle a name makes its caption that name instead of "make, model".
    folder.runSql(
        QStringLiteral("UPDATE vehicle SET VehName = 'Rusty' WHERE VRecKey = %1").arg(saab));
    // The lower-case make is listed ahead of the capitalized one, so the order by make ignores
    // case; plain code-point order would put the capital first.
    const auto byMake = ListVehicles(db(), VehicleOrder::ByMake);
    ASSERT_TRUE(byMake.ok());
    ASSERT_EQ(byMake.value().size(), 2);
    EXPECT_EQ(byMake.value().at(0).key, audi);
    EXPECT_EQ(byMake.value().at(1).caption, QStringLiteral("Rusty"));
    // Ordered by key, the vehicle inserted first comes first.
    EXPECT_EQ(ListVehicles(db(), VehicleOrder::ByKey).value().at(0).key, saab);

    // Policies are listed by company, again ignoring case, with captions of the form "company,
    // number".
    folder.insertRow(QStringLiteral("vins"),
                     {{QStringLiteral("Company"), QStringLiteral("Zed Mutual")},
                      {QStringLiteral("PolNum"), QStringLiteral("Z-1")}});
    folder.insertRow(QStringLiteral("vins"), {{QStringLiteral("Company"), QStringLiteral("acme")},
                                              {QStringLiteral("PolNum"), QStringLiteral("A-9")}});
    const auto policies = ListPolicies(db());
    ASSERT_TRUE(policies.ok());
    ASSERT_EQ(policies.value().size(), 2);
    EXPECT_EQ(policies.value().at(0).caption, QStringLiteral("acme, A-9"));
    EXPECT_EQ(policies.value().at(1).caption, QStringLiteral("Zed Mutual, Z-1"));
}

// The reading is reduced to its last six digits and padded with zeros in front: 1234 gives
// "001234" and 1234567 gives "234567".
TEST(OdometerDigits, SixDigitsFromTheRightWithZerosInFront) {
    EXPECT_EQ(OdometerDigits(1234), QStringLiteral("001234"));
    EXPECT_EQ(OdometerDigits(0), QStringLiteral("000000"));
    EXPECT_EQ(OdometerDigits(999999), QStringLiteral("999999"));
    EXPECT_EQ(OdometerDigits(1234567), QStringLiteral("234567"));
}

// ---- Odometer and distance per year -------------------------------------------------

TEST_F(VehiclePagesData, AReminderIsDueOnlyWhenBothDatesAreAPeriodOld) {
    const int vehicle = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"));
    // One case: which quantity, how many days back the reminder date and the update date lie, and
    // whether a reminder is then due.
    struct Case {
        UpdatedQuantity quantity;
        int reminderAge;
        int updateAge;
        bool due;
    };
    // The odometer's period is 30 days and the distance per year's is 180; a reminder is due only
    // when both dates are at least that old, so either one too young suppresses it, and ages of 0
    // are never due.
    const QList<Case> cases{
        {UpdatedQuantity::Odometer, 30, 30, true},
        {UpdatedQuantity::Odometer, 29, 400, false},
        {UpdatedQuantity::Odometer, 400, 29, false},
        {UpdatedQuantity::Odometer, 0, 0, false},
        {UpdatedQuantity::MilesPerYear, 180, 200, true},
        {UpdatedQuantity::MilesPerYear, 179, 200, false},
        {UpdatedQuantity::MilesPerYear, 200, 179, false},
    };
    for (const Case& c : cases) {
        const bool odometer = c.quantity == UpdatedQuantity::Odometer;
        // Rewrites just the pair a quantity's check reads; for the odometer that is the
        // user-update column, not DateCORUpdated.
        folder.runSql(QStringLiteral("UPDATE vehicle SET %1 = '%2', %3 = '%4'")
                          .arg(odometer ? "DateCORUpdtRmndr" : "DateMDPYUpdtRmndr",
                               Today.addDays(-c.reminderAge).toString(Qt::ISODate),
                               odometer ? "DateCORUpdatedByUser" : "DateMDPYUpdated",
                               Today.addDays(-c.updateAge).toString(Qt::ISODate)));
        const Result<UpdateReminder> r = CheckUpdateReminder(db(), vehicle, c.quantity);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().due, c.due) << c.reminderAge << " " << c.updateAge;
        // days reports the update date's age whether or not a reminder is due.
        EXPECT_EQ(r.value().days, c.updateAge);
        // The caption comes from make and model, as the vehicle has no name.
        EXPECT_EQ(r.value().caption, QStringLiteral("Ford, Focus"));
    }
    // Dates ahead of today count as no days.
    folder.runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdtRmndr = '2030-01-01',"
                                 " DateCORUpdatedByUser = '2030-01-01'"));
    EXPECT_FALSE(CheckUpdateReminder(db(), vehicle, UpdatedQuantity::Odometer).value().due);
    // A key with no vehicle still gives a successful result, and it is not due.
    EXPECT_FALSE(CheckUpdateReminder(db(), 999, UpdatedQuantity::Odometer).value().due);
}

TEST_F(VehiclePagesData, UpdateEntriesAreChecked) {
    // The entry checks return the message to show, empty when the entry is accepted; the odometer
    // check takes the new reading and then the current one.
    EXPECT_EQ(CheckOdometerEntry(0, 500),
              QStringLiteral("Odometer reading entered is not valid.  Please enter again."));
    EXPECT_EQ(CheckOdometerEntry(500, 500),
              QStringLiteral("Odometer reading entered is the same as current reading.  Please "
                             "enter again or cancel update"));
    EXPECT_EQ(CheckOdometerEntry(499, 500), QString()); // a lower reading is accepted
    EXPECT_EQ(CheckMilesPerYearEntry(0),
              QStringLiteral("Miles driven per year entered is not valid.  Please enter again."));
    // Any distance per year above zero is accepted.
    EXPECT_EQ(CheckMilesPerYearEntry(1), QString());
}

TEST_F(VehiclePagesData, SavingAQuantityDatesItTodayAndRestartsItsReminder) {
    const int vehicle = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"), 5000);
    // Dates set into the past, so it is visible which columns each save rewrites and which it
    // leaves alone.
    folder.runSql(
        QStringLiteral("UPDATE vehicle SET DateCORUpdated = '2024-01-01',"
                       " DateCORUpdatedByUser = '2024-01-01', DateCORUpdtRmndr = '2024-01-01',"
                       " DateMDPYUpdated = '2023-01-01', DateMDPYUpdtRmndr = '2023-01-01'"));
    // Saving a reading returns the vehicle's distance per year, here the 12000 that addVehicle
    // wrote.
    const Result<int> mdpy = SaveOdometerReading(db(), vehicle, 4800);
    ASSERT_TRUE(mdpy.ok());
    EXPECT_EQ(mdpy.value(), 12000);
    QVariantMap row = folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), vehicle);
    EXPECT_EQ(row.value(QStringLiteral("COR")).toInt(), 4800);
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdatedByUser")), QStringLiteral("2024-03-15"));
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdtRmndr")), QStringLiteral("2024-03-15"));
    // DateCORUpdated keeps its old value: a reading typed by the user sets only the user-update
    // and reminder dates.
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdated")), QStringLiteral("2024-01-01"));

    // Saving a distance per year returns the odometer reading, now the 4800 just saved.
    const Result<int> cor = SaveMilesPerYear(db(), vehicle, 9000);
    ASSERT_TRUE(cor.ok());
    EXPECT_EQ(cor.value(), 4800);
    row = folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), vehicle);
    EXPECT_EQ(row.value(QStringLiteral("MilesDrivenPerYr")).toInt(), 9000);
    EXPECT_EQ(row.value(QStringLiteral("DateMDPYUpdated")), QStringLiteral("2024-03-15"));
    EXPECT_EQ(row.value(QStringLiteral("DateMDPYUpdtRmndr")), QStringLiteral("2024-03-15"));

    // An unknown key fails, and the message names the action that failed.
    const Result<int> missing = SaveOdometerReading(db(), 999, 10);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.failure().text.startsWith(
        QStringLiteral("Attempt to save odometer reading failed.")));
    EXPECT_TRUE(
        SaveMilesPerYear(db(), 999, 10)
            .failure()
            .text.startsWith(QStringLiteral("Attempt to save miles driven per year failed.")));
}

TEST_F(VehiclePagesData, AQuantityOfAVehicleThatIsGoneNamesItAsTheCause) {
    // The saves run while the array is built; the loop only checks their results.
    const struct {
        Result<int> saved;
        const char* action;
    } cases[] = {
        {SaveOdometerReading(db(), 999, 10), "save odometer reading"},
        {SaveMilesPerYear(db(), 999, 10), "save miles driven per year"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.saved.ok()) << c.action;
        // For a vehicle that is gone, the full text adds that the vehicle is no longer recorded
        // and the kind is Missing, the same for both quantities.
        EXPECT_EQ(c.saved.failure().text,
                  QStringLiteral("Attempt to %1 failed.  The vehicle is no longer recorded.")
                      .arg(QLatin1String(c.action)));
        EXPECT_EQ(c.saved.failure().kind, FailureKind::Missing) << c.action;
    }
}

TEST_F(VehiclePagesData, OnlyAScheduleWithADistancePerYearFollowsAReading) {
    const int vehicle = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"));
    // With no schedule row for the vehicle, no schedule follows a reading.
    EXPECT_FALSE(ScheduleFollowsReading(db(), vehicle, 12000).value());
    // One schedule row for the vehicle is enough to change the answer.
    folder.insertRow(QStringLiteral("vehmsch"),
                     {{QStringLiteral("VRecKey"), vehicle}, {QStringLiteral("MID"), 1}});
    // With a schedule and a non-zero distance per year the schedule follows; with 0 it does not.
    EXPECT_TRUE(ScheduleFollowsReading(db(), vehicle, 12000).value());
    EXPECT_FALSE(ScheduleFollowsReading(db(), vehicle, 0).value());
}

// ---- The summary ---------------------------------------------------------------------

TEST_F(VehiclePagesData, NineOpenTasksShowSevenLinesAndAMark) {
    // Task i falls due 10 - i days after Today, so task 9 is due first (Today plus one day) and
    // task 1 last.
    for (int i = 1; i <= 9; ++i)
        addTodo(QStringLiteral("Task %1").arg(i), Today.addDays(10 - i));
    addTodo(QStringLiteral("Done long ago"), Today.addDays(-100), true);
    // The done task from long ago does not show up among the lines.
    const QStringList lines = texts(summary());
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.at(0), QStringLiteral("Upcoming Tasks"));
    // Seven task lines, task 9 down to task 3, then a " ..." mark for the two left out, then the
    // expenses heading as line nine.
    EXPECT_EQ(lines.at(1), Blanks + QStringLiteral(" 3/16/24 Task 9"));
    EXPECT_EQ(lines.at(7), Blanks + QStringLiteral(" 3/22/24 Task 3"));
    EXPECT_EQ(lines.at(8), Blanks + QStringLiteral(" ..."));
    EXPECT_EQ(lines.at(9), QStringLiteral("Year-to-Date Total Expenses"));
}

TEST_F(VehiclePagesData, TaskLinesCutLongTextsAndLeaveOutWhatIsEmpty) {
    // With no tasks the section holds one "none" line, with no space after the indent, unlike the
    // task lines.
    EXPECT_EQ(texts(summary()).at(1), Blanks + QStringLiteral("none"));
    const QString fifty = QStringLiteral("Rotate the tyres and check the brakes, then wash!!");
    ASSERT_EQ(fifty.size(), 50);
    // Fifty-one characters are cut to the first fifty plus " ..."; the exactly-fifty text on the
    // next line stays whole.
    addTodo(fifty + QStringLiteral("x"), Today);
    addTodo(fifty, Today.addDays(1));
    // A task with no due date and a line break in its description: it is listed first, with no
    // date and the break turned into a space.
    folder.insertRow(QStringLiteral("TODO01"),
                     {{QStringLiteral("Description"), QStringLiteral("first\nsecond")},
                      {QStringLiteral("Done"), false}});
    const QStringList lines = texts(summary());
    EXPECT_EQ(lines.at(1), Blanks + QStringLiteral(" first second")); // no due date sorts first
    EXPECT_EQ(lines.at(2), Blanks + QStringLiteral(" 3/15/24 ") + fifty + QStringLiteral(" ..."));
    EXPECT_EQ(lines.at(3), Blanks + QStringLiteral(" 3/16/24 ") + fifty);
}

TEST_F(VehiclePagesData, ExpensesAreListedPerVehicleWithTheLastUse) {
    // With no vehicles, line four (after the tasks heading, "none" and the expenses heading) is
    // the no-vehicles message.
    EXPECT_EQ(texts(summary()).mid(3, 1),
              QStringList{QStringLiteral("There are no vehicles registered in Mobrivex.")});
    const int ford = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"));
    // One fuel purchase of 31.5 dated Today, so it counts toward this year's total.
    folder.insertRow(QStringLiteral("vfuelcp"), {{QStringLiteral("VRecKey"), ford},
                                                 {QStringLiteral("PurchaseDate"), Today},
                                                 {QStringLiteral("Cost"), 31.5}});
    const QList<SummaryLine> lines = summary(QDate(2024, 3, 1));
    // One line per vehicle, "caption amount", then the last-used line with its date in the short
    // form; that last line is styled as a heading.
    EXPECT_EQ(texts(lines).mid(3),
              (QStringList{Blanks + QStringLiteral("Ford, Focus $31.50"),
                           QStringLiteral("Mobrivex was last used on 3/1/24")}));
    EXPECT_EQ(lines.last().style, SummaryLine::Style::Heading);

    // With the fuel table gone, the vehicle's line says its expense information is not available
    // instead of failing the summary.
    db().dropTable(QStringLiteral("vfuelcp"));
    EXPECT_EQ(texts(summary()).at(3),
              Blanks + QStringLiteral("Ford, Focus expense info not available"));
    // With the task and vehicle tables gone as well, each section shows only a not-available line,
    // in different capitalization for tasks and for expenses.
    db().dropTable(QStringLiteral("TODO01"));
    db().dropTable(QStringLiteral("vehicle"));
    EXPECT_EQ(texts(summary()), (QStringList{QStringLiteral("Upcoming Tasks"),
                                             Blanks + QStringLiteral("information not available"),
                                             QStringLiteral("Year-to-Date Total Expenses"),
                                             QStringLiteral("Information Not Available")}));
}

// ---- The tree page's layout -----------------------------------------------------------

TEST(VehicleTreeLayout, NodeStatesAreReplacedAsAWhole) {
    QTemporaryDir dir;
    // Points the settings store at a file in the temporary folder, so what this test writes lands
    // there; the path is emptied again at the end.
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    // With nothing saved, the width falls back to the argument and the page index to 0.
    EXPECT_EQ(ReadTreeLayout(260).treeViewWidth, 260);
    EXPECT_EQ(ReadTreeLayout(260).activePageIndex, 0);
    // The pair written is page index and width, in that order, as the reads after it show.
    WriteTreeLayout({1, 333});
    EXPECT_EQ(ReadTreeLayout(260).treeViewWidth, 333);
    EXPECT_EQ(ReadTreeLayout(260).activePageIndex, 1);

    // A node state pairs an index with the node's caption.
    WriteNodeStates({{0, QStringLiteral("Vehicles")}, {11, QStringLiteral("Ford, Focus")}});
    EXPECT_EQ(ReadNodeStates(), (QList<NodeState>{{0, QStringLiteral("Vehicles")},
                                                  {11, QStringLiteral("Ford, Focus")}}));
    // Writing a shorter list replaces the old one whole; none of the earlier entries is kept.
    WriteNodeStates({{2, QStringLiteral("Saab, 900")}});
    EXPECT_EQ(ReadNodeStates(), (QList<NodeState>{{2, QStringLiteral("Saab, 900")}}));
    SettingsStore::setFilePath(QString());
}

// ---- The household of the benchmarks ---------------------------------------------------

TEST_F(VehiclePagesData, TheStandardHouseholdHoldsWhatItPromisesAndAsksNothing) {
    // The default household size, which the counts below pin down.
    const HouseholdSize size;
    const Household household = GenerateHousehold(db(), size, Today);
    // The default size makes 20 vehicles, 2000 history rows, 5000 fuel purchases, 300 tasks and 50
    // policies.
    EXPECT_EQ(household.vehicleKeys.size(), 20);
    EXPECT_EQ(folder.countRows(QStringLiteral("vehicle")), 20);
    EXPECT_EQ(folder.countRows(QStringLiteral("vehmhist")), 2000);
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 5000);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 300);
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 50);
    // scaled multiplies the counts, so ten times gives 50000 fuel purchases.
    EXPECT_EQ(size.scaled(10).fuelPurchases, 50000);
    // No generated vehicle has an odometer or distance reminder due, so a household opened in a
    // window asks nothing.
    for (int vehicle : household.vehicleKeys) {
        for (UpdatedQuantity q : {UpdatedQuantity::Odometer, UpdatedQuantity::MilesPerYear})
            EXPECT_FALSE(CheckUpdateReminder(db(), vehicle, q).value().due);
    }
    EXPECT_EQ(ListPolicies(db()).value().size(), 50);
}
