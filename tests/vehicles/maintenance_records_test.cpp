/*
 * Tests how a maintenance or repair log entry is checked, how its warranty end is worked out, and
 * what recording it writes to the database. Each test builds an entry with performedToday, changes
 * a field or two, and passes it to CheckLogRecord, WarrantyEnd, RecordPerformedMaintenance,
 * AddRepairRecord, ReadRepairRecord or UpdateRepairRecord. It then reads back the history,
 * schedule, to-do, calendar and business-address tables. PerformMaintenance's SetUp runs before
 * each of its tests, so each one starts with a single scheduled oil change linked to an open
 * to-do. The worked dates take MaintenanceToday as 2024-03-15, the date written back for it, with
 * a reading of 25000 at 12,000 a year.
 */
#include "maintenance_fixture.h"
#include "platform/core/locale_provider.h"
#include "shell/data/calendar_store.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/maintenance_records.h"
#include "vehicles/data/maintenance_reminders.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A maintenance done today at the current reading, with its provider.
LogRecordEntry performedToday(const QString& description) {
    // Every field below is set so that the unchanged entry passes every check, as the last
    // assertion of EveryCheckInOrderWithItsMessage shows; each case there breaks just one field.
    LogRecordEntry entry;
    entry.description = description;
    entry.date = DateEntry::of(MaintenanceToday);
    // Equal to the 25000 reading the checks are given, which is the highest mileage accepted; the
    // cases use 25001 to fail.
    entry.odometer = NumberEntry::of(25000);
    // The spaces around the name are trimmed before it is stored and looked up as a provider, as
    // the history row's SProvider shows.
    entry.provider = QStringLiteral("  Corner Garage ");
    // 4250 cents is stored as an RCost of 42.50.
    entry.cost = Money::fromCents(4250);
    // The empty first line is dropped when the memo is stored, so "Synthetic oil" and "5W-30" come
    // back as two lines.
    entry.note = {QString(), QStringLiteral("Synthetic oil"), QStringLiteral("5W-30")};
    return entry;
}

// Fixture for RecordPerformedMaintenance: SetUp stores mid and oldTodo, and every test reads them
// to find the schedule row and the to-do that a perform replaces.
class PerformMaintenance : public MaintenanceFixture {
protected:
    // Oil change every 3,000 miles or 3 months, due with an open to-do.
    void SetUp() override {
        oldTodo = AddTodoItem(db(), QStringLiteral("Maint. due for Family Car: Oil change"),
                              QDate(2024, 4, 1))
                      .value();
        // NMDIsUserEntered true marks the 27000 and 2024-04-01 due values as the user's own; a
        // perform resets it to 0, and an earlier-dated perform must leave it alone.
        mid = addItem(QStringLiteral("Oil change"), 3000, 3,
                      {{QStringLiteral("NextMDueMiles"), 27000},
                       {QStringLiteral("NextMDueDate"), QDate(2024, 4, 1)},
                       {QStringLiteral("NMDIsUserEntered"), true},
                       {QStringLiteral("TodoID"), oldTodo}});
    }

    Result<> perform(const LogRecordEntry& entry) {
        // Records against the fixture's vehicle and this schedule row; each test checks the Result
        // itself.
        return RecordPerformedMaintenance(db(), vehicle(), mid, entry);
    }

    // Both stay zero until SetUp stores the ids.
    int mid = 0;
    int oldTodo = 0;
};

using LogRecordChecks = MaintenanceFixture;
using RepairRecords = MaintenanceFixture;

} // namespace

// Each case starts from a valid entry, breaks one field, and expects CheckLogRecord to name that
// input and return the exact message. The kind picks the wording, for example "maintenance" or
// "repair" in the future-date text.
TEST_F(LogRecordChecks, EveryCheckInOrderWithItsMessage) {
    const QString dateError = DateEntryErrorText();
    using In = LogRecordInput;
    // kind chooses between the perform-maintenance and repair checks, change breaks the entry, and
    // input and message are the expected answer.
    const struct {
        LogRecordKind kind;
        std::function<void(LogRecordEntry&)> change;
        In input;
        QString message;
    } cases[] = {
        {LogRecordKind::Repair, [](LogRecordEntry& e) { e.description = QStringLiteral("  "); },
         In::Description, "Please enter repair description before saving record."},
        {LogRecordKind::Maintenance, [](LogRecordEntry& e) { e.date = {}; }, In::Date,
         "Please enter date of repair before saving record."},
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) {
             // An Invalid state with no date gets the date entry's own error text rather than the
             // missing-date one.
             e.date = {EntryState::Invalid, QDate()};
         },
         In::Date, dateError},
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) { e.date = DateEntry::of(QDate(2024, 3, 16)); }, In::Date,
         "Date when maintenance was performed cannot be a future date.  Please enter again."},
        {LogRecordKind::Repair,
         [](LogRecordEntry& e) { e.date = DateEntry::of(QDate(2024, 3, 16)); }, In::Date,
         "Date when repair was performed cannot be a future date.  Please enter again."},
        {LogRecordKind::Maintenance, [](LogRecordEntry& e) { e.odometer = {}; }, In::Odometer,
         "Please enter mileage at time of repair before saving record."},
        // A text that is no number reads as none in the perform dialog...
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) {
             e.odometer = {EntryState::Invalid, 0};
         },
         In::Odometer, "Please enter mileage at time of repair before saving record."},
        // ... and as an incorrect one in the repair dialog.
        {LogRecordKind::Repair,
         [](LogRecordEntry& e) {
             e.odometer = {EntryState::Invalid, 0};
         },
         In::Odometer, "Mileage is incorrect.  Please correct it before saving record."},
        {LogRecordKind::Maintenance, [](LogRecordEntry& e) { e.odometer = NumberEntry::of(-5); },
         In::Odometer, "Mileage is incorrect.  Please correct it before saving record."},
        {LogRecordKind::Maintenance, [](LogRecordEntry& e) { e.odometer = NumberEntry::of(25001); },
         In::Odometer,
         "Mileage at time of maintenance cannot be larger than the current odometer reading,"
         " 25000.  Please enter again."},
        {LogRecordKind::Repair, [](LogRecordEntry& e) { e.odometer = NumberEntry::of(25001); },
         In::Odometer,
         "Mileage at time of repair cannot be larger than the current odometer reading, 25000."
         "  Please enter again."},
        {LogRecordKind::Maintenance, [](LogRecordEntry& e) { e.provider = QStringLiteral(" "); },
         In::Provider, "Please enter service provider before saving record."},
        {LogRecordKind::Maintenance, [](LogRecordEntry& e) { e.cost = -Money::fromCents(1); },
         In::Cost,
         "Cost of repair cannot be a negative number.  Please enter again before saving record."},
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) { e.warrantyMonths = NumberEntry::of(-1); }, In::WarrantyMonths,
         "Warranty months field is not valid.  Please correct it before saving record."},
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) {
             e.warrantyDistance = {EntryState::Invalid, 0};
         },
         In::WarrantyDistance,
         "Warranty distance field is not valid.  Please correct it before saving record."},
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) { e.warrantyDistance = NumberEntry::of(12000); }, In::WarrantyMonths,
         "Please enter warranty months before proceeding."},
        {LogRecordKind::Maintenance,
         [](LogRecordEntry& e) {
             // Months with a zero distance asks for the distance, and a distance without months,
             // in the case above, asks for the months, so once either part is given both are
             // needed.
             e.warrantyMonths = NumberEntry::of(12);
             e.warrantyDistance = NumberEntry::of(0);
         },
         In::WarrantyDistance, "Please enter warranty distance before proceeding."},
    };
    // A fresh entry for each case, so one case's change never carries into the next.
    for (const auto& c : cases) {
        LogRecordEntry entry = performedToday(QStringLiteral("Oil change"));
        c.change(entry);
        const auto problem = CheckLogRecord(c.kind, entry, 25000);
        // ASSERT stops the loop here because the lines below dereference the problem; the streamed
        // message names the failing case.
        ASSERT_TRUE(problem) << c.message.toStdString();
        EXPECT_EQ(problem->field, c.input) << c.message.toStdString();
        EXPECT_EQ(problem->message, c.message);
    }
    // The first failure wins: no date and no provider tell of the date.
    LogRecordEntry both = performedToday(QStringLiteral("Oil change"));
    both.date = {};
    both.provider.clear();
    EXPECT_EQ(CheckLogRecord(LogRecordKind::Maintenance, both, 25000)->field, In::Date);
    // The untouched entry yields no problem, so every failure above comes from its own change.
    EXPECT_FALSE(CheckLogRecord(LogRecordKind::Maintenance,
                                performedToday(QStringLiteral("Oil change")), 25000));
}

// WarrantyEnd is given the done date and reading, months, distance, the current reading 25000 and
// 12,000 a year. It returns the earlier of the months end and the day the distance is projected to
// run out, and nothing when either part is zero.
TEST_F(LogRecordChecks, WarrantyEndsAtTheEarlierOfMonthsAndDistance) {
    const struct {
        QDate done;
        int mileDone, months, distance;
        std::optional<QDate> end;
    } cases[] = {
        {MaintenanceToday, 25000, 12, 0, std::nullopt},
        {MaintenanceToday, 25000, 0, 12000, std::nullopt},
        {MaintenanceToday, 25000, 0, 0, std::nullopt},
        // 24 months and 24,000 at 12,000 a year: done 60 days ago at 24,000 the
        // months run out first (730 days after)...
        {MaintenanceToday.addDays(-60), 24000, 24, 24000, QDate(2026, 1, 15)},
        // ... done today at 25,000 both end two years on.
        {MaintenanceToday, 25000, 24, 24000, QDate(2026, 3, 15)},
        // 36 months against 24,000 miles: the distance (730 days) comes first.
        {MaintenanceToday, 25000, 36, 24000, MaintenanceToday.addDays(730)},
    };
    // Case four: the months end 2026-01-15, 671 days from today, while the distance ends at 48000,
    // 23000 past 25000, about 700 days at 12,000 a year, so the months win. Case six: 24000 miles
    // at 12,000 a year take 730 days, which ends before 36 months do.
    for (const auto& c : cases)
        EXPECT_EQ(WarrantyEnd(c.done, c.mileDone, c.months, c.distance, 25000, 12000), c.end)
            << c.months << "/" << c.distance;
    // The event text joins the service, the end date through shortDateText and the vehicle name;
    // the test builds the date with the same helper so the expectation follows whatever format it
    // yields.
    EXPECT_EQ(WarrantyEventText(QStringLiteral("Battery"), QDate(2026, 1, 15),
                                QStringLiteral("Family Car")),
              QStringLiteral("Service: Battery; Warranty expires ") +
                  shortDateText(QDate(2026, 1, 15)) + QStringLiteral("; Car: Family Car"));
}

// One perform writes one history row, advances the schedule, closes the old to-do and links a new
// one, and adds the provider only once.
TEST_F(PerformMaintenance, HistoryRowScheduleAdvanceTodoReplacedProviderAdded) {
    ASSERT_TRUE(perform(performedToday(QStringLiteral("Oil change"))).ok());

    ASSERT_EQ(countRows(QStringLiteral("vehmhist")), 1);
    // logRow(1) is the first history row, since the table was empty before.
    const QVariantMap log = logRow(1);
    EXPECT_EQ(log.value(QStringLiteral("VRecKey")).toInt(), vehicleKey);
    EXPECT_EQ(log.value(QStringLiteral("RDesc")).toString(), QStringLiteral("Oil change"));
    EXPECT_EQ(log.value(QStringLiteral("SProvider")).toString(), QStringLiteral("Corner Garage"));
    EXPECT_DOUBLE_EQ(log.value(QStringLiteral("RCost")).toDouble(), 42.50);
    EXPECT_EQ(log.value(QStringLiteral("DateDone")).toString(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(log.value(QStringLiteral("MileDone")).toInt(), 25000);
    // With no warranty given, the row's warranty values and its event, alarm and to-do links all
    // stay 0.
    EXPECT_EQ(log.value(QStringLiteral("WarrMon")).toInt(), 0);
    EXPECT_EQ(log.value(QStringLiteral("WarrMile")).toInt(), 0);
    EXPECT_EQ(log.value(QStringLiteral("EventID")).toInt(), 0);
    EXPECT_EQ(log.value(QStringLiteral("AlarmID")).toInt(), 0);
    EXPECT_EQ(log.value(QStringLiteral("TodoID")).toInt(), 0);
    // MRType 1 marks a performed maintenance; AddRepairRecord writes 0.
    EXPECT_EQ(log.value(QStringLiteral("MRType")).toInt(), 1);
    // The memo's leading blank line is dropped.
    EXPECT_EQ(log.value(QStringLiteral("Note")).toString(), QStringLiteral("Synthetic oil\n5W-30"));

    // Next due one interval on: 3,000 miles (before 3 months) in 91 days.
    const QVariantMap row = scheduleRow(mid);
    // 25000 + 3000. For the date, 3000 miles at 12,000 a year take 91.25 days, and 91 days after
    // 2024-03-15 is 2024-06-14, a day before the 3 months end.
    EXPECT_EQ(row.value(QStringLiteral("NextMDueMiles")).toInt(), 28000);
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), QStringLiteral("2024-06-14"));
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfMiles")).toInt(), 25000);
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfDate")).toString(), QStringLiteral("2024-03-15"));
    // The perform replaces the user's due values, so the flag is cleared.
    EXPECT_EQ(row.value(QStringLiteral("NMDIsUserEntered")).toInt(), 0);

    // The old to-do is marked done, not deleted.
    EXPECT_EQ(todo(oldTodo).value(QStringLiteral("Done")).toInt(), 1);
    const int newTodo = row.value(QStringLiteral("TodoID")).toInt();
    EXPECT_NE(newTodo, oldTodo);
    EXPECT_EQ(todo(newTodo).value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Family Car: Oil change"));
    // The new to-do is due on the new due date, stored with a midnight time.
    EXPECT_EQ(todo(newTodo).value(QStringLiteral("Due")).toString(),
              QStringLiteral("2024-06-14 00:00:00"));
    EXPECT_EQ(todo(newTodo).value(QStringLiteral("Done")).toInt(), 0);

    // The trimmed provider is now found among the business addresses.
    EXPECT_GT(FindBizId(db(), QStringLiteral("Corner Garage"), 0).value(), 0);
    // Again the same day: advanced again, and the provider is not added twice.
    ASSERT_TRUE(perform(performedToday(QStringLiteral("Oil change"))).ok());
    // Still one address row, so the existing provider is reused.
    EXPECT_EQ(countRows(QStringLiteral("BizAddr")), 1);
    EXPECT_EQ(todo(newTodo).value(QStringLiteral("Done")).toInt(), 1);
    // The second perform closes the to-do made by the first one and links yet another.
    EXPECT_NE(scheduleRow(mid).value(QStringLiteral("TodoID")).toInt(), newTodo);
}

// A done date older than the latest log entry, 2024-03-01, only adds history, and the schedule and
// to-do keep their values.
TEST_F(PerformMaintenance, AnEarlierDateThanTheLogsLatestChangesNoDueValues) {
    addLogRow(QStringLiteral("Oil change"), QDate(2024, 3, 1), 24800);
    const QVariantMap before = scheduleRow(mid);
    LogRecordEntry late = performedToday(QStringLiteral("Oil change"));
    late.date = DateEntry::of(QDate(2024, 2, 1));
    late.odometer = NumberEntry::of(24000);

    ASSERT_TRUE(perform(late).ok());

    EXPECT_EQ(countRows(QStringLiteral("vehmhist")), 2);
    const QVariantMap after = scheduleRow(mid);
    // These are the columns an ordinary perform rewrites, including the to-do link.
    for (const char* column : {"NextMDueMiles", "NextMDueDate", "LastMPerfMiles", "LastMPerfDate",
                               "NMDIsUserEntered", "TodoID"})
        EXPECT_EQ(after.value(QLatin1String(column)), before.value(QLatin1String(column)))
            << column;
    EXPECT_EQ(todo(oldTodo).value(QStringLiteral("Done")).toInt(), 0);
    // No new to-do was inserted either.
    EXPECT_EQ(countRows(QStringLiteral("TODO01")), 1);
}

// Done on 2024-01-15 at 24000 with 24 months and 24000 miles, the months end on 2026-01-15, before
// the distance does, so the event is set for that date.
TEST_F(PerformMaintenance, AWarrantyWithMonthsAndDistanceGetsItsCalendarEvent) {
    LogRecordEntry entry = performedToday(QStringLiteral("Oil change"));
    entry.date = DateEntry::of(MaintenanceToday.addDays(-60));
    entry.odometer = NumberEntry::of(24000);
    entry.warrantyMonths = NumberEntry::of(24);
    entry.warrantyDistance = NumberEntry::of(24000);
    ASSERT_TRUE(perform(entry).ok());

    const QVariantMap log = logRow(1);
    EXPECT_EQ(log.value(QStringLiteral("WarrMon")).toInt(), 24);
    EXPECT_EQ(log.value(QStringLiteral("WarrMile")).toInt(), 24000);
    const int eventId = log.value(QStringLiteral("EventID")).toInt();
    ASSERT_GT(eventId, 0);
    EXPECT_EQ(log.value(QStringLiteral("AlarmID")).toInt(), 0);
    CalEvent stored = storedEvent(eventId);
    EXPECT_EQ(stored.Description, QStringLiteral("Service: Oil change; Warranty expires ") +
                                      shortDateText(QDate(2026, 1, 15)) +
                                      QStringLiteral("; Car: Family Car"));
    EXPECT_EQ(stored.WhenStart.date(), QDate(2026, 1, 15));
    // No alarm was asked for, so the event has none and no ALARM row is written.
    EXPECT_FALSE(stored.AlarmSet);
    EXPECT_EQ(countRows(QStringLiteral("ALARM")), 0);
    // The warranty event is linked from the history row only, not the schedule row.
    EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("EventID")).toInt(), 0);
}

TEST_F(PerformMaintenance, NoWarrantyWritesNoEvent) {
    ASSERT_TRUE(perform(performedToday(QStringLiteral("Oil change"))).ok());
    // Without warranty months and distance, WarrantyEnd gives no date, so no calendar row is
    // written.
    EXPECT_EQ(countRows(QStringLiteral("CalInfo")), 0);
}

TEST_F(PerformMaintenance, KilometresAdvanceTheirOwnColumns) {
    useKilometres();
    // No WHERE clause, so the kilometre intervals are set on every schedule row.
    runSql(QStringLiteral("UPDATE vehmsch SET FreqKms = 5000, FreqKMons = 6"));
    ASSERT_TRUE(perform(performedToday(QStringLiteral("Oil change"))).ok());
    const QVariantMap row = scheduleRow(mid);
    // 25000 + 5000, in the kilometre columns.
    EXPECT_EQ(row.value(QStringLiteral("NextMDueKms")).toInt(), 30000);
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfKms")).toInt(), 25000);
    // 5,000 km at 12,000 a year take 152 days, before 6 months.
    EXPECT_EQ(row.value(QStringLiteral("NextKMDueDate")).toString(), QStringLiteral("2024-08-14"));
    // The mile columns keep SetUp's values, and LastMPerfMiles stays null in kilometre mode.
    EXPECT_EQ(row.value(QStringLiteral("NextMDueMiles")).toInt(), 27000);
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), QStringLiteral("2024-04-01"));
    EXPECT_TRUE(row.value(QStringLiteral("LastMPerfMiles")).isNull());
}

// A failure at any step leaves every table as it was, in the words of what
// the user did, with the database's own kept.
TEST_F(PerformMaintenance, AFailureAtAnyStepWritesNothing) {
    // Each trigger aborts one write that the perform makes: the schedule update or the new to-do's
    // insert.
    const char* const refusals[] = {
        "CREATE TRIGGER refuse BEFORE UPDATE ON vehmsch BEGIN SELECT RAISE(ABORT, 'disk trouble');"
        " END",
        "CREATE TRIGGER refuse BEFORE INSERT ON TODO01 BEGIN SELECT RAISE(ABORT, 'disk trouble');"
        " END",
    };
    LogRecordEntry entry = performedToday(QStringLiteral("Oil change"));
    // A warranty is given so that a calendar event would be written too, which lets the test check
    // that it was undone.
    entry.warrantyMonths = NumberEntry::of(12);
    entry.warrantyDistance = NumberEntry::of(12000);
    for (const char* refusal : refusals) {
        runSql(QString::fromLatin1(refusal));
        const Result<> done = perform(entry);
        // Dropped before the assertions, so the trigger is gone even when one of them fails, and
        // the next iteration can create a trigger of the same name.
        runSql(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_FALSE(done.ok()) << refusal;
        // The text names the action for the user, and the detail carries the database's message
        // from RAISE.
        EXPECT_TRUE(done.failure().text.startsWith(
            QStringLiteral("Attempt to update maintenance record failed.")));
        EXPECT_TRUE(done.failure().detail.contains(QStringLiteral("disk trouble")));
        EXPECT_EQ(countRows(QStringLiteral("vehmhist")), 0) << refusal;
        EXPECT_EQ(countRows(QStringLiteral("CalInfo")), 0) << refusal;
        EXPECT_EQ(countRows(QStringLiteral("BizAddr")), 0) << refusal;
        // Only SetUp's to-do remains, and it is still open.
        EXPECT_EQ(countRows(QStringLiteral("TODO01")), 1) << refusal;
        EXPECT_EQ(todo(oldTodo).value(QStringLiteral("Done")).toInt(), 0) << refusal;
        // The schedule keeps SetUp's 27000.
        EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("NextMDueMiles")).toInt(), 27000);
    }
}

// A repair is written with MRType 0 and its own warranty event, read back into an entry and
// rewritten. The event id stays the same across rewrites until the warranty is emptied, which
// removes the event.
TEST_F(RepairRecords, AddedReadBackAndRewrittenWithTheirWarrantyEvent) {
    LogRecordEntry entry = performedToday(QStringLiteral("New muffler"));
    // Done 2024-03-01 at 24500 with 12 months and 20000 miles, the months end on 2025-03-01. The
    // distance ends at 44500, 19500 past 25000, about 593 days from 2024-03-15, so the months come
    // first.
    entry.date = DateEntry::of(QDate(2024, 3, 1));
    entry.odometer = NumberEntry::of(24500);
    entry.warrantyMonths = NumberEntry::of(12);
    entry.warrantyDistance = NumberEntry::of(20000);
    ASSERT_TRUE(AddRepairRecord(db(), vehicle(), entry).ok());
    ASSERT_EQ(countRows(QStringLiteral("vehmhist")), 1);
    QVariantMap row = logRow(1);
    EXPECT_EQ(row.value(QStringLiteral("MRType")).toInt(), 0);
    const int eventId = row.value(QStringLiteral("EventID")).toInt();
    CalEvent stored = storedEvent(eventId);
    EXPECT_EQ(stored.Description, QStringLiteral("Service: New muffler; Warranty expires ") +
                                      shortDateText(QDate(2025, 3, 1)) +
                                      QStringLiteral("; Car: Family Car"));
    EXPECT_GT(FindBizId(db(), QStringLiteral("Corner Garage"), 0).value(), 0);

    // ReadRepairRecord gives an empty optional for a missing row, so the test needs both ok and a
    // value.
    const auto read = ReadRepairRecord(db(), 1);
    ASSERT_TRUE(read.ok() && read.value());
    const LogRecordEntry& shown = *read.value();
    EXPECT_EQ(shown.description, QStringLiteral("New muffler"));
    EXPECT_EQ(shown.date.date, QDate(2024, 3, 1));
    EXPECT_EQ(shown.odometer.value, 24500);
    EXPECT_EQ(shown.provider, QStringLiteral("Corner Garage"));
    EXPECT_EQ(shown.cost, Money::fromCents(4250));
    EXPECT_EQ(shown.warrantyMonths.value, 12);
    EXPECT_EQ(shown.warrantyDistance.value, 20000);
    // The memo comes back as the stored lines, without the empty first line the entry had.
    EXPECT_EQ(shown.note, (QStringList{"Synthetic oil", "5W-30"}));

    // A longer warranty rewrites the same event.
    LogRecordEntry longer = shown;
    longer.description = QStringLiteral("Muffler and pipe");
    // 24 months would end on 2026-03-01, after the distance's 2025-10-29, so the event moves to
    // the distance date.
    longer.warrantyMonths = NumberEntry::of(24);
    ASSERT_TRUE(UpdateRepairRecord(db(), vehicle(), 1, longer).ok());
    row = logRow(1);
    EXPECT_EQ(row.value(QStringLiteral("RDesc")).toString(), QStringLiteral("Muffler and pipe"));
    EXPECT_EQ(row.value(QStringLiteral("EventID")).toInt(), eventId);
    stored = storedEvent(eventId);
    EXPECT_EQ(stored.WhenStart.date(), QDate(2025, 10, 29)); // 19,500 more miles come first
    EXPECT_EQ(countRows(QStringLiteral("CalInfo")), 1);

    // No distance: the event goes.
    LogRecordEntry none = longer;
    // With both parts zero, WarrantyEnd gives no date, so the update deletes the event and clears
    // EventID.
    none.warrantyMonths = NumberEntry::of(0);
    none.warrantyDistance = NumberEntry::of(0);
    ASSERT_TRUE(UpdateRepairRecord(db(), vehicle(), 1, none).ok());
    EXPECT_EQ(logRow(1).value(QStringLiteral("EventID")).toInt(), 0);
    EXPECT_EQ(countRows(QStringLiteral("CalInfo")), 0);
}

// Updating a missing id succeeds but writes nothing, not even the provider, and reading that id
// gives an empty optional rather than a failure.
TEST_F(RepairRecords, ARowThatIsGoneIsLeftGone) {
    ASSERT_TRUE(UpdateRepairRecord(db(), vehicle(), 42, performedToday(QStringLiteral("X"))).ok());
    EXPECT_EQ(countRows(QStringLiteral("vehmhist")), 0);
    EXPECT_EQ(countRows(QStringLiteral("BizAddr")), 0);
    const auto read = ReadRepairRecord(db(), 42);
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.value());
}
