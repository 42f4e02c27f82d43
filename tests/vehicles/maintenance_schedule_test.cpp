#include "maintenance_fixture.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "shell/data/calendar_store.h"
#include "vehicles/data/maintenance_schedule.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

using InitialSchedule = MaintenanceFixture;
using ScheduleList = MaintenanceFixture;
using LogList = MaintenanceFixture;
using ScheduleChanges = MaintenanceFixture;

// Returns descriptions in the order the lines come back, so a single assertion can check a whole
// sort order.
QStringList descriptions(const QList<ScheduleLine>& lines) {
    QStringList out;
    for (const ScheduleLine& line : lines)
        out << line.description;
    return out;
}

// Same as above for the log, taking only the lines and ignoring the total.
QStringList descriptions(const MaintenanceLog& log) {
    QStringList out;
    for (const LogLine& line : log.lines)
        out << line.description;
    return out;
}

} // namespace

TEST_F(InitialSchedule, DueValuesOfATemplate) {
    // 25,000 on the odometer, 12,000 a year; today 2024-03-15.
    const struct {
        int distance, months;
        int lastDistance, nextDistance;
        QDate nextDate;
    } cases[] = {
        // Last done at 24,000, estimated 30 days ago (2024-02-14); 3,000 miles
        // come in 91.25 days, before 3 months (91.26): due 91 days on.
        {3000, 3, 24000, 27000, QDate(2024, 5, 15)},
        // No distance interval: taken as done at 0, long ago; due today.
        {0, 6, 0, 0, MaintenanceToday},
        // No months: the interval is 0; due at the last whole 3,000, today.
        {3000, 0, 24000, 24000, MaintenanceToday},
        // Not yet reached once: 48 months (48,000) come before 60,000 miles;
        // from 0 estimated 760 days ago (2022-02-14), due 1,460 days later.
        {60000, 48, 0, 48000, QDate(2026, 2, 13)},
    };
    for (const auto& c : cases) {
        // The odometer and the yearly distance are passed directly: 25,000 and 12,000, matching
        // the cases' comments.
        const InitialDue due = InitialScheduleDue(c.distance, c.months, 25000, 12000);
        EXPECT_EQ(due.lastDistance, c.lastDistance) << c.distance << "/" << c.months;
        EXPECT_EQ(due.nextDistance, c.nextDistance) << c.distance << "/" << c.months;
        EXPECT_EQ(due.nextDate, c.nextDate) << c.distance << "/" << c.months;
    }
}

TEST_F(InitialSchedule, ShippedItemsInUseWithATodoUserItemsOutOfUse) {
    const int oil = addTemplate(QStringLiteral("Oil change"), 3000, 3, 5000, 3);
    const int wash = addTemplate(QStringLiteral("Wash underbody"), 2000, 2, 3000, 2, true);

    // A true value means the schedule was written. A second build for the same vehicle returns
    // false, as shown in the reopening test.
    const Result<bool> built = BuildInitialSchedule(db(), vehicle());
    ASSERT_TRUE(built.ok());
    EXPECT_TRUE(built.value());

    const QVariantMap oilRow = scheduleRow(oil);
    EXPECT_EQ(oilRow.value(QStringLiteral("FreqMiles")).toInt(), 3000);
    EXPECT_EQ(oilRow.value(QStringLiteral("FreqMons")).toInt(), 3);
    // 27000 is 24,000, the last whole 3,000 below 25,000, plus the 3,000 interval. This matches
    // the first case of the due-values test.
    EXPECT_EQ(oilRow.value(QStringLiteral("NextMDueMiles")).toInt(), 27000);
    EXPECT_EQ(oilRow.value(QStringLiteral("NextMDueDate")).toString(),
              QStringLiteral("2024-05-15"));
    EXPECT_EQ(oilRow.value(QStringLiteral("Activated")).toInt(), 1);
    EXPECT_EQ(oilRow.value(QStringLiteral("NMDIsUserEntered")).toInt(), 0);
    EXPECT_EQ(oilRow.value(QStringLiteral("FreqIsUserEntered")).toInt(), 0);
    // The other unit's columns and the history stay empty.
    for (const char* empty :
         {"FreqKms", "NextMDueKms", "NextKMDueDate", "LastMPerfMiles", "LastMPerfDate"})
        EXPECT_TRUE(oilRow.value(QLatin1String(empty)).isNull()) << empty;
    const QVariantMap oilTodo = todo(oilRow.value(QStringLiteral("TodoID")).toInt());
    EXPECT_EQ(oilTodo.value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Family Car: Oil change"));
    EXPECT_EQ(oilTodo.value(QStringLiteral("Due")).toString(),
              QStringLiteral("2024-05-15 00:00:00"));

    const QVariantMap washRow = scheduleRow(wash);
    EXPECT_EQ(washRow.value(QStringLiteral("Activated")).toInt(), 0);
    EXPECT_EQ(washRow.value(QStringLiteral("TodoID")).toInt(), 0);
    EXPECT_EQ(countRows(QStringLiteral("TODO01")), 1);

    // The user's item is not listed.
    const auto lines = ReadScheduleLines(db(), vehicleKey, {2, true}, miles);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(descriptions(lines.value()), QStringList{QStringLiteral("Oil change")});
}

TEST_F(InitialSchedule, KilometresFillTheKilometreColumnsOnly) {
    useKilometres();
    const int oil = addTemplate(QStringLiteral("Oil change"), 3000, 3, 5000, 4);
    ASSERT_TRUE(BuildInitialSchedule(db(), vehicle()).ok());
    const QVariantMap row = scheduleRow(oil);
    EXPECT_EQ(row.value(QStringLiteral("FreqKms")).toInt(), 5000);
    EXPECT_EQ(row.value(QStringLiteral("FreqKMons")).toInt(), 4);
    // The expected kilometre values are computed with the same function, using the kilometre
    // frequency 5000 and 4 months.
    const InitialDue due = InitialScheduleDue(5000, 4, 25000, 12000);
    EXPECT_EQ(due.nextDistance, 25000 + 4000); // 4 months of 1,000 before 5,000
    EXPECT_EQ(row.value(QStringLiteral("NextMDueKms")).toInt(), due.nextDistance);
    EXPECT_EQ(row.value(QStringLiteral("NextKMDueDate")).toString(), isoDate(due.nextDate));
    for (const char* empty : {"FreqMiles", "FreqMons", "NextMDueMiles", "NextMDueDate"})
        EXPECT_TRUE(row.value(QLatin1String(empty)).isNull()) << empty;
}

TEST_F(InitialSchedule, ReopeningAppendsNothingEvenForNewTemplates) {
    addTemplate(QStringLiteral("Oil change"), 3000, 3);
    ASSERT_TRUE(BuildInitialSchedule(db(), vehicle()).value());
    addTemplate(QStringLiteral("Rotate tires"), 7500, 6);
    const Result<bool> again = BuildInitialSchedule(db(), vehicle());
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value());
    EXPECT_EQ(countRows(QStringLiteral("vehmsch")), 1);
    EXPECT_EQ(countRows(QStringLiteral("TODO01")), 1);
}

// The trigger lets the first insert through and aborts the second one.
TEST_F(InitialSchedule, AFailureLeavesNoRowBehind) {
    addTemplate(QStringLiteral("Oil change"), 3000, 3);
    addTemplate(QStringLiteral("Rotate tires"), 7500, 6);
    // The second row cannot be written.
    runSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON vehmsch"
                          " WHEN (SELECT COUNT(*) FROM vehmsch) >= 1"
                          " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const Result<bool> built = BuildInitialSchedule(db(), vehicle());
    ASSERT_FALSE(built.ok());
    EXPECT_TRUE(built.failure().text.startsWith(
        QStringLiteral("Attempt to build maintenance schedule failed.")));
    EXPECT_TRUE(built.failure().detail.contains(QStringLiteral("disk trouble")));
    EXPECT_EQ(countRows(QStringLiteral("vehmsch")), 0);
    EXPECT_EQ(countRows(QStringLiteral("TODO01")), 0);
}

TEST_F(ScheduleList, ItemsInUseInTheOrderAsked) {
    addItem(QStringLiteral("b Rotate tires"), 7500, 6,
            {{QStringLiteral("NextMDueDate"), QDate(2024, 9, 1)},
             {QStringLiteral("LastMPerfDate"), QDate(2023, 9, 1)}});
    addItem(QStringLiteral("A oil change"), 3000, 3,
            {{QStringLiteral("NextMDueDate"), QDate(2024, 5, 1)}});
    addItem(QStringLiteral("c Brake fluid"), 30000, 24,
            {{QStringLiteral("NextMDueDate"), QDate(2025, 1, 1)},
             {QStringLiteral("LastMPerfDate"), QDate(2022, 1, 1)}});
    addItem(QStringLiteral("Out of use"), 1000, 1, {{QStringLiteral("Activated"), false}});

    // The orders follow from the rows. Column 1 puts the missing last date first, then 2022 and
    // 2023. Column 2 runs by due date: May 2024, Sep 2024, Jan 2025. Column 3 descending runs by
    // frequency: 30000, 7500, 3000. The inactive item never appears.
    const struct {
        int column;
        bool ascending;
        QStringList order;
    } cases[] = {
        {0, true, {"A oil change", "b Rotate tires", "c Brake fluid"}},
        {0, false, {"c Brake fluid", "b Rotate tires", "A oil change"}},
        {1, true, {"A oil change", "c Brake fluid", "b Rotate tires"}},
        {2, true, {"A oil change", "b Rotate tires", "c Brake fluid"}},
        {2, false, {"c Brake fluid", "b Rotate tires", "A oil change"}},
        {3, false, {"c Brake fluid", "b Rotate tires", "A oil change"}},
    };
    for (const auto& c : cases) {
        const auto lines = ReadScheduleLines(db(), vehicleKey, {c.column, c.ascending}, miles);
        ASSERT_TRUE(lines.ok()) << lines.failure().detail.toStdString();
        EXPECT_EQ(descriptions(lines.value()), c.order) << c.column << c.ascending;
    }
    // Descending by column 0 gives c, b, A, so index 1 is "b Rotate tires".
    const ScheduleLine rotate =
        ReadScheduleLines(db(), vehicleKey, {0, false}, miles).value().at(1);
    EXPECT_EQ(rotate.lastPerformed, QDate(2023, 9, 1));
    EXPECT_EQ(rotate.dueDate, QDate(2024, 9, 1));
    EXPECT_EQ(rotate.frequencyDistance, 7500);
    EXPECT_EQ(rotate.frequencyMonths, 6);
}

TEST_F(ScheduleList, KilometresReadTheirOwnColumns) {
    useKilometres();
    addItem(QStringLiteral("Oil change"), 3000, 3,
            {{QStringLiteral("FreqKms"), 5000},
             {QStringLiteral("FreqKMons"), 4},
             {QStringLiteral("NextMDueDate"), QDate(2024, 5, 1)},
             {QStringLiteral("NextKMDueDate"), QDate(2024, 6, 1)}});
    // Both the miles and the kilometre due dates are set, but only the kilometre ones (June, 5000,
    // 4) come back.
    const auto lines = ReadScheduleLines(db(), vehicleKey, {3, true}, miles);
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines.value().size(), 1);
    EXPECT_EQ(lines.value().at(0).dueDate, QDate(2024, 6, 1));
    EXPECT_EQ(lines.value().at(0).frequencyDistance, 5000);
    EXPECT_EQ(lines.value().at(0).frequencyMonths, 4);
}

// The flags are kept between calls, so each flip changes what the next ascending() returns.
TEST_F(ScheduleList, SortFlagsLiveForTheRunAndFlipPerColumn) {
    // The schedule starts ascending by due date, the log descending by date.
    EXPECT_TRUE(ScheduleSortFlags().ascending(ScheduleStartColumn));
    EXPECT_FALSE(ScheduleSortFlags().ascending(0));
    EXPECT_FALSE(LogSortFlags().ascending(LogStartColumn));
    // A first click on a column with flag 1 sorts it ascending, the next descending.
    ScheduleSortFlags().flip(0);
    EXPECT_TRUE(ScheduleSortFlags().ascending(0));
    ScheduleSortFlags().flip(0);
    EXPECT_FALSE(ScheduleSortFlags().ascending(0));
    // The warranty-expired column sorts by log column 4; any other column, such as 7, maps to
    // itself.
    EXPECT_EQ(LogSortColumnOf(WarrantyExpiredColumn), 4);
    EXPECT_EQ(LogSortColumnOf(7), 7);
}

TEST_F(ScheduleList, EverySortOfEveryQueryRunsInBothUnits) {
    addItem(QStringLiteral("Oil change"), 3000, 3);
    addLogRow(QStringLiteral("Oil change"), QDate(2024, 1, 1), 24000);
    // Only the miles flag changes between the two passes. The strings "1" and "2" just select true
    // and false.
    for (const QString& unit : {QStringLiteral("1"), QStringLiteral("2")}) {
        miles = unit == QLatin1String("1");
        for (int column = 0; column < ScheduleColumnCount; ++column) {
            for (bool ascending : {true, false}) {
                EXPECT_EQ(
                    ReadScheduleLines(db(), vehicleKey, {column, ascending}, miles).value().size(),
                    1);
                const auto report =
                    OpenScheduleReportQuery(db(), vehicleKey, {column, ascending}, miles);
                ASSERT_TRUE(report.ok()) << report.failure().detail.toStdString();
                EXPECT_EQ(report.value()->recordCount(), 1);
            }
        }
        for (int column = 0; column < LogColumnCount; ++column) {
            for (LogFilter filter : {LogFilter::All, LogFilter::Maintenance, LogFilter::Repair}) {
                const auto lines = ReadLogLines(db(), vehicleKey, filter, {column, false}, 25000);
                ASSERT_TRUE(lines.ok()) << lines.failure().detail.toStdString();
                const auto report = OpenLogReportQuery(db(), vehicleKey, filter, {column, false});
                ASSERT_TRUE(report.ok()) << report.failure().detail.toStdString();
                // The report query and the list must agree on the row count under every filter and
                // sort.
                EXPECT_EQ(report.value()->recordCount(), lines.value().lines.size());
            }
        }
    }
}

TEST_F(LogList, RowsTotalsAndFilters) {
    const QVariantMap paid{{QStringLiteral("RCost"), 39.99}};
    addLogRow(QStringLiteral("Oil change"), QDate(2024, 1, 10), 24000, paid);
    addLogRow(QStringLiteral("New muffler"), QDate(2023, 11, 2), 22000,
              {{QStringLiteral("RCost"), 210.10}, {QStringLiteral("MRType"), 0}});
    addLogRow(QStringLiteral("Oil change"), QDate(2023, 7, 1), 20000, paid);
    // This row belongs to another vehicle, so its 1000.0 is left out of both the list and the
    // total.
    insertRow(QStringLiteral("vehmhist"), {{QStringLiteral("VRecKey"), vehicleKey + 1},
                                           {QStringLiteral("RDesc"), QStringLiteral("Other car")},
                                           {QStringLiteral("RCost"), 1000.0}});

    const auto all = ReadLogLines(db(), vehicleKey, LogFilter::All, {1, false}, 25000);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(descriptions(all.value()), (QStringList{"Oil change", "New muffler", "Oil change"}));
    // 3999 + 21010 + 3999 = 29008 cents. Only the current vehicle's rows are summed.
    EXPECT_EQ(all.value().total, Money::fromCents(3999 + 21010 + 3999));
    EXPECT_EQ(
        descriptions(ReadLogLines(db(), vehicleKey, LogFilter::Repair, {1, false}, 25000).value()),
        QStringList{QStringLiteral("New muffler")});
    // Only the muffler row sets MRType 0, and only it passes the repair filter. The other two rows
    // pass the maintenance filter.
    EXPECT_EQ(ReadLogLines(db(), vehicleKey, LogFilter::Maintenance, {1, false}, 25000)
                  .value()
                  .lines.size(),
              2);
    // A vehicle with no rows gives an empty list and a zero total, not a failure.
    const auto none = ReadLogLines(db(), vehicleKey + 2, LogFilter::All, {1, false}, 25000);
    EXPECT_TRUE(none.value().lines.isEmpty());
    EXPECT_TRUE(none.value().total.isZero());
}

// Dates are checked against today, 2024-03-15. Twelve months from 2023-03-14 end on 2024-03-14, so
// that warranty has expired; from 2023-03-15 they end today, so it has not. Distance works the
// same way: 24,000 + 500 falls short of 25,000, while + 1,000 reaches it exactly.
TEST_F(LogList, WarrantyExpiredByMonthsDistanceOrMissingPart) {
    const struct {
        int months, distance;
        QDate done;
        int mileDone;
        bool expired;
    } cases[] = {
        {0, 12000, QDate(2024, 3, 1), 24000, true},   // no months
        {12, 0, QDate(2024, 3, 1), 24000, true},      // no distance
        {12, 12000, QDate(2024, 3, 1), 24000, false}, // both running
        {12, 12000, QDate(2023, 3, 14), 24000, true}, // the months ran out yesterday
        {12, 12000, QDate(2023, 3, 15), 24000, false},
        {12, 500, QDate(2024, 3, 1), 24000, true},   // 24,500 is behind 25,000
        {12, 1000, QDate(2024, 3, 1), 24000, false}, // 25,000 reached, not passed
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            WarrantyExpired(c.months, c.distance, c.done, c.mileDone, 25000, MaintenanceToday),
            c.expired)
            << c.months << " " << c.distance << " " << isoDate(c.done).toStdString();

    addLogRow(QStringLiteral("Battery"), QDate(2024, 3, 1), 24000,
              {{QStringLiteral("WarrMon"), 12}, {QStringLiteral("WarrMile"), 12000}});
    const auto log = ReadLogLines(db(), vehicleKey, LogFilter::All, {1, false}, 25000);
    EXPECT_FALSE(log.value().lines.at(0).warrantyExpired);
    // 24,000 + 12,000 = 36,000, so an odometer of 36,001 passes the distance limit while the
    // months are still running.
    EXPECT_TRUE(ReadLogLines(db(), vehicleKey, LogFilter::All, {1, false}, 36001)
                    .value()
                    .lines.at(0)
                    .warrantyExpired);
}

TEST_F(LogList, WarrantyExpiredColumnSortsByTheWarrantyDistance) {
    addLogRow(QStringLiteral("Short"), QDate(2024, 1, 1), 24000,
              {{QStringLiteral("WarrMile"), 100}});
    addLogRow(QStringLiteral("Long"), QDate(2024, 2, 1), 24000,
              {{QStringLiteral("WarrMile"), 900}});
    addLogRow(QStringLiteral("Middle"), QDate(2024, 3, 1), 24000,
              {{QStringLiteral("WarrMile"), 500}});
    // Sorting ascending by the warranty distance gives 100, 500, 900 and ignores the done dates.
    const auto log = ReadLogLines(db(), vehicleKey, LogFilter::All,
                                  {LogSortColumnOf(WarrantyExpiredColumn), true}, 25000);
    EXPECT_EQ(descriptions(log.value()), (QStringList{"Short", "Middle", "Long"}));
}

TEST_F(ScheduleChanges, DeactivatingDeletesTheRemindersAndKeepsTheRow) {
    const int eventId = addEvent(QStringLiteral("Reminder"), QDate(2024, 6, 1), true);
    // An event added with true carries an alarm, and the alarm must also be removed by the
    // deactivation.
    const int alarmId = event(eventId).value(QStringLiteral("AlarmID")).toInt();
    ASSERT_GT(alarmId, 0);
    const int todoId = insertRow(QStringLiteral("TODO01"),
                                 {{QStringLiteral("Description"), QStringLiteral("Due")}});
    const int keep = insertRow(QStringLiteral("TODO01"),
                               {{QStringLiteral("Description"), QStringLiteral("Other")}});
    const int mid = addItem(QStringLiteral("Oil change"), 3000, 3,
                            {{QStringLiteral("TodoID"), todoId},
                             {QStringLiteral("EventID"), eventId},
                             {QStringLiteral("AlarmID"), alarmId},
                             {QStringLiteral("NextMDueDate"), QDate(2024, 6, 1)},
                             {QStringLiteral("LastMPerfDate"), QDate(2024, 3, 1)}});

    ASSERT_TRUE(DeactivateScheduleItem(db(), vehicleKey, mid, miles).ok());

    const QVariantMap row = scheduleRow(mid);
    EXPECT_EQ(row.value(QStringLiteral("Activated")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("TodoID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("EventID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("AlarmID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), QStringLiteral("2024-06-01"));
    EXPECT_EQ(row.value(QStringLiteral("FreqMiles")).toInt(), 3000);
    EXPECT_TRUE(todo(todoId).isEmpty());
    EXPECT_FALSE(todo(keep).isEmpty());
    EXPECT_TRUE(event(eventId).isEmpty());
    EXPECT_EQ(countRows(QStringLiteral("ALARM")), 0);
    EXPECT_TRUE(ReadScheduleLines(db(), vehicleKey, {2, true}, miles).value().isEmpty());
}

TEST_F(ScheduleChanges, AReminderThatCannotBeDeletedKeepsTheItemInUse) {
    const int todoId = insertRow(QStringLiteral("TODO01"),
                                 {{QStringLiteral("Description"), QStringLiteral("Due")}});
    const int mid =
        addItem(QStringLiteral("Oil change"), 3000, 3, {{QStringLiteral("TodoID"), todoId}});
    runSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TODO01"
                          " BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const Result<> done = DeactivateScheduleItem(db(), vehicleKey, mid, miles);
    ASSERT_FALSE(done.ok());
    // Because the reminder delete failed, the row is neither deactivated nor unlinked.
    EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("Activated")).toInt(), 1);
    EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("TodoID")).toInt(), todoId);
    EXPECT_FALSE(todo(todoId).isEmpty());
}

TEST_F(ScheduleChanges, DeletingALogRowDeletesItsWarrantyEvent) {
    const int eventId = addEvent(QStringLiteral("Service: Battery"), QDate(2025, 3, 1));
    const int battery = addLogRow(QStringLiteral("Battery"), QDate(2024, 3, 1), 24000,
                                  {{QStringLiteral("EventID"), eventId}});
    const int oil = addLogRow(QStringLiteral("Oil change"), QDate(2024, 3, 1), 24000);
    const int mid = addItem(QStringLiteral("Battery"), 12000, 12,
                            {{QStringLiteral("NextMDueDate"), QDate(2025, 1, 1)}});

    // Only the battery row and its warranty event go. The oil row and the schedule's due date stay
    // as they were.
    ASSERT_TRUE(DeleteLogEntry(db(), battery).ok());
    EXPECT_TRUE(logRow(battery).isEmpty());
    EXPECT_FALSE(logRow(oil).isEmpty());
    EXPECT_TRUE(event(eventId).isEmpty());
    // The item's schedule is not changed.
    EXPECT_EQ(scheduleRow(mid).value(QStringLiteral("NextMDueDate")).toString(),
              QStringLiteral("2025-01-01"));
}

TEST_F(ScheduleChanges, AFailedLogDeleteKeepsTheRowsReminders) {
    const int eventId = addEvent(QStringLiteral("Service: Battery"), QDate(2025, 3, 1));
    const int battery = addLogRow(QStringLiteral("Battery"), QDate(2024, 3, 1), 24000,
                                  {{QStringLiteral("EventID"), eventId}});
    // The log row cannot be deleted; the assertions below show its event is kept too.
    runSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON vehmhist"
                          " BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const Result<> deleted = DeleteLogEntry(db(), battery);
    ASSERT_FALSE(deleted.ok());
    EXPECT_TRUE(deleted.failure().text.startsWith(
        QStringLiteral("Attempt to delete record failed.  Likely cause of problem:  Files"
                       " corruption in ")));
    EXPECT_FALSE(logRow(battery).isEmpty());
    EXPECT_FALSE(event(eventId).isEmpty());
}

TEST_F(ScheduleChanges, ActivePageIsRememberedWithinRange) {
    // The stored value is removed first, so a value left from an earlier run cannot change the
    // default.
    FormSettings(QStringLiteral("DlgMaintenance")).remove(QStringLiteral("ActivePageIndex"));
    EXPECT_EQ(LoadActivePage(2), 0);
    SaveActivePage(1);
    EXPECT_EQ(LoadActivePage(2), 1);
    SaveActivePage(5);
    // With 2 as the argument, a saved 1 comes back, but a saved 5 reads as 0.
    EXPECT_EQ(LoadActivePage(2), 0);
    FormSettings(QStringLiteral("DlgMaintenance"))
        .writeString(QStringLiteral("ActivePageIndex"), QStringLiteral("log"));
    // A value that is not a number also reads as 0.
    EXPECT_EQ(LoadActivePage(2), 0);
}
