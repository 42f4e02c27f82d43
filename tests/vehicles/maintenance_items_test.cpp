#include "maintenance_fixture.h"
#include "shell/data/program_state.h"
#include "vehicles/data/maintenance_items.h"
#include "vehicles/data/maintenance_reminders.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

using Recommendation = MaintenanceFixture;
using ItemChecks = MaintenanceFixture;
using ItemSaves = MaintenanceFixture;

// Oil change as the add dialog shows it after the item was chosen: the
// template's 3,000 miles or 3 months and the recommended date, nothing typed.
ItemEntry chosenOilChange() {
    // Only the description, the template interval and the recommended date are set; every typed
    // field stays empty, which lets AnEmptyDueDateTakesTheRecommendation get 2024-05-15.
    ItemEntry entry;
    entry.description = QStringLiteral("Oil change");
    entry.recommended = {3000, 3};
    entry.recommendedDate = QDate(2024, 5, 15);
    return entry;
}

// The callback stands in for the dialog's yes/no question: it records each question when asked is
// given and always returns answer, so a test can accept or decline.
ItemCheck check(const ItemEntry& entry, bool answer = true, QStringList* asked = nullptr) {
    // 25,000 is the fixture's odometer, which the reading checks compare against; the unit name
    // comes from globals, so useKilometres changes the messages.
    return CheckItemEntry(entry, 25000, globals().distanceUnitPlural, [&](const QString& question) {
        if (asked)
            *asked << question;
        return answer;
    });
}

// The default 2,000 miles or 2 months is what the saved template is later checked to hold.
ItemSettings dueOn(const QDate& date, ItemFrequency frequency = {2000, 2}) {
    ItemSettings settings;
    settings.frequency = frequency;
    settings.dueDate = date;
    return settings;
}

} // namespace

TEST_F(Recommendation, LastPerformedValuesStayWithinTheOdometerAndToday) {
    // A date after today (2024-04-01) becomes today, and a reading above the 25,000 odometer
    // becomes 25,000.
    EXPECT_EQ(ClampLastPerformed({QDate(2024, 4, 1), 30000}, 25000),
              (LastPerformed{MaintenanceToday, 25000}));
    // Values already in range pass through unchanged.
    EXPECT_EQ(ClampLastPerformed({QDate(2024, 1, 1), 20000}, 25000),
              (LastPerformed{QDate(2024, 1, 1), 20000}));
    // A null date with a negative reading gives an empty LastPerformed.
    EXPECT_EQ(ClampLastPerformed({QDate(), -5}, 25000), (LastPerformed{}));
}

TEST_F(Recommendation, DueDateFromWhatIsKnownOfTheLastMaintenance) {
    // Today 2024-03-15, 25,000 on the odometer, 12,000 a year; 3,000 miles
    // or 3 months is 91.25 days.
    const ItemFrequency oil{3000, 3};
    // Worked for "reading only": 1,000 miles since 24,000 is 30.4 days of driving, so about 60.8
    // of the 91.25 days remain, which gives 2024-05-15. Worked for "date only": 2024-02-15 plus
    // 91.25 days, through leap-year February, gives 2024-05-16.
    const struct {
        const char* name;
        LastPerformed last, history;
        ItemFrequency user, recommended;
        QDate due;
    } cases[] = {
        // 60 days since 2024-01-15 count more than 1,000 miles (30.4 days).
        {"date and reading", {QDate(2024, 1, 15), 24000}, {}, {}, oil, QDate(2024, 4, 15)},
        {"reading only", {QDate(), 24000}, {}, {}, oil, QDate(2024, 5, 15)},
        {"date only", {QDate(2024, 2, 15), 0}, {}, {}, oil, QDate(2024, 5, 16)},
        // Taken as done at 24,000 on its estimated day.
        {"nothing known", {}, {}, {}, oil, QDate(2024, 5, 15)},
        {"a future date counts as none", {QDate(2024, 4, 1), 0}, {}, {}, oil, QDate(2024, 5, 15)},
        // The log's latest stands in when the dialog has none; overdue gives today.
        {"history", {}, {QDate(2023, 12, 1), 23000}, {}, oil, MaintenanceToday},
        // The user's interval (4,000 miles: 121.7 days) before the template's.
        {"user interval", {MaintenanceToday, 25000}, {}, {4000, 6}, oil, QDate(2024, 7, 15)},
        // No distance interval: taken as done today, and no days to wait.
        {"no interval", {}, {}, {}, {0, 6}, MaintenanceToday},
    };
    for (const auto& c : cases) {
        // The 25,000 odometer and 12,000 a year repeat the fixture vehicle's figures.
        const RecommendationInput input{c.last, c.history, c.user, c.recommended, 25000, 12000};
        EXPECT_EQ(RecommendedDueDate(input), c.due) << c.name;
    }
    // By these checks, a recommendation applies when the template has both a distance and a month
    // interval, or when the last-performed values hold a reading or a date; with neither it does
    // not apply.
    EXPECT_TRUE(RecommendationApplies({3000, 3}, {}));
    EXPECT_FALSE(RecommendationApplies({3000, 0}, {}));
    EXPECT_TRUE(RecommendationApplies({}, {QDate(), 100}));
    EXPECT_TRUE(RecommendationApplies({}, {QDate(2024, 1, 1), 0}));
    EXPECT_FALSE(RecommendationApplies({}, {}));
}

TEST_F(ItemChecks, EveryCheckInOrderWithItsMessage) {
    using In = ItemInput;
    // Missing distance and missing months share one message; only the reported field differs.
    const QString frequency =
        QStringLiteral("Please enter the frequency in both months and miles.");
    // Each case breaks one thing in an otherwise valid oil change and expects that check's field
    // and exact message.
    const struct {
        std::function<void(ItemEntry&)> change;
        In input;
        QString message;
    } cases[] = {
        {[](ItemEntry& e) { e.description = QStringLiteral(" "); }, In::Description,
         "Please fill in a description before saving changes."},
        {[](ItemEntry& e) { e.recommended = {}; }, In::Distance, frequency},
        {[](ItemEntry& e) {
             // A distance with no months is reported on the months field.
             e.recommended = {3000, 0};
         },
         In::Months, frequency},
        {[](ItemEntry& e) { e.userDistance = NumberEntry::of(5000); }, In::Months, frequency},
        {[](ItemEntry& e) { e.userMonths = NumberEntry::of(4); }, In::Distance, frequency},
        {[](ItemEntry& e) {
             // One day after today.
             e.last = {QDate(2024, 3, 16), 0};
         },
         In::LastDate, "Last maintenance due date cannot be a future date.  Please enter again."},
        {[](ItemEntry& e) {
             // A reading of -1 fails even with no date.
             e.last = {QDate(), -1};
         },
         In::LastReading,
         "Odometer reading at last maintenance cannot be negative.  Please enter again."},
        {[](ItemEntry& e) {
             // One above the 25,000 odometer; the message quotes that odometer.
             e.last = {QDate(), 25001};
         },
         In::LastReading,
         "Odometer reading at last maintenance cannot be greater than the current odometer"
         " reading, 25000.  Please enter again."},
        {[](ItemEntry& e) {
             // A date entry in the invalid state gets the not-valid message, not the missing-date
             // one.
             e.dueDate = {EntryState::Invalid, QDate()};
         },
         In::DueDate, "Next maintenance due date entered is not valid.  Please enter again."},
        {[](ItemEntry& e) { e.recommendedDate.reset(); }, In::DueDate,
         "Please enter the next maintenance due date before saving data."},
        {[](ItemEntry& e) { e.dueDate = DateEntry::of(QDate(2024, 3, 14)); }, In::DueDate,
         "The next maintenance due date entered is already past.  Please enter again."},
    };
    // Each case starts from a fresh entry, so changes do not pile up.
    for (const auto& c : cases) {
        ItemEntry entry = chosenOilChange();
        c.change(entry);
        const ItemCheck result = check(entry);
        // ASSERT here ends the whole test at the first case that passes every check.
        ASSERT_TRUE(result.problem) << c.message.toStdString();
        EXPECT_EQ(result.problem->field, c.input) << c.message.toStdString();
        EXPECT_EQ(result.problem->message, c.message);
    }
    // Editing shows the item's own description read-only: none is checked.
    ItemEntry edited = chosenOilChange();
    // With no description the description check is skipped, as for an edited item.
    edited.description.reset();
    EXPECT_TRUE(check(edited).ok());
    // After the switch the message is built with the kilometre unit name.
    useKilometres();
    ItemEntry none = chosenOilChange();
    none.recommended = {};
    EXPECT_EQ(check(none).problem->message,
              QStringLiteral("Please enter the frequency in both months and kilometers."));
}

TEST_F(ItemChecks, AnEmptyDueDateTakesTheRecommendation) {
    // With nothing typed, the frequency and due date come from the recommendation, and neither is
    // marked as the user's.
    const ItemCheck result = check(chosenOilChange());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.settings.frequency, (ItemFrequency{3000, 3}));
    EXPECT_EQ(result.settings.dueDate, QDate(2024, 5, 15));
    EXPECT_TRUE(result.settings.recommendationTaken);
    EXPECT_FALSE(result.settings.dueDateIsUserEntered);
    EXPECT_FALSE(result.settings.frequencyIsUserEntered);
}

TEST_F(ItemChecks, ADueDateAfterTheRecommendationIsAskedAbout) {
    ItemEntry entry = chosenOilChange();
    // 2024-06-01 is later than the 2024-05-15 recommendation, which raises the question.
    entry.dueDate = DateEntry::of(QDate(2024, 6, 1));
    QStringList asked;
    // Answering no declines the check.
    EXPECT_TRUE(check(entry, false, &asked).declined);
    EXPECT_EQ(asked, QStringList{QStringLiteral(
                         "The next maintenance date is later than the recommended date (computed"
                         " based on the maintenance frequency).  Is that okay?")});
    // Answering yes keeps the later date and marks it as the user's.
    const ItemCheck yes = check(entry, true);
    ASSERT_TRUE(yes.ok());
    EXPECT_TRUE(yes.settings.dueDateIsUserEntered);
    EXPECT_EQ(yes.settings.dueDate, QDate(2024, 6, 1));

    // Equal to the recommendation: not the user's own; earlier: no question.
    entry.dueDate = DateEntry::of(QDate(2024, 5, 15));
    asked.clear();
    // A due date equal to the recommendation is not counted as the user's.
    EXPECT_FALSE(check(entry, false, &asked).settings.dueDateIsUserEntered);
    entry.dueDate = DateEntry::of(QDate(2024, 4, 1));
    // An earlier date is accepted without a question but still counts as the user's.
    const ItemCheck earlier = check(entry, false, &asked);
    EXPECT_TRUE(earlier.ok());
    EXPECT_TRUE(earlier.settings.dueDateIsUserEntered);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ItemChecks, TheIntervalIsTheUsersWhenItDiffersFromARecommendation) {
    // A differing interval is the user's; an equal one is not; with no recommendation a typed
    // interval is saved unflagged; with nothing typed the recommendation is saved.
    const struct {
        int userDistance, userMonths;
        ItemFrequency recommended;
        bool userEntered;
        ItemFrequency saved;
    } cases[] = {
        {5000, 6, {3000, 3}, true, {5000, 6}},
        {3000, 3, {3000, 3}, false, {3000, 3}},
        {5000, 6, {}, false, {5000, 6}}, // a new item has no recommendation
        {0, 0, {3000, 3}, false, {3000, 3}},
    };
    for (const auto& c : cases) {
        ItemEntry entry = chosenOilChange();
        // A zero in the table means the field is left untyped.
        if (c.userDistance)
            entry.userDistance = NumberEntry::of(c.userDistance);
        if (c.userMonths)
            entry.userMonths = NumberEntry::of(c.userMonths);
        entry.recommended = c.recommended;
        const ItemCheck result = check(entry);
        // The distance identifies the failing case.
        ASSERT_TRUE(result.ok()) << c.userDistance;
        EXPECT_EQ(result.settings.frequencyIsUserEntered, c.userEntered) << c.userDistance;
        EXPECT_EQ(result.settings.frequency, c.saved) << c.userDistance;
    }
}

TEST_F(ItemSaves, ANewDescriptionBecomesAUserTemplateThatLaterVehiclesGetOutOfUse) {
    // The key pair is MID and description; MID 0 with a new description is the case that writes a
    // new template.
    ItemSettings settings = dueOn(QDate(2024, 5, 15));
    settings.dueDateIsUserEntered = true;
    ASSERT_TRUE(
        SaveAddedItem(db(), vehicle(), {0, QStringLiteral("Wash underbody")}, settings).ok());

    // The template table started empty, so exactly one template was written.
    ASSERT_EQ(countRows(QStringLiteral("vehmtmpl")), 1);
    // If nothing is out of use, the single schedule line holds the new MID; otherwise 0 makes the
    // lookups below fail.
    const int mid = ReadInactiveItems(db(), vehicleKey, miles).value().isEmpty()
                        ? ReadScheduleLines(db(), vehicleKey, {0, true}, miles).value().at(0).mid
                        : 0;
    const QVariantMap added = rowOf(QStringLiteral("vehmtmpl"), QStringLiteral("MID"), mid);
    EXPECT_EQ(added.value(QStringLiteral("MDesc")).toString(), QStringLiteral("Wash underbody"));
    EXPECT_EQ(added.value(QStringLiteral("UserEntered")).toInt(), 1);
    EXPECT_EQ(added.value(QStringLiteral("MType")).toInt(), 0);
    EXPECT_EQ(added.value(QStringLiteral("FreqMiles")).toInt(), 2000);
    EXPECT_EQ(added.value(QStringLiteral("FreqMons")).toInt(), 2);
    // Saved in miles, so the kilometre interval stays null.
    EXPECT_TRUE(added.value(QStringLiteral("FreqKms")).isNull());

    const QVariantMap row = scheduleRow(mid);
    EXPECT_EQ(row.value(QStringLiteral("Activated")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), QStringLiteral("2024-05-15"));
    // 61 days at 12,000 a year: 2,005 miles on.
    EXPECT_EQ(row.value(QStringLiteral("NextMDueMiles")).toInt(), 27005);
    // No last performance was given, so the reading is 0 and the date is null.
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfMiles")).toInt(), 0);
    EXPECT_TRUE(row.value(QStringLiteral("LastMPerfDate")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("NMDIsUserEntered")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("FreqIsUserEntered")).toInt(), 0);
    const QVariantMap due = todo(row.value(QStringLiteral("TodoID")).toInt());
    EXPECT_EQ(due.value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Family Car: Wash underbody"));
    EXPECT_EQ(due.value(QStringLiteral("Due")).toString(), QStringLiteral("2024-05-15 00:00:00"));

    // A second vehicle with no schedule yet, to see what the user template gives it.
    const int second =
        insertRow(QStringLiteral("vehicle"), {{QStringLiteral("Make"), QStringLiteral("Kia")},
                                              {QStringLiteral("Model"), QStringLiteral("Rio")},
                                              {QStringLiteral("COR"), 1000},
                                              {QStringLiteral("MilesDrivenPerYr"), 10000}});
    const auto other = ReadMaintenanceVehicle(db(), second, miles);
    // Building its schedule adds the user template as its only out-of-use item.
    ASSERT_TRUE(BuildInitialSchedule(db(), other.value()).value());
    const auto inactive = ReadInactiveItems(db(), second, miles);
    ASSERT_EQ(inactive.value().size(), 1);
    EXPECT_EQ(inactive.value().at(0).description, QStringLiteral("Wash underbody"));
}

TEST_F(ItemSaves, AChosenItemIsPutBackIntoUse) {
    // Rotate tires starts out of use and Oil change in use, so only tires is listed.
    const int tires =
        addItem(QStringLiteral("Rotate tires"), 7500, 6, {{QStringLiteral("Activated"), false}});
    addItem(QStringLiteral("Oil change"), 3000, 3);
    const auto inactive = ReadInactiveItems(db(), vehicleKey, miles);
    ASSERT_EQ(inactive.value().size(), 1);
    EXPECT_EQ(inactive.value().at(0).mid, tires);

    // Logged at 26,000, above the 25,000 odometer.
    addLogRow(QStringLiteral("Rotate tires"), QDate(2024, 1, 2), 26000); // odometer lowered since
    const auto chosen = ReadChosenItem(db(), vehicle(), tires);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen.value().recommended, (ItemFrequency{7500, 6}));
    // The log's reading comes back clamped to the odometer, with its date kept.
    EXPECT_EQ(chosen.value().history, (LastPerformed{QDate(2024, 1, 2), 25000}));

    ItemSettings settings = dueOn(QDate(2024, 7, 1), {7500, 6});
    // The clamped history becomes the save's last-performed values.
    settings.last = chosen.value().history;
    ASSERT_TRUE(
        SaveAddedItem(db(), vehicle(), {tires, QStringLiteral("Rotate tires")}, settings).ok());
    const QVariantMap row = scheduleRow(tires);
    EXPECT_EQ(row.value(QStringLiteral("Activated")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfMiles")).toInt(), 25000);
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfDate")).toString(), QStringLiteral("2024-01-02"));
    EXPECT_GT(row.value(QStringLiteral("TodoID")).toInt(), 0);
    // Reusing the chosen template writes no new one, so there are still two.
    EXPECT_EQ(countRows(QStringLiteral("vehmtmpl")), 2);
    // After the save nothing is out of use.
    EXPECT_TRUE(ReadInactiveItems(db(), vehicleKey, miles).value().isEmpty());
}

TEST_F(ItemSaves, AFailedScheduleRowLeavesNoTemplateBehind) {
    // Every schedule-row insert now aborts, so the save must fail at the schedule row.
    runSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON vehmsch"
                          " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const Result<> saved = SaveAddedItem(db(), vehicle(), {0, QStringLiteral("Wash underbody")},
                                         dueOn(MaintenanceToday));
    ASSERT_FALSE(saved.ok());
    // Only the fixed opening of the failure text is compared.
    EXPECT_TRUE(saved.failure().text.startsWith(
        QStringLiteral("Attempt to add maintenance record failed.  Likely cause of problem:")));
    EXPECT_EQ(countRows(QStringLiteral("vehmtmpl")), 0);
    EXPECT_EQ(countRows(QStringLiteral("TODO01")), 0);
}

TEST_F(ItemSaves, EditingReadsTheRowAndKeepsItsLastPerformedValuesWithinReach) {
    // The odometer was lowered to 25,000 after the item was done at 26,000.
    const int mid = addItem(QStringLiteral("Oil change"), 3000, 3,
                            {{QStringLiteral("LastMPerfMiles"), 26000},
                             {QStringLiteral("LastMPerfDate"), QDate(2024, 3, 1)},
                             {QStringLiteral("FreqIsUserEntered"), true},
                             {QStringLiteral("NMDIsUserEntered"), true},
                             {QStringLiteral("NextMDueDate"), QDate(2024, 6, 1)}});
    // Gives the vehicle its own interval, apart from the template's 3,000 and 3.
    runSql(QStringLiteral("UPDATE vehmsch SET FreqMiles = 4000, FreqMons = 4"));
    const auto read = ReadEditedItem(db(), vehicle(), mid);
    ASSERT_TRUE(read.ok() && read.value());
    const EditedItem& item = *read.value();
    EXPECT_EQ(item.description, QStringLiteral("Oil change"));
    EXPECT_EQ(item.recommended, (ItemFrequency{3000, 3}));
    // The stored 26,000 comes back as the 25,000 odometer, so the reading check can pass.
    EXPECT_EQ(item.last, (LastPerformed{QDate(2024, 3, 1), 25000}));
    // The schedule row's interval is reported as the user's.
    EXPECT_EQ(item.user, (ItemFrequency{4000, 4}));
    EXPECT_EQ(item.dueDate, QDate(2024, 6, 1));

    // The item can still be saved: its hidden values pass their checks.
    ItemEntry entry;
    entry.description = item.description;
    entry.userDistance = NumberEntry::of(4000);
    entry.userMonths = NumberEntry::of(4);
    entry.recommended = item.recommended;
    entry.last = item.last;
    entry.dueDate = DateEntry::of(*item.dueDate);
    // The recommendation is recomputed with the user's 4,000 and 4, as the dialog would.
    entry.recommendedDate =
        RecommendedDueDate({item.last, item.history, {4000, 4}, item.recommended, 25000, 12000});
    const ItemCheck result = check(entry);
    ASSERT_TRUE(result.ok()) << (result.problem ? result.problem->message.toStdString() : "");
    ASSERT_TRUE(SaveEditedItem(db(), vehicle(), mid, result.settings).ok());
    // The clamped 25,000 is what gets written back.
    EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("LastMPerfMiles")).toInt(), 25000);

    // A MID with no schedule row gives no item.
    EXPECT_FALSE(ReadEditedItem(db(), vehicle(), mid + 1).value());
}

TEST_F(ItemSaves, EditingRewritesTheTodoOrMakesANewOneWhenItWasDeleted) {
    const int todoId =
        AddTodoItem(db(), QStringLiteral("Maint. due for Old name: Oil change"), QDate(2024, 4, 1))
            .value();
    const int mid =
        addItem(QStringLiteral("Oil change"), 3000, 3, {{QStringLiteral("TodoID"), todoId}});
    ASSERT_TRUE(SaveEditedItem(db(), vehicle(), mid, dueOn(QDate(2024, 6, 1), {3000, 3})).ok());
    EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("TodoID")).toInt(), todoId);
    EXPECT_EQ(todo(todoId).value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Family Car: Oil change"));
    EXPECT_EQ(todo(todoId).value(QStringLiteral("Due")).toString(),
              QStringLiteral("2024-06-01 00:00:00"));

    runSql(QStringLiteral("DELETE FROM TODO01"));
    ASSERT_TRUE(SaveEditedItem(db(), vehicle(), mid, dueOn(QDate(2024, 7, 1), {3000, 3})).ok());
    const int made = scheduleRow(mid).value(QStringLiteral("TodoID")).toInt();
    EXPECT_GT(made, todoId);
    EXPECT_EQ(todo(made).value(QStringLiteral("Due")).toString(),
              QStringLiteral("2024-07-01 00:00:00"));
}
