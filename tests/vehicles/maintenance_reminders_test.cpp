#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "shell/data/calendar_store.h"
#include "test_support.h"
#include "vehicles/data/maintenance_reminders.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The FixedClock's date, from which every projected due date and every new to-do's ScheduleDate is
// measured.
const QDate Today(2024, 3, 15);

// The form in which to-do Due and ScheduleDate values read back: the ISO date followed by a
// midnight time.
QString moment(const QDate& date) {
    return date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

// One vehicle (COR 12345, 12000 a year) with its schedule.
class VehicleFixture : public ::testing::Test {
protected:
    // Adds a template item and returns its MID, which a schedule row then refers to.
    int addItem(const QString& description) {
        return folder.insertRow(QStringLiteral("vehmtmpl"),
                                {{QStringLiteral("MDesc"), description}});
    }

    // A schedule row of the vehicle for a new item of that description.
    int addScheduleRow(const QString& description, QVariantMap values) {
        // Each schedule row gets a new item, so rows added here never share a MID and
        // scheduleRow(mid) names one row.
        const int mid = addItem(description);
        // Inserted after the caller's values, so they override any VRecKey or MID given in values.
        values.insert(QStringLiteral("VRecKey"), vehicle);
        values.insert(QStringLiteral("MID"), mid);
        folder.insertRow(QStringLiteral("vehmsch"), values);
        return mid;
    }

    QVariantMap scheduleRow(int mid) {
        return folder.rowOf(QStringLiteral("vehmsch"), QStringLiteral("MID"), mid);
    }
    QVariantMap todo(int id) {
        return folder.rowOf(QStringLiteral("TODO01"), QStringLiteral("Todoid"), id);
    }
    // The user-facing text that the data calls build for a failed action on this database file,
    // used to compare notices exactly.
    QString failureText(const QString& action) {
        return databaseFailureText(action, folder.path());
    }
    // The event of the id; a missing event fails the test.
    CalEvent event(int eventId) {
        // A failed read and a missing event both fail the test through EXPECT, and a default
        // CalEvent is returned so the caller can go on.
        const Result<std::optional<CalEvent>> read = GetEvent(db, eventId);
        EXPECT_TRUE(read.ok() && read.value());
        return read.ok() ? read.value().value_or(CalEvent()) : CalEvent();
    }

    TempDataFolder folder;
    Database& db = folder.database();
    // Tests set this to false before a call to work on the kilometre columns.
    bool miles = true; // the unit the data calls are given
    // While the fixture lives, today is Today, as the ScheduleDate of a new to-do shows.
    FixedClock clock{Today};
    // VehName is empty, so the vehicle shows as "Ford, Focus", from make and model, in the to-do
    // and event texts; COR is the current reading the projections start from.
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("Make"), QStringLiteral("Ford")},
                                    {QStringLiteral("Model"), QStringLiteral("Focus")},
                                    {QStringLiteral("VehName"), QString()},
                                    {QStringLiteral("COR"), 12345},
                                    {QStringLiteral("MilesDrivenPerYr"), 12000}});
};

using MaintenanceDue = VehicleFixture;

} // namespace

// Every row whose due values the user did not enter is recomputed from its interval and last
// performance, and its history columns are only read. The two numbers passed match the vehicle
// row's yearly distance and reading.
TEST_F(MaintenanceDue, RecomputesEveryRowFromItsHistory) {
    // Worked numbers, at 12345 today and 12,000 a year (about 32.88 a day). Rotate tires: 5000
    // miles take 152 days from 2024-01-15, giving 2024-06-15, before the six months end on
    // 2024-07-15; that is 92 days ahead, adding 3025 for 15370. Air filter: 1345 below today's
    // reading puts the last service 41 days back, on 2024-02-03; 152 days later is 2024-07-04, 111
    // days ahead, adding 3649 for 15994.
    const struct {
        const char* item;
        int distance, months, lastReading;
        QDate lastDate;
        int nextDistance;
        QDate nextDate;
    } rows[] = {
        // No history: taken as done at 12000 on the day that reading was estimated (10 days ago).
        {"Oil change", 3000, 6, 0, QDate(), 15000, QDate(2024, 6, 4)},
        // No distance interval and no history: taken as done at reading 0.
        {"Wiper blades", 0, 6, 0, QDate(), 0, QDate(2023, 3, 6)},
        // Both recorded: the due date comes first, the reading is projected to it.
        {"Rotate tires", 5000, 6, 11000, QDate(2024, 1, 15), 15370, QDate(2024, 6, 15)},
        // Date estimated from the reading; both due values from the same due date.
        {"Air filter", 5000, 6, 11000, QDate(), 15994, QDate(2024, 7, 4)},
        // Reading estimated from the date; overdue: a date past and a reading below the current.
        {"Brake check", 3000, 3, 0, QDate(2023, 12, 1), 11885, QDate(2024, 3, 1)},
    };
    // Brake check: 3000 miles (91 days) and 3 months from 2023-12-01 both land on 2024-03-01, 14
    // days ago, so the due reading is 12345 minus 460, which is 11885. Oil change: 345 miles back
    // is about 10 days, 2024-03-05, and 91 days on gives 2024-06-04. Wiper blades: reading 0 lies
    // 375 days back, on 2023-03-06; with no distance interval that reading is also the due one,
    // and its date comes before six months on.
    QList<int> mids;
    for (const auto& row : rows)
        mids << addScheduleRow(QString::fromLatin1(row.item),
                               {{QStringLiteral("FreqMiles"), row.distance},
                                {QStringLiteral("FreqMons"), row.months},
                                {QStringLiteral("LastMPerfMiles"), row.lastReading},
                                {QStringLiteral("LastMPerfDate"), row.lastDate},
                                {QStringLiteral("NMDIsUserEntered"), false}});

    // Kept so the test can check below that no notice was shown.
    const Result<> recomputed = RecomputeMaintenanceDue(db, 12000, 12345, vehicle, miles);

    for (int i = 0; i < mids.size(); ++i) {
        const QVariantMap stored = scheduleRow(mids[i]);
        EXPECT_EQ(stored.value(QStringLiteral("NextMDueMiles")).toInt(), rows[i].nextDistance)
            << rows[i].item;
        EXPECT_EQ(stored.value(QStringLiteral("NextMDueDate")).toString(),
                  rows[i].nextDate.toString(Qt::ISODate))
            << rows[i].item;
        // The user flag stays cleared on recomputed rows.
        EXPECT_EQ(stored.value(QStringLiteral("NMDIsUserEntered")).toInt(), 0);
        // The history is a working value only.
        EXPECT_EQ(stored.value(QStringLiteral("LastMPerfMiles")).toInt(), rows[i].lastReading);
        EXPECT_EQ(stored.value(QStringLiteral("LastMPerfDate")).toString(),
                  rows[i].lastDate.isValid() ? rows[i].lastDate.toString(Qt::ISODate) : QString());
    }
    EXPECT_TRUE(shownTexts(recomputed).isEmpty());
}

// A row flagged NMDIsUserEntered keeps its due values, even the 99999, and its linked to-do is not
// rewritten.
TEST_F(MaintenanceDue, RowsSetByTheUserAreLeftAlone) {
    const int todoId = AddTodoItem(db, QStringLiteral("Maint. due for Ford, Focus: Timing belt"),
                                   QDate(2030, 1, 1))
                           .value();
    const int mid = addScheduleRow(QStringLiteral("Timing belt"),
                                   {{QStringLiteral("FreqMiles"), 60000},
                                    {QStringLiteral("FreqMons"), 48},
                                    {QStringLiteral("NextMDueMiles"), 99999},
                                    {QStringLiteral("NextMDueDate"), QDate(2030, 1, 1)},
                                    {QStringLiteral("NMDIsUserEntered"), true},
                                    {QStringLiteral("TodoID"), todoId}});
    const QVariantMap before = scheduleRow(mid);
    const QVariantMap todoBefore = todo(todoId);

    EXPECT_TRUE(RecomputeMaintenanceDue(db, 12000, 12345, vehicle, miles).ok());

    // The whole maps compare equal, so no column changed.
    EXPECT_EQ(scheduleRow(mid), before);
    EXPECT_EQ(todo(todoId), todoBefore);
}

// Recompute rewrites a linked to-do's text and due date but leaves a link to a missing to-do in
// place, and only the refresh clears such a link. Neither call creates a to-do for either row, as
// the count of 1 shows.
TEST_F(MaintenanceDue, ToDosFollowTheRowsAndAGoneToDoIsUnlinkedOnlyByRefresh) {
    // Starts with a text and a due date that recompute must replace.
    const int todoId = AddTodoItem(db, QStringLiteral("old text"), QDate(2020, 1, 1)).value();
    const int oil =
        addScheduleRow(QStringLiteral("Oil change"), {{QStringLiteral("FreqMiles"), 3000},
                                                      {QStringLiteral("FreqMons"), 6},
                                                      {QStringLiteral("TodoID"), todoId}});
    // 777 is an id with no to-do row.
    const int gone =
        addScheduleRow(QStringLiteral("Wiper blades"), {{QStringLiteral("FreqMiles"), 0},
                                                        {QStringLiteral("FreqMons"), 6},
                                                        {QStringLiteral("TodoID"), 777}});

    const Result<> recomputed = RecomputeMaintenanceDue(db, 12000, 12345, vehicle, miles);

    EXPECT_EQ(todo(todoId).value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Ford, Focus: Oil change"));
    // The same due date as the oil change with no history in RecomputesEveryRowFromItsHistory.
    EXPECT_EQ(todo(todoId).value(QStringLiteral("Due")).toString(), moment(QDate(2024, 6, 4)));
    EXPECT_EQ(scheduleRow(oil).value(QStringLiteral("TodoID")).toInt(), todoId);
    EXPECT_EQ(scheduleRow(gone).value(QStringLiteral("TodoID")).toInt(), 777);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 1);

    // The vehicle is renamed: the to-do texts follow, the row of the gone to-do is unlinked.
    folder.runSql(QStringLiteral("UPDATE vehicle SET VehName = 'Blue car'"));
    // Refresh rewrites the texts from the current name and unlinks rows whose to-do is gone; the
    // due date stays.
    const Result<> refreshed = RefreshMaintTodos(db, vehicle, miles);

    EXPECT_EQ(todo(todoId).value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Blue car: Oil change"));
    EXPECT_EQ(todo(todoId).value(QStringLiteral("Due")).toString(), moment(QDate(2024, 6, 4)));
    EXPECT_EQ(scheduleRow(oil).value(QStringLiteral("TodoID")).toInt(), todoId);
    EXPECT_EQ(scheduleRow(gone).value(QStringLiteral("TodoID")).toInt(), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 1);
    EXPECT_TRUE(shownTexts(recomputed).isEmpty());
    EXPECT_TRUE(shownTexts(refreshed).isEmpty());
}

// When a to-do cannot be rewritten, its row keeps the link and the refresh still succeeds, with
// one error notice.
TEST_F(MaintenanceDue, RefreshKeepsTheLinkOfAToDoThatCouldNotBeRewritten) {
    const int todoId = AddTodoItem(db, QStringLiteral("old text"), QDate(2020, 1, 1)).value();
    const int oil =
        addScheduleRow(QStringLiteral("Oil change"), {{QStringLiteral("TodoID"), todoId}});
    folder.runSql(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON TODO01 BEGIN SELECT RAISE(ABORT, 'no'); END"));

    const Result<> refreshed = RefreshMaintTodos(db, vehicle, miles);

    EXPECT_EQ(scheduleRow(oil).value(QStringLiteral("TodoID")).toInt(), todoId);
    // The to-do's failure is a notice of the walk, which went on to its end.
    EXPECT_TRUE(refreshed.ok());
    EXPECT_EQ(shownTexts(refreshed),
              QStringList{failureText(QStringLiteral("update task into Tickler"))});
    // The notice is of the Error kind even though the Result is ok.
    EXPECT_EQ(refreshed.notices().first().kind, Notice::Kind::Error);
}

// Refresh for key 99, which has no vehicle row, succeeds and leaves the linked to-do's text as it
// was.
TEST_F(MaintenanceDue, RefreshOfAVehicleThatIsGoneDoesNothing) {
    const int todoId = AddTodoItem(db, QStringLiteral("old text"), QDate(2020, 1, 1)).value();
    folder.insertRow(QStringLiteral("vehmsch"),
                     {{QStringLiteral("VRecKey"), 99},
                      {QStringLiteral("MID"), addItem(QStringLiteral("Oil change"))},
                      {QStringLiteral("TodoID"), todoId}});
    EXPECT_TRUE(RefreshMaintTodos(db, 99, miles).ok());
    EXPECT_EQ(todo(todoId).value(QStringLiteral("Description")).toString(),
              QStringLiteral("old text"));
}

// With miles false, the kilometre interval and history drive the result, and every mile column
// keeps its value, including the 4242 and 2001-01-01 due values.
TEST_F(MaintenanceDue, KilometresTouchOnlyTheKilometreColumns) {
    miles = false;
    const QVariantMap milesColumns{{QStringLiteral("FreqMiles"), 3000},
                                   {QStringLiteral("FreqMons"), 3},
                                   {QStringLiteral("LastMPerfMiles"), 0},
                                   {QStringLiteral("NextMDueMiles"), 4242},
                                   {QStringLiteral("NextMDueDate"), QDate(2001, 1, 1)}};
    QVariantMap values = milesColumns;
    // The same interval, last reading and date as Rotate tires above, put in the kilometre
    // columns, so 15370 and 2024-06-15 follow from the same trace.
    values.insert({{QStringLiteral("FreqKms"), 5000},
                   {QStringLiteral("FreqKMons"), 6},
                   {QStringLiteral("LastMPerfKms"), 11000},
                   {QStringLiteral("LastMPerfDate"), QDate(2024, 1, 15)}});
    const int mid = addScheduleRow(QStringLiteral("Rotate tires"), values);

    EXPECT_TRUE(RecomputeMaintenanceDue(db, 12000, 12345, vehicle, miles).ok());

    const QVariantMap stored = scheduleRow(mid);
    EXPECT_EQ(stored.value(QStringLiteral("NextMDueKms")).toInt(), 15370);
    EXPECT_EQ(stored.value(QStringLiteral("NextKMDueDate")).toString(),
              QStringLiteral("2024-06-15"));
    // Dates are stored as ISO text, so each QDate expectation is turned into that form before the
    // string comparison.
    for (auto it = milesColumns.cbegin(); it != milesColumns.cend(); ++it) {
        const QVariant& expected = it.value();
        const QString text = expected.typeId() == QMetaType::QDate
                                 ? expected.toDate().toString(Qt::ISODate)
                                 : expected.toString();
        EXPECT_EQ(stored.value(it.key()).toString(), text) << it.key().toStdString();
    }
}

// The trigger aborts updates of the second row only, so the first row's update succeeds and must
// then be undone when the second fails.
TEST_F(MaintenanceDue, AFailureEndsTheWalkAndUndoesTheRowsDoneBeforeIt) {
    const int first =
        addScheduleRow(QStringLiteral("Oil change"),
                       {{QStringLiteral("FreqMiles"), 3000}, {QStringLiteral("FreqMons"), 6}});
    const int second =
        addScheduleRow(QStringLiteral("Rotate tires"), {{QStringLiteral("FreqMiles"), 5000},
                                                        {QStringLiteral("FreqMons"), 6},
                                                        {QStringLiteral("NextMDueMiles"), 1}});
    folder.runSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON vehmsch WHEN OLD.MID = %1"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(second));
    const QVariantMap before = scheduleRow(first);

    const Result<> recomputed = RecomputeMaintenanceDue(db, 12000, 12345, vehicle, miles);

    EXPECT_EQ(scheduleRow(first), before) << "the walk is all or nothing";
    // 1 is the value the row was inserted with.
    EXPECT_EQ(scheduleRow(second).value(QStringLiteral("NextMDueMiles")).toInt(), 1);
    EXPECT_EQ(shownTexts(recomputed),
              QStringList{failureText(QStringLiteral("update maintenance schedule"))});
    // The detail ends with the RAISE text after a colon.
    EXPECT_TRUE(recomputed.failure().detail.endsWith(QStringLiteral(": refused")));
}

// ---- To-do writers -------------------------------------------------------------

TEST_F(VehicleFixture, ToDoWriters) {
    const Result<int> add = AddTodoItem(
        db, QStringLiteral("Maint. due for Ford, Focus: Oil change"), QDate(2024, 6, 4));
    const int id = add.value();
    ASSERT_GT(id, 0);
    const QVariantMap added = todo(id);
    // The columns are compared as strings, so integer columns match these expectations; ModType
    // 120 and the zero links are what the writer stores.
    const QVariantMap expected{
        {QStringLiteral("CategoryNo"), 0},
        {QStringLiteral("Description"), QStringLiteral("Maint. due for Ford, Focus: Oil change")},
        {QStringLiteral("Due"), moment(QDate(2024, 6, 4))},
        {QStringLiteral("ScheduleDate"), moment(Today)},
        {QStringLiteral("ModType"), 120},
        {QStringLiteral("Eventid"), 0},
        {QStringLiteral("Alarmid"), 0},
        {QStringLiteral("Done"), 0},
        {QStringLiteral("EditType"), 0}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(added.value(it.key()).toString(), it.value().toString())
            << it.key().toStdString();

    // UpdateTodoItem returns whether a row was found: true here, and false, without adding a row,
    // for an id with no row and for 0.
    EXPECT_TRUE(UpdateTodoItem(db, id, QStringLiteral("new"), QDate(2024, 7, 1)).value());
    EXPECT_EQ(todo(id).value(QStringLiteral("Description")).toString(), QStringLiteral("new"));
    EXPECT_EQ(todo(id).value(QStringLiteral("Due")).toString(), moment(QDate(2024, 7, 1)));
    EXPECT_FALSE(UpdateTodoItem(db, id + 1, QStringLiteral("none"), Today).value()) << "gone";
    EXPECT_FALSE(UpdateTodoItem(db, 0, QStringLiteral("none"), Today).value()) << "gone";
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 1);

    EXPECT_TRUE(SetTodoItemDone(db, id, true).ok());
    EXPECT_EQ(todo(id).value(QStringLiteral("Done")).toInt(), 1);
    // Marking a missing id done still succeeds.
    EXPECT_TRUE(SetTodoItemDone(db, id + 1, true).ok());
    EXPECT_TRUE(DeleteTodoItem(db, id).ok());
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 0);
    EXPECT_TRUE(shownTexts(add).isEmpty());
    // The text the maintenance to-dos use: the vehicle name, then the item.
    EXPECT_EQ(MaintDueTodoText(QStringLiteral("Ford, Focus"), QStringLiteral("Oil change")),
              QStringLiteral("Maint. due for Ford, Focus: Oil change"));
}

TEST_F(VehicleFixture, ToDoWritersReportTheirFailures) {
    db.dropTable(QStringLiteral("TODO01"));
    const Result<int> add = AddTodoItem(db, QStringLiteral("x"), Today);
    const Result<bool> update = UpdateTodoItem(db, 1, QStringLiteral("x"), Today);
    // The callers of these two show no failure.
    EXPECT_FALSE(SetTodoItemDone(db, 1, true).ok());
    EXPECT_FALSE(DeleteTodoItem(db, 1).ok());
    // The action words differ: "enter" for the add and "update" for the update.
    EXPECT_EQ(shownTexts(add) + shownTexts(update),
              (QStringList{failureText(QStringLiteral("enter task into Tickler")),
                           failureText(QStringLiteral("update task into Tickler"))}));
    // The detail carries the database's error, which names the missing table.
    EXPECT_TRUE(add.failure().detail.contains(QStringLiteral("TODO01")));
}

// ---- Registration ------------------------------------------------------------------

TEST_F(VehicleFixture, RegistrationEventRecursFromTheNextExpiry) {
    // The event starts on the expiry when it has not passed, and an expiry of today stays today. A
    // passed expiry moves one year on to 2024-07-19, even with a 24-month period. The event then
    // recurs each period on the expiry's day until the year 3000.
    const struct {
        QDate expiry;
        int months;
        QDate eventDate;
    } rows[] = {
        {QDate(2024, 7, 19), 12, QDate(2024, 7, 19)},
        {QDate(2023, 7, 19), 12, QDate(2024, 7, 19)}, // expired: one year on
        {QDate(2023, 7, 19), 24, QDate(2024, 7, 19)}, // whatever the renewal period
        {Today, 6, Today},
    };
    for (const auto& row : rows) {
        // No links and 0 alarm days, so a new event is added with no alarm.
        const Result<std::optional<ReminderLinks>> written = SetRegistrationReminder(
            db, {}, row.months, QStringLiteral("Ford, Focus"), 0, row.expiry);
        ASSERT_TRUE(written.ok() && written.value());
        const ReminderLinks links = *written.value();
        const CalEvent event = this->event(links.EventID);
        EXPECT_EQ(event.Description, QStringLiteral("Registration for Ford, Focus expires %1/%2.")
                                         .arg(row.expiry.month())
                                         .arg(row.expiry.day()));
        EXPECT_EQ(event.WhenStart, row.eventDate.startOfDay());
        EXPECT_EQ(event.WhenEnd, row.eventDate.startOfDay());
        EXPECT_FALSE(event.WhenAllDaySet);
        EXPECT_FALSE(event.AlarmSet);
        // Type 3 recurrence takes the period in months as data1 and the day of the month as data2.
        EXPECT_EQ(event.RecurringType, 3);
        EXPECT_EQ(event.RecurringData1, row.months);
        EXPECT_EQ(event.RecurringData2, row.expiry.day());
        EXPECT_EQ(event.DurationStart, row.eventDate.startOfDay());
        EXPECT_TRUE(event.DurationUntilSet);
        EXPECT_EQ(event.DurationUntil, QDate(3000, 12, 31).startOfDay());
        EXPECT_EQ(links.AlarmID, 0);
        EXPECT_TRUE(shownTexts(written).isEmpty());
    }
    // Links holding event id -1, or an invalid expiry, write nothing and return no links; the four
    // events counted below all come from the loop.
    EXPECT_EQ(SetRegistrationReminder(db, {0, -1}, 12, QStringLiteral("x"), 0, Today).value(),
              std::nullopt);
    EXPECT_EQ(SetRegistrationReminder(db, {}, 12, QStringLiteral("x"), 0, QDate()).value(),
              std::nullopt);
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 4);
}

// A registration reminder set with 30 days' warning is renewed from the vehicle row. The same
// event and alarm are rewritten with the new name and a period of LiRenewalFreq times
// LiRenewalFreqUnit, 2 × 12 = 24 months.
TEST_F(VehicleFixture, RegistrationReminderIsRenewedInPlaceFromTheVehicleRow) {
    const ReminderLinks links =
        SetRegistrationReminder(db, {}, 12, QStringLiteral("Ford, Focus"), 30, QDate(2024, 7, 19))
            .value()
            .value_or(ReminderLinks());
    const int eventId = links.EventID;
    const int alarmId = links.AlarmID;
    ASSERT_GT(alarmId, 0);
    // AlarmLeadDays reads back the 30 days' warning stored with the alarm.
    EXPECT_EQ(AlarmLeadDays(db, alarmId).value(), 30);
    // The vehicle row is pointed at the event and alarm just made, since
    // UpdateRegistrationReminder is given only the vehicle key.
    folder.runSql(
        QStringLiteral("UPDATE vehicle SET LiExpDate = '2024-07-19', LiRenewalFreq = 2,"
                       " LiRenewalFreqUnit = 12, VehName = 'Blue car', EventID = %1, AlarmID = %2")
            .arg(eventId)
            .arg(alarmId));

    const Result<> renewed = UpdateRegistrationReminder(db, vehicle);

    const CalEvent event = this->event(eventId);
    EXPECT_EQ(event.Description, QStringLiteral("Registration for Blue car expires 7/19."));
    EXPECT_EQ(event.RecurringData1, 24);
    EXPECT_TRUE(event.AlarmSet);
    EXPECT_EQ(event.AlarmQuantity, 30);
    EXPECT_EQ(event.AlarmID, alarmId);
    // Still one event and one alarm, so both were rewritten rather than added.
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("ALARM")), 1);
    const QVariantMap row =
        folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), vehicle);
    EXPECT_EQ(row.value(QStringLiteral("EventID")).toInt(), eventId);
    EXPECT_EQ(row.value(QStringLiteral("AlarmID")).toInt(), alarmId);
    EXPECT_TRUE(shownTexts(renewed).isEmpty());
}

// The organizer shows an alarm by its text: a registration alarm says what
// expires, whether the event was just added or renewed in place.
TEST_F(VehicleFixture, RegistrationAlarmSaysWhatExpiresWhenAddedAndWhenRenewed) {
    // Starts empty, so the first write adds; each step then stores the links it returns for the
    // next step.
    ReminderLinks links;
    // Adds the event while links hold none, else rewrites it.
    const auto write = [&](const QDate& expiry) {
        return SetRegistrationReminder(db, links, 12, QStringLiteral("Ford, Focus"), 30, expiry)
            .value()
            .value_or(ReminderLinks());
    };
    const struct {
        const char* step;
        std::function<ReminderLinks()> write;
        QString text;
    } steps[] = {
        {"added", [&] { return write(QDate(2024, 7, 19)); },
         QStringLiteral("Registration for Ford, Focus expires 7/19.")},
        {"renewed", [&] { return write(QDate(2024, 8, 2)); },
         QStringLiteral("Registration for Ford, Focus expires 8/2.")},
        {"renewed from the vehicle row",
         [&] {
             // The vehicle row gets the current links so the renewal rewrites the same event and
             // alarm; the new name and expiry must reach the alarm's text too.
             folder.runSql(QStringLiteral("UPDATE vehicle SET LiExpDate = '2024-09-30',"
                                          " LiRenewalFreq = 1, LiRenewalFreqUnit = 12,"
                                          " VehName = 'Blue car', EventID = %1, AlarmID = %2")
                               .arg(links.EventID)
                               .arg(links.AlarmID));
             EXPECT_TRUE(UpdateRegistrationReminder(db, vehicle).ok());
             const QVariantMap row =
                 folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), vehicle);
             return ReminderLinks{row.value(QStringLiteral("AlarmID")).toInt(),
                                  row.value(QStringLiteral("EventID")).toInt()};
         },
         QStringLiteral("Registration for Blue car expires 9/30.")},
    };
    // Each step checks that the alarm's message and the event's description carry the same text.
    for (const auto& step : steps) {
        links = step.write();
        ASSERT_GT(links.AlarmID, 0) << step.step;
        const Result<std::optional<AlarmRecord>> alarm = FindAlarm(db, links.AlarmID);
        ASSERT_TRUE(alarm.ok() && alarm.value()) << step.step;
        EXPECT_EQ(alarm.value()->MessageText, step.text) << step.step;
        EXPECT_EQ(event(links.EventID).Description, step.text) << step.step;
    }
    // Three writes leave one event and one alarm.
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("ALARM")), 1);
}

// EventID 0 on the vehicle row means there is no registration event, so the renewal writes none.
TEST_F(VehicleFixture, AVehicleWithoutRegistrationEventGetsNone) {
    folder.runSql(QStringLiteral("UPDATE vehicle SET LiExpDate = '2024-07-19', EventID = 0"));
    EXPECT_TRUE(UpdateRegistrationReminder(db, vehicle).ok());
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 0);
    // AlarmLeadDays for an id with no alarm reads 0.
    EXPECT_EQ(AlarmLeadDays(db, 12345).value(), 0);
}

// ---- Warranty ------------------------------------------------------------------------

TEST_F(VehicleFixture, SavingAWarrantyEventRewritesTheSameEvent) {
    // Without an alarm, AddWarrantyEvent gives an event id and an alarm id of 0.
    const Result<ReminderLinks> first =
        AddWarrantyEvent(db, false, QStringLiteral("first"), QDate(2024, 9, 1), QDate());
    ASSERT_TRUE(first.ok());
    EXPECT_GT(first.value().EventID, 0);
    EXPECT_EQ(first.value().AlarmID, 0);
    const int added = first.value().EventID;

    // Saving with the held links rewrites that event. An alarm on 2024-08-22, 10 days before
    // 2024-09-01, is added with quantity 10 and unit 2.
    const Result<ReminderLinks> second = SaveWarrantyEvent(
        db, first.value(), true, QStringLiteral("second"), QDate(2024, 9, 1), QDate(2024, 8, 22));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value().EventID, added);
    EXPECT_GT(second.value().AlarmID, 0);
    const CalEvent event = this->event(second.value().EventID);
    EXPECT_EQ(event.Description, QStringLiteral("second"));
    EXPECT_TRUE(event.AlarmSet);
    EXPECT_EQ(event.AlarmQuantity, 10);
    EXPECT_EQ(event.AlarmUnit, 2);
    EXPECT_EQ(event.RecurringType, 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("ALARM")), 1);

    // Again with the alarm: the alarm record is rewritten, not added.
    const int firstAlarm = second.value().AlarmID;
    // The alarm id is now held, so the alarm row is rewritten.
    const Result<ReminderLinks> third = SaveWarrantyEvent(
        db, second.value(), true, QStringLiteral("third"), QDate(2024, 9, 1), QDate(2024, 8, 22));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.value().AlarmID, firstAlarm);
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("ALARM")), 1);

    // A failed write leaves the links the caller holds as they are.
    folder.runSql(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON CalInfo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const ReminderLinks held = third.value();
    // The failed save holds no value, so valueOr hands back the held links unchanged.
    const Result<ReminderLinks> fourth =
        SaveWarrantyEvent(db, held, false, QStringLiteral("fourth"), QDate(2024, 9, 1), QDate());
    EXPECT_FALSE(fourth.ok());
    EXPECT_EQ(fourth.valueOr(held), (ReminderLinks{firstAlarm, added}));
}

// Each history row gets an event with an alarm set for 2025-01-01. Renewal moves each event to the
// warranty end worked out from its row, keeps an alarm that is still ahead, and drops one whose
// day has passed.
TEST_F(VehicleFixture, WarrantyRemindersAreRenewedAndAPassedAlarmIsDropped) {
    const auto addWarranty = [this](const QString& what, const QDate& done, int months,
                                    int mileDone, int warrantyDistance, int alarmDays) {
        // The event is made without an alarm and then updated with one, and the id of the alarm
        // the update creates is stored on the history row.
        const int eventId = AddWarrantyEvent(db, false, what, Today, QDate()).value().EventID;
        CalEvent event = this->event(eventId);
        event.AlarmSet = true;
        event.AlarmQuantity = 1;
        event.AlarmUnit = 2;
        event.WhenStart = event.WhenEnd = QDate(2025, 1, 1).startOfDay();
        const Result<std::optional<SavedEvent>> update = UpdateEvent(db, eventId, event);
        EXPECT_TRUE(update.ok() && update.value());
        // The saved event carries the alarm id, which the history row stores below.
        event = update.value().value_or(SavedEvent()).event;
        const int mnum = folder.insertRow(QStringLiteral("vehmhist"),
                                          {{QStringLiteral("VRecKey"), vehicle},
                                           {QStringLiteral("RDesc"), what},
                                           {QStringLiteral("DateDone"), done},
                                           {QStringLiteral("MileDone"), mileDone},
                                           {QStringLiteral("WarrMon"), months},
                                           {QStringLiteral("WarrMile"), warrantyDistance},
                                           {QStringLiteral("AlarmDaySetting"), alarmDays},
                                           {QStringLiteral("AlarmID"), event.AlarmID},
                                           {QStringLiteral("EventID"), eventId},
                                           {QStringLiteral("MRType"), 0}});
        return mnum;
    };
    // Ends by its months on 4/10, alarm 10 days before: still ahead.
    const int ahead =
        addWarranty(QStringLiteral("Brake pads"), QDate(2024, 1, 10), 3, 12000, 50000, 10);
    // Ends by its months on 3/20, alarm on 3/10: passed.
    const int passed =
        addWarranty(QStringLiteral("Muffler"), QDate(2023, 12, 20), 3, 12000, 50000, 10);
    // Ends by its distance (12500 in 5 days) before its months; no alarm days set.
    const int byDistance =
        addWarranty(QStringLiteral("Battery"), QDate(2024, 1, 1), 24, 12000, 500, 0);
    // Brake pads ends 2024-04-10, with its alarm on 2024-03-31, still ahead. Muffler ends
    // 2024-03-20, with its alarm on 2024-03-10, already passed. Battery's 500 miles end at 12500,
    // 155 past 12345, about 5 days, on 2024-03-20, well before 24 months, and it has 0 alarm days.
    ASSERT_EQ(folder.countRows(QStringLiteral("ALARM")), 3);

    // Kept to check that the renewal showed no notice.
    const Result<> renewed = UpdateWarrantyReminders(db, vehicle);

    const auto links = [this](int mnum) { return ReadLogReminderLinks(db, mnum).value(); };
    const auto eventOf = [this, &links](int mnum) { return event(links(mnum).EventID); };
    const CalEvent aheadEvent = eventOf(ahead);
    EXPECT_EQ(aheadEvent.Description,
              QStringLiteral("Service: Brake pads; Warranty expires 4/10/24; Car: Ford, Focus"));
    EXPECT_EQ(aheadEvent.WhenStart, QDate(2024, 4, 10).startOfDay());
    EXPECT_TRUE(aheadEvent.AlarmSet);
    EXPECT_EQ(aheadEvent.AlarmQuantity, 10);
    EXPECT_EQ(links(ahead).AlarmID, aheadEvent.AlarmID);
    EXPECT_GT(aheadEvent.AlarmID, 0);

    const CalEvent passedEvent = eventOf(passed);
    EXPECT_EQ(passedEvent.Description,
              QStringLiteral("Service: Muffler; Warranty expires 3/20/24; Car: Ford, Focus"));
    // The passed alarm is removed from the event, and the history row's link is cleared too.
    EXPECT_FALSE(passedEvent.AlarmSet);
    EXPECT_EQ(passedEvent.AlarmID, 0);
    EXPECT_EQ(links(passed).AlarmID, 0);

    const CalEvent distanceEvent = eventOf(byDistance);
    EXPECT_EQ(distanceEvent.WhenStart, QDate(2024, 3, 20).startOfDay());
    EXPECT_FALSE(distanceEvent.AlarmSet);

    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 3);
    // Only Brake pads keeps its alarm.
    EXPECT_EQ(folder.countRows(QStringLiteral("ALARM")), 1);
    EXPECT_TRUE(shownTexts(renewed).isEmpty());
    // A history row that does not exist reads as zero links.
    const ReminderLinks none = links(9999);
    EXPECT_EQ(none.AlarmID, 0);
    EXPECT_EQ(none.EventID, 0);
}
