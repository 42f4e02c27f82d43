/*
 * Tests the business-use data layer without windows. It covers trip distance arithmetic, the trip
 * and expense entry checks, and saving, listing and deleting trips and expenses in a temporary
 * data folder. It also covers the print-period helpers and the report queries. Each check test
 * takes a valid entry and a list of cases; every case changes the entry and names the field and
 * message that CheckTrip or CheckExpense should report. The fixture looks up expense type keys by
 * name and saves expenses against the current type list.
 */
#include "entry_checks.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "test_support.h"
#include "vehicles/data/business_report_period.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Passed explicitly to every check, so the future-date cases do not depend on the real date.
const QDate Today(2024, 3, 15);

// Fields run date, purpose, begin, end, business, commuter, personal. Business defaults to 0, so
// the checks are left to work it out.
TripEntry tripEntry(int begin, int end, int commuter, int personal, int business = 0) {
    TripEntry e;
    e.trip = {QDate(2024, 3, 1), QStringLiteral("Client visit"), begin, end, business, commuter,
              personal};
    return e;
}

class BusinessUse : public ::testing::Test {
protected:
    TempDataFolder folder;
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("Make"), QStringLiteral("Ford")}});
    Database& db() { return folder.database(); }

    // Returns -1 when no type has exactly this name. The name is bound as a parameter, so quotes
    // in it need no escaping.
    int typeKey(const QString& name) {
        Query q(db(), QStringLiteral("SELECT ETRecID FROM vbextype WHERE ExType = :Name"));
        q.setString(QStringLiteral("Name"), name);
        q.open();
        return q.eof() ? -1 : q.field(QStringLiteral("ETRecID")).asInt();
    }
    QList<ExpenseType> types() { return ListExpenseTypes(db()).value(); }
    // The note has an empty first line and a line with leading spaces, to test how notes are
    // stored. Chosen -1 means the type was typed rather than picked, and key -1 saves a new
    // record. Returns the new key, or -1 after recording the failure text.
    int saveExpense(const QString& type, double amount, int chosen = -1, int key = -1) {
        ExpenseEntry e;
        e.expense = {QDate(2024, 3, 1),
                     QStringLiteral("Garage"),
                     type,
                     dollars(amount),
                     {QString(), QStringLiteral("  first"), QStringLiteral("second")}};
        e.chosenTypeKey = chosen;
        const auto saved = SaveExpense(db(), vehicle, key, e, types());
        EXPECT_TRUE(saved) << qPrintable(saved ? QString() : saved.failure().text);
        return saved ? saved.value() : -1;
    }
};

} // namespace

// ---- Trip distances --------------------------------------------------------------------

TEST(TripDistances, BusinessIsWhatCommutingAndPersonalUseLeave) {
    const int traveled = DistanceTraveled(1000, 1100);
    EXPECT_EQ(traveled, 100);
    // 100 - 20 - 10 = 70.
    EXPECT_EQ(BusinessDistanceOf(traveled, 20, 10), 70);
    // 60 + 50 = 110 is more than 100, so there is no business distance.
    EXPECT_EQ(BusinessDistanceOf(traveled, 60, 50), std::nullopt);
    EXPECT_EQ(CheckNonBusinessDistances(traveled, 60, 50),
              QStringLiteral("Commuter distance and personal distance cannot exceed the total "
                             "distance traveled, 100.  Please make correction."));
    // 60 + 40 equals the 100 traveled, which is allowed.
    EXPECT_EQ(CheckNonBusinessDistances(traveled, 60, 40), std::nullopt);
}

// Worked out from the readings each time: readings that no longer go up
// give no distance rather than the one before.
TEST(TripDistances, DistanceTraveledFollowsTheReadings) {
    EXPECT_EQ(DistanceTraveled(1000, 1100), 100);
    // Readings that are equal or go down give 0 rather than a negative distance.
    EXPECT_EQ(DistanceTraveled(1000, 1000), 0);
    EXPECT_EQ(DistanceTraveled(1200, 1100), 0);
    EXPECT_EQ(CheckTripReadings(1000, 1000),
              QStringLiteral("Odometer reading at the end of the trip must be larger than "
                             "odometer reading at the beginning of the trip.  Please make "
                             "correction."));
    // The end reading must be greater than the begin reading: equal readings fail, one more
    // passes.
    EXPECT_EQ(CheckTripReadings(1000, 1001), std::nullopt);
}

TEST(TripChecks, OkWorksOutTheBusinessDistance) {
    // The check fills in the traveled and business distances along with its verdict.
    const TripCheck check = CheckTrip(tripEntry(1000, 1100, 20, 10), Today);
    EXPECT_FALSE(check.problem);
    EXPECT_TRUE(check.readingsPassed);
    EXPECT_EQ(check.traveled, 100);
    EXPECT_EQ(check.business, 70);
}

TEST(TripChecks, InOrder) {
    // Each case changes one thing in the valid trip from 1000 to 1100 with 20 commuting and 10
    // personal.
    const std::vector<EntryCase<TripEntry, TripField>> cases = {
        {[](TripEntry& e) { e.trip.date = QDate(); }, TripField::Date,
         QStringLiteral("Please enter date of trip.")},
        {[](TripEntry& e) { e.trip.date = Today.addDays(1); }, TripField::Date,
         QStringLiteral("Date of trip cannot be a future date.  Please enter again.")},
        {[](TripEntry& e) { e.trip.purpose = QStringLiteral("  "); }, TripField::Purpose,
         QStringLiteral("Please enter business purpose.")},
        {[](TripEntry& e) { e.trip.end = 0; }, TripField::End,
         QStringLiteral("Odometer reading at end of trip is not valid.  Please enter again.")},
        {[](TripEntry& e) { e.beginValid = false; }, TripField::Begin,
         QStringLiteral(
             "Odometer reading at beginning of trip is not valid.  Please enter again.")},
        {[](TripEntry& e) { e.trip.begin = 1200; }, TripField::Begin,
         QStringLiteral("Odometer reading at beginning of trip cannot be larger than odometer "
                        "reading at end of trip.  Please make correction.")},
        {[](TripEntry& e) { e.trip.business = 101; }, TripField::Business,
         QStringLiteral("Business distance cannot be greater than the total distance traveled.  "
                        "Please make correction.")},
        {[](TripEntry& e) { e.commuterValid = false; }, TripField::Commuter,
         QStringLiteral("Commuter distance is not valid.  Please make correction.")},
        {[](TripEntry& e) { e.trip.personal = 150; }, TripField::Personal,
         QStringLiteral("Personal distance cannot be greater than the total distance traveled.  "
                        "Please make correction.")},
        {[](TripEntry& e) {
             // Each distance alone fits within 100, but 60 + 50 does not, so the sum message is
             // reported against the personal field.
             e.trip.commuter = 60;
             e.trip.personal = 50;
         },
         TripField::Personal,
         QStringLiteral("The sum of business distance, communter distance and personal distance "
                        "must be equal to the total distance traveled.  Please make correction.")},
    };
    ExpectEntryProblems(tripEntry(1000, 1100, 20, 10), cases,
                        [](const TripEntry& e) { return CheckTrip(e, Today).problem; });
}

// ---- Distance log ------------------------------------------------------------------------

TEST_F(BusinessUse, TripsSavedListedAndDeleted) {
    Trip trip = tripEntry(1000, 1100, 20, 10, 70).trip;
    // The spaces are trimmed when saving, as the loaded trip shows.
    trip.purpose = QStringLiteral(" Client visit ");
    const auto first = SaveTrip(db(), vehicle, -1, trip);
    ASSERT_TRUE(first);
    Trip second = trip;
    second.date = QDate(2024, 2, 1);
    second.purpose = QStringLiteral("bank");
    second.business = 30;
    const auto secondKey = SaveTrip(db(), vehicle, -1, second);
    ASSERT_TRUE(secondKey);

    auto log = ListDistanceLog(db(), vehicle, DistanceLogSort());
    ASSERT_TRUE(log);
    ASSERT_EQ(log.value().rows.size(), 2);
    // Rows are ordered by date, so the February trip comes first.
    EXPECT_EQ(log.value().rows.first().key, secondKey.value()); // by date
    EXPECT_EQ(log.value().totalBusiness, 100);
    // "bank" sorts before "Client visit" even though an uppercase C would come first by character
    // code, so purposes are ordered without regard to case.
    EXPECT_EQ(ListBusinessPurposes(db()).value(),
              (QStringList{QStringLiteral("bank"), QStringLiteral("Client visit")}));

    const auto loaded = LoadTrip(db(), vehicle, first.value());
    ASSERT_TRUE(loaded && loaded.value());
    EXPECT_EQ(loaded.value()->purpose, QStringLiteral("Client visit"));
    EXPECT_EQ(loaded.value()->business, 70);

    const auto afterDelete = DeleteTrip(db(), vehicle, first.value());
    ASSERT_TRUE(afterDelete);
    // Deleting returns the business total still left: 100 - 70 = 30, then 0 once the last trip is
    // gone.
    EXPECT_EQ(afterDelete.value(), 30);
    const auto empty = DeleteTrip(db(), vehicle, secondKey.value());
    EXPECT_EQ(empty.value(), 0);
}

// ---- Expenses -----------------------------------------------------------------------------

TEST_F(BusinessUse, TypingAListedTypeStoresItsKey) {
    const int fuel = typeKey(QStringLiteral("Fuel"));
    const int key = saveExpense(QStringLiteral("Fuel"), 12.5);
    EXPECT_EQ(folder.rowOf(QStringLiteral("vbexrec"), QStringLiteral("ERRecID"), key)
                  .value(QStringLiteral("ERTypeRecID"))
                  .toInt(),
              fuel);
    // Typing a type already in the list stores that type's key and adds no user type.
    EXPECT_EQ(folder.countRows(QStringLiteral("vbextype"), QStringLiteral("UserEntered"), 1), 0);
}

// A new type is looked up and added with its name bound, quotes and all.
TEST_F(BusinessUse, ANewTypeIsAddedAsTheUsers) {
    const QString name = QStringLiteral("Tolls \"east\" o'clock");
    // Leading spaces are trimmed before the lookup, so the type is stored under the bare name.
    const int key = saveExpense(QStringLiteral("  ") + name, 3);
    const int added = typeKey(name);
    ASSERT_GT(added, 0);
    const QVariantMap row = folder.rowOf(QStringLiteral("vbexrec"), QStringLiteral("ERRecID"), key);
    EXPECT_EQ(row.value(QStringLiteral("ERTypeRecID")).toInt(), added);
    EXPECT_EQ(row.value(QStringLiteral("ERType")).toString(), name);
    EXPECT_EQ(folder.rowOf(QStringLiteral("vbextype"), QStringLiteral("ETRecID"), added)
                  .value(QStringLiteral("UserEntered"))
                  .toInt(),
              1);
    // The same name again finds it.
    EXPECT_EQ(FindOrAddExpenseType(db(), name), added);
    const auto loaded = LoadExpense(db(), vehicle, key);
    ASSERT_TRUE(loaded && loaded.value());
    // The empty first note line is dropped, while the leading spaces of the other lines are kept.
    EXPECT_EQ(loaded.value()->note,
              (QStringList{QStringLiteral("  first"), QStringLiteral("second")}));
}

TEST_F(BusinessUse, DeletingTheLastExpenseOfAUsersTypeDeletesTheType) {
    const int first = saveExpense(QStringLiteral("Ferry tickets"), 5);
    const int second = saveExpense(QStringLiteral("Ferry tickets"), 7);
    const int shipped = saveExpense(QStringLiteral("Fuel"), 20);
    const int parking = typeKey(QStringLiteral("Ferry tickets"));
    ASSERT_GT(parking, 0);

    auto total = DeleteExpense(db(), vehicle, first);
    ASSERT_TRUE(total);
    // 5 + 7 + 20 = 32, and deleting the 5 leaves 27. The type still has the 7 expense.
    EXPECT_EQ(total.value(), dollars(27));
    EXPECT_EQ(typeKey(QStringLiteral("Ferry tickets")), parking); // still used

    total = DeleteExpense(db(), vehicle, second);
    EXPECT_EQ(total.value(), dollars(20));
    // Deleting the last Ferry tickets expense removes that user type.
    EXPECT_EQ(typeKey(QStringLiteral("Ferry tickets")), -1);

    total = DeleteExpense(db(), vehicle, shipped);
    EXPECT_EQ(total.value(), Money());
    // Fuel is not user-entered, so it stays after its last expense goes.
    EXPECT_GT(typeKey(QStringLiteral("Fuel")), 0); // shipped types stay
}

TEST_F(BusinessUse, ExpenseListAndTotal) {
    saveExpense(QStringLiteral("Fuel"), 20);
    // The chosen Tires key is stored even though the typed text is Fuel.
    const int chosen = saveExpense(QStringLiteral("Fuel"), 5.5, typeKey(QStringLiteral("Tires")));
    auto list = ListExpenses(db(), vehicle, ExpenseListSort());
    ASSERT_TRUE(list);
    // 20 + 5.5 = 25.5.
    EXPECT_EQ(list.value().total, dollars(25.5));
    ASSERT_EQ(list.value().rows.size(), 2);
    // The note lines are joined with single spaces, keeping the first line's leading spaces.
    EXPECT_EQ(list.value().rows.first().noteSummary, QStringLiteral("  first second"));
    // The type chosen from the list keeps its key.
    EXPECT_EQ(folder.rowOf(QStringLiteral("vbexrec"), QStringLiteral("ERRecID"), chosen)
                  .value(QStringLiteral("ERTypeRecID"))
                  .toInt(),
              typeKey(QStringLiteral("Tires")));
    // The two saves share the description Garage, and it is listed once.
    EXPECT_EQ(ListExpenseDescriptions(db()).value(), QStringList{QStringLiteral("Garage")});
}

TEST(ExpenseChecks, InOrder) {
    // A valid expense: today's date, no description, type Fuel, one cent, no note.
    const Expense good{Today, {}, QStringLiteral("Fuel"), Money::fromCents(1), {}};
    const std::vector<EntryCase<Expense, ExpenseField>> cases = {
        {[](Expense& e) { e.date = QDate(); }, ExpenseField::Date,
         QStringLiteral("Please enter date of expense.")},
        {[](Expense& e) { e.date = Today.addDays(1); }, ExpenseField::Date,
         QStringLiteral("Date of expense cannot be a future date.  Please enter again.")},
        {[](Expense& e) { e.type = QStringLiteral(" "); }, ExpenseField::Type,
         QStringLiteral("Please enter expense type or select one from the list.")},
        {[](Expense& e) { e.amount = Money::fromCents(-1); }, ExpenseField::Amount,
         QStringLiteral("Amount entered is not valid.  Please enter again.")},
        {[](Expense& e) { e.amount = Money(); }, ExpenseField::Amount,
         QStringLiteral("Please enter the expense amount.")},
    };
    ExpectEntryProblems(good, cases, [](const Expense& e) { return CheckExpense(e, Today); });
}

// ---- Print period --------------------------------------------------------------------------

TEST(PrintPeriods, YearToDateAndLastYear) {
    // Last year is the whole of 2023 whether the day is the first of the year, the leap day or the
    // last of the year.
    for (const QDate& day : {QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2024, 12, 31)}) {
        const PrintPeriod last = LastYearPeriod(day);
        EXPECT_EQ(last.from, QDate(2023, 1, 1));
        EXPECT_EQ(last.to, QDate(2023, 12, 31));
        EXPECT_EQ(PeriodCaption(last), QStringLiteral("Period:  1/1/23 To 12/31/23"));
    }
    const PrintPeriod ytd = YearToDatePeriod(Today);
    EXPECT_EQ(ytd.from, QDate(2024, 1, 1));
    EXPECT_EQ(ytd.to, Today);
}

TEST(PrintPeriods, FromToChecks) {
    const PeriodDateEntry jan{QDate(2024, 1, 1), true};
    const PeriodDateEntry feb{QDate(2024, 2, 1), true};
    const PeriodDateEntry empty{QDate(), true};
    // An empty date whose entry was not valid, unlike empty, which is blank but valid.
    const PeriodDateEntry bad{QDate(), false};
    const QString order =
        QStringLiteral("The beginning date cannot be later than the ending date.  "
                       "Please make correcion.");

    EXPECT_FALSE(ChooseFromToPeriod(jan, feb).problem);
    EXPECT_EQ(ChooseFromToPeriod(jan, feb).period.to, feb.date);
    // Choosing From accepts blank dates but rejects invalid or reversed ones.
    EXPECT_FALSE(ChooseFromToPeriod(empty, empty).problem); // filled in later
    EXPECT_EQ(ChooseFromToPeriod(bad, feb).problem->message,
              QStringLiteral("The beginning date is not valid.  Please make correction."));
    EXPECT_EQ(ChooseFromToPeriod(jan, bad).problem->message,
              QStringLiteral("The ending date is not valid.  Please make correction."));
    EXPECT_EQ(ChooseFromToPeriod(feb, jan).problem->message, order);

    const PeriodCheck ok = CheckFromToPeriod(jan, feb);
    EXPECT_FALSE(ok.problem);
    EXPECT_EQ(ok.period.from, jan.date);
    EXPECT_EQ(ok.period.to, feb.date);
    // Checking at print time also requires both dates and names the field at fault.
    EXPECT_EQ(CheckFromToPeriod(empty, feb).problem->message,
              QStringLiteral("Please enter the beginning date."));
    EXPECT_EQ(CheckFromToPeriod(jan, empty).problem->field, PeriodField::End);
    EXPECT_EQ(CheckFromToPeriod(jan, empty).problem->message,
              QStringLiteral("Please enter the ending date."));
    EXPECT_EQ(CheckFromToPeriod(feb, jan).problem->message, order);
    EXPECT_EQ(CheckFromToPeriod(bad, feb).problem->field, PeriodField::Begin);
}

TEST_F(BusinessUse, ReportQueriesTakeThePeriodAndTheListsOrder) {
    Trip trip = tripEntry(1000, 1100, 20, 10, 70).trip;
    // Two of these dates fall on the edges of January, one falls before it and one after.
    for (const QDate& date :
         {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 1, 31), QDate(2024, 2, 1)}) {
        trip.date = date;
        ASSERT_TRUE(SaveTrip(db(), vehicle, -1, trip));
    }
    ListSortOrder order({QStringLiteral("TripDate")});
    // One click on the date column sorts it descending.
    order.clicked(0); // descending
    auto q = OpenBusinessReportQuery(db(), BusinessReportKind::DistanceLog, vehicle,
                                     {QDate(2024, 1, 1), QDate(2024, 1, 31)}, order)
                 .value();
    // Both January edges are included, so the period is inclusive at both ends. Descending order
    // puts 1/31 first.
    ASSERT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->field(QStringLiteral("TripDate")).asDate(), QDate(2024, 1, 31));

    saveExpense(QStringLiteral("Fuel"), 10);
    // The expense is dated 3/1, so a one-day period on that date finds it.
    auto expenses =
        OpenBusinessReportQuery(db(), BusinessReportKind::Expenses, vehicle,
                                {QDate(2024, 3, 1), QDate(2024, 3, 1)}, ExpenseListSort())
            .value();
    EXPECT_EQ(expenses->recordCount(), 1);
}
