/*
 * Tests the calendar store's event and alarm writes against a fresh temporary data folder,
 * covering AddEvent, UpdateEvent, GetEvent, DeleteEvent, FindAlarm, NextAlarmId and
 * SaveEventWithAlarm. Each test builds a FixedClock before writing, because whether an alarm is
 * written, and which occurrence it rings on, depend on the current moment. The helpers build timed
 * or all-day events with an alarm set and read back the Alarmid counter. They unwrap Results so
 * that a failed read flags the test yet still hands back a default value, and the test runs on to
 * its remaining checks.
 */
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/calendar_store.h"
#include "shell/data/event_recurrence.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <optional>

using namespace mobrivex;

namespace {

// The single Information notice expected whenever the store writes no alarm: for a past event, a
// past series end and an event with no start alike.
const QString PassedText =
    QStringLiteral("No alarm will be set. The event or appointment has passed.");

// Hour and minute default to 0, so at(2026, 5, 4) is midnight, which the all-day cases use as
// their start.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Start and end are the same moment and AlarmSet is always true, so a test that wants no alarm
// clears AlarmSet on the result itself.
CalEvent oneOff(const QDateTime& start, bool allDay, int quantity, int unit) {
    CalEvent e;
    e.Description = QStringLiteral("Warranty ends");
    e.WhenAllDaySet = allDay;
    e.WhenStart = start;
    e.WhenEnd = start;
    e.AlarmSet = true;
    e.AlarmQuantity = quantity;
    e.AlarmUnit = unit;
    return e;
}

// Begins as a timed one-off, then copies the recurrence's type and three data fields;
// DurationUntilSet follows the validity of until, so passing QDateTime() gives a series with no
// end.
CalEvent recurring(const QDateTime& start, const Recurrence& r, const QDateTime& until,
                   int quantity, int unit) {
    CalEvent e = oneOff(start, false, quantity, unit);
    e.RecurringType = r.type;
    e.RecurringData1 = r.data1;
    e.RecurringData2 = r.data2;
    e.RecurringData3 = r.data3;
    e.DurationStart = start;
    e.DurationUntilSet = until.isValid();
    e.DurationUntil = until;
    return e;
}

// Reads the counter row, which holds the last alarm id handed out: 1 after a first alarm, and 0
// when no id was taken or the one taken was given back.
int alarmCounter(Database& db) {
    Query q(db, QStringLiteral("SELECT AlarmID FROM Alarmid"));
    q.open();
    return q.field(QStringLiteral("AlarmID")).asInt();
}

// A failed or empty read fails the test but still returns a default CalEvent, so the caller's
// later checks still run.
CalEvent storedEvent(Database& db, int infoId) {
    const Result<std::optional<CalEvent>> read = GetEvent(db, infoId);
    EXPECT_TRUE(read.ok() && read.value());
    return read.ok() ? read.value().value_or(CalEvent()) : CalEvent();
}

// The event as the write left it; a failed write fails the test.
SavedEvent saved(const Result<SavedEvent>& write) {
    EXPECT_TRUE(write.ok());
    return write.ok() ? write.value() : SavedEvent();
}

// Same pattern as storedEvent: a missing alarm fails the test and yields a default AlarmRecord.
AlarmRecord foundAlarm(Database& db, int alarmId) {
    const Result<std::optional<AlarmRecord>> found = FindAlarm(db, alarmId);
    EXPECT_TRUE(found.ok() && found.value());
    return found.ok() ? found.value().value_or(AlarmRecord()) : AlarmRecord();
}

bool alarmExists(Database& db, int alarmId) {
    return AlarmExists(db, alarmId).value();
}

} // namespace

// With now at 12:00 on 4 May and the event at 10:00 on 5 May, a 30-minute alarm gives 09:30 on 5
// May; dates are stored with a midnight time part and times in their own columns, and the two
// message parts are joined by one space.
TEST(EventStore, AlarmRowCarriesTheOrganizerFields) {
    test::TempDataFolder data;
    Database& db = data.database();
    // Fixes the current moment at noon on 4 May 2026 for every store call while this object lives.
    const FixedClock clock(at(2026, 5, 4, 12));
    const CalEvent event = oneOff(at(2026, 5, 5, 10), false, 30, AlarmMinutes);
    const Result<SavedEvent> write =
        AddEvent(db, 0, event, {QStringLiteral("Oil change"), QStringLiteral("at Quick Lube")});
    ASSERT_TRUE(write.ok());
    const int id = write.value().InfoID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(write.value().event.AlarmID, 1);
    EXPECT_EQ(storedEvent(db, id), write.value().event);

    const QVariantMap row = data.rowOf(QStringLiteral("ALARM"), QStringLiteral("AlarmID"), 1);
    ASSERT_FALSE(row.isEmpty());
    const QVariantMap expected{
        {QStringLiteral("AlarmID"), 1},
        {QStringLiteral("AlarmDate"), QStringLiteral("2026-05-05 00:00:00")},
        {QStringLiteral("AlarmTime"), QStringLiteral("09:30:00")},
        {QStringLiteral("EventDate"), QStringLiteral("2026-05-05 00:00:00")},
        {QStringLiteral("EventTime"), QStringLiteral("10:00:00")},
        {QStringLiteral("EventType"), 3},
        {QStringLiteral("MessageText"), QStringLiteral("Oil change at Quick Lube")},
        {QStringLiteral("DdeString"),
         QStringLiteral("quvendar|QUVENDAR_DdeSC|QUVENDAR_DdeSI|11;%1").arg(id)},
        {QStringLiteral("Status"), QStringLiteral("N")},
        {QStringLiteral("RecurType"), 0},
        {QStringLiteral("RecurData1"), 0},
        {QStringLiteral("RecurData2"), 0},
        {QStringLiteral("RecurData3"), 0},
        {QStringLiteral("DurationB"), QVariant()},
        {QStringLiteral("DurationE"), QVariant()},
    };
    // Comparing through toString makes an int equal to its text and a null QVariant equal to an
    // empty string, which is why DurationB's nullness is checked separately after the loop.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_TRUE(row.value(QStringLiteral("DurationB")).isNull());
    EXPECT_EQ(alarmCounter(db), 1);
    EXPECT_TRUE(write.notices().isEmpty());

    const AlarmRecord found = foundAlarm(db, 1);
    EXPECT_EQ(found.AlarmTime, QTime(9, 30));
    EXPECT_EQ(found.EventDate, QDate(2026, 5, 5));
    // An id with no row reads as an empty optional, not as a failure.
    EXPECT_EQ(FindAlarm(db, 2).value(), std::nullopt);
}

// Each alarm is the start minus quantity units: 13:00 minus 2 hours is 11:00, already before noon
// yet still written because the event itself lies ahead; 31 July minus one month lands on 30 June,
// June having no 31st.
TEST(EventStore, AlarmMomentsOfOneOffEvents) {
    struct Case {
        const char* what;
        CalEvent event;
        QDateTime alarm; // null: the event has passed
    } cases[] = {
        {"an alarm already past is still written", oneOff(at(2026, 5, 4, 13), false, 2, AlarmHours),
         at(2026, 5, 4, 11)},
        {"all day today, a day before", oneOff(at(2026, 5, 4), true, 1, AlarmDays), at(2026, 5, 3)},
        {"a week before", oneOff(at(2026, 6, 1, 8, 15), false, 1, AlarmWeeks),
         at(2026, 5, 25, 8, 15)},
        {"a month before, clamped", oneOff(at(2026, 7, 31, 7), false, 1, AlarmMonths),
         at(2026, 6, 30, 7)},
        {"all day yesterday", oneOff(at(2026, 5, 3), true, 1, AlarmDays), {}},
        {"timed, starting now", oneOff(at(2026, 5, 4, 12), false, 5, AlarmMinutes), {}},
        {"no start", oneOff(QDateTime(), false, 5, AlarmMinutes), {}},
    };
    // A new folder per case restarts ids and rows, so the cases cannot see each other's alarms.
    for (const Case& c : cases) {
        test::TempDataFolder data;
        Database& db = data.database();
        const FixedClock clock(at(2026, 5, 4, 12));
        const Result<SavedEvent> write = AddEvent(db, 0, c.event, {});
        ASSERT_TRUE(write.ok()) << c.what;
        const CalEvent stored = storedEvent(db, write.value().InfoID);
        if (c.alarm.isValid()) {
            const AlarmRecord alarm = foundAlarm(db, stored.AlarmID);
            EXPECT_EQ(QDateTime(alarm.AlarmDate, alarm.AlarmTime), c.alarm) << c.what;
            EXPECT_EQ(alarm.EventDate, c.event.WhenStart.date()) << c.what;
            EXPECT_TRUE(write.notices().isEmpty()) << c.what;
        } else {
            EXPECT_EQ(data.countRows(QStringLiteral("ALARM")), 0) << c.what;
            EXPECT_FALSE(stored.AlarmSet) << c.what;
            EXPECT_EQ(stored.AlarmID, 0) << c.what;
            EXPECT_EQ(test::shownTexts(write), QStringList{PassedText}) << c.what;
            EXPECT_EQ(write.notices().first().kind, Notice::Kind::Information) << c.what;
        }
    }
}

// The occurrences the cases expect (28 February, 30 April, 31 May) show day 31 held to each
// month's last day. At 10:00 on 30 April, that day's 09:00 occurrence is gone, so 31 May rings a
// day early on 30 May; at 08:00 it still counts.
TEST(EventStore, RecurringEventsRingOnTheirNextOccurrence) {
    const Recurrence monthly31{3, 1, 31, 0};
    struct Case {
        const char* what;
        QDateTime now;
        CalEvent event;
        QDate occurrence; // null: no alarm
        QDateTime alarm;
    } cases[] = {
        {"an occurrence earlier today moves on", at(2026, 4, 30, 10),
         recurring(at(2026, 1, 31, 9), monthly31, at(3000, 12, 31), 1, AlarmDays),
         QDate(2026, 5, 31), at(2026, 5, 30, 9)},
        {"an occurrence later today stays", at(2026, 4, 30, 8),
         recurring(at(2026, 1, 31, 9), monthly31, at(3000, 12, 31), 1, AlarmDays),
         QDate(2026, 4, 30), at(2026, 4, 29, 9)},
        {"the 31st in February", at(2026, 2, 2, 8),
         recurring(at(2026, 1, 31, 9), monthly31, QDateTime(), 30, AlarmMinutes),
         QDate(2026, 2, 28), at(2026, 2, 28, 8, 30)},
        {"the end was yesterday", at(2026, 5, 4, 12),
         recurring(at(2026, 1, 31, 9), monthly31, at(2026, 5, 3), 1, AlarmDays), QDate(),
         QDateTime()},
        {"the next one is after the end", at(2026, 4, 30, 10),
         recurring(at(2026, 1, 31, 9), monthly31, at(2026, 5, 20), 1, AlarmDays), QDate(),
         QDateTime()},
        {"an interval of 0", at(2026, 5, 4, 12),
         recurring(at(2026, 1, 31, 9), {1, 0, 0, 0}, at(3000, 12, 31), 1, AlarmDays), QDate(),
         QDateTime()},
    };
    // Each case gets its own folder and clock, so the same event can be checked against different
    // moments.
    for (const Case& c : cases) {
        test::TempDataFolder data;
        Database& db = data.database();
        const FixedClock clock(c.now);
        const Result<SavedEvent> write = AddEvent(db, 0, c.event, {QStringLiteral("Registration")});
        ASSERT_TRUE(write.ok()) << c.what;
        const CalEvent stored = storedEvent(db, write.value().InfoID);
        // A series whose next occurrence falls after its end, whose end has passed, or whose
        // interval is 0 is treated like a past one-off.
        if (!c.occurrence.isValid()) {
            EXPECT_EQ(data.countRows(QStringLiteral("ALARM")), 0) << c.what;
            EXPECT_FALSE(stored.AlarmSet) << c.what;
            EXPECT_EQ(test::shownTexts(write), QStringList{PassedText}) << c.what;
            continue;
        }
        const AlarmRecord alarm = foundAlarm(db, stored.AlarmID);
        EXPECT_EQ(alarm.EventDate, c.occurrence) << c.what;
        EXPECT_EQ(alarm.EventTime, QTime(9, 0)) << c.what;
        EXPECT_EQ(QDateTime(alarm.AlarmDate, alarm.AlarmTime), c.alarm) << c.what;
        EXPECT_EQ(alarm.RecurType, 3) << c.what;
        EXPECT_EQ(alarm.RecurData2, 31) << c.what;
        // The alarm row copies the series start and until unchanged, together with the recurrence
        // fields checked above.
        EXPECT_EQ(alarm.DurationB, c.event.DurationStart) << c.what;
        EXPECT_EQ(alarm.DurationE, c.event.DurationUntil) << c.what;
        EXPECT_TRUE(write.notices().isEmpty()) << c.what;
    }
}

// Alarm ids come from the counter, not from the rows present: after row 2 is deleted by hand,
// rewriting the event takes 3, leaving rows 1 and 3 and a counter of 3.
TEST(EventStore, AlarmIdsAreConsecutiveAndNeverReused) {
    test::TempDataFolder data;
    Database& db = data.database();
    const FixedClock clock(at(2026, 5, 4, 12));
    const SavedEvent first =
        saved(AddEvent(db, 0, oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays), {}));
    SavedEvent second = saved(AddEvent(db, 0, oneOff(at(2026, 7, 1, 9), false, 1, AlarmDays), {}));
    EXPECT_EQ(first.event.AlarmID, 1);
    EXPECT_EQ(second.event.AlarmID, 2);

    // The organizer removes the second alarm; saving the event again gives a new id.
    data.runSql(QStringLiteral("DELETE FROM ALARM WHERE AlarmID = 2"));
    // Start and end move together, keeping the one-off's single moment.
    second.event.WhenStart = second.event.WhenEnd = at(2026, 7, 2, 9);
    const Result<std::optional<SavedEvent>> update = UpdateEvent(db, second.InfoID, second.event);
    ASSERT_TRUE(update.ok() && update.value());
    EXPECT_EQ(update.value()->event.AlarmID, 3);
    EXPECT_EQ(storedEvent(db, second.InfoID).AlarmID, 3);
    EXPECT_TRUE(alarmExists(db, 1));
    EXPECT_FALSE(alarmExists(db, 2));
    EXPECT_TRUE(alarmExists(db, 3));
    EXPECT_EQ(data.countRows(QStringLiteral("ALARM")), 2);
    EXPECT_EQ(alarmCounter(db), 3);
}

// Giving AddEvent an existing InfoID updates that event in place: one CalInfo row, one alarm still
// numbered 1, and no new id taken.
TEST(EventStore, RenewingAnEventKeepsOneEventAndOneAlarm) {
    test::TempDataFolder data;
    Database& db = data.database();
    const FixedClock clock(at(2026, 5, 4, 12));
    const Result<SavedEvent> added = AddEvent(db, 0, oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays),
                                              {QStringLiteral("Warranty ends")});
    const int firstId = saved(added).InfoID;

    // A renewal as the warranty writers make it: the ids they hold, the alarm id as 0.
    const Result<SavedEvent> renewed =
        AddEvent(db, firstId, oneOff(at(2026, 9, 1, 9), false, 2, AlarmDays),
                 {QStringLiteral("Warranty ends later")});
    EXPECT_EQ(saved(renewed).InfoID, firstId);
    EXPECT_EQ(saved(renewed).event.AlarmID, 1);
    EXPECT_EQ(data.countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_EQ(data.countRows(QStringLiteral("ALARM")), 1);
    const AlarmRecord alarm = foundAlarm(db, 1);
    // The renewed alarm is 1 September 09:00 minus two days, so 30 August.
    EXPECT_EQ(alarm.AlarmDate, QDate(2026, 8, 30));
    EXPECT_EQ(alarm.MessageText, QStringLiteral("Warranty ends later"));
    EXPECT_EQ(alarmCounter(db), 1);

    // Renewed without an alarm: the alarm record goes.
    CalEvent quiet = oneOff(at(2026, 10, 1, 9), false, 0, AlarmDays);
    // With AlarmSet false, the update deletes the existing alarm row and clears the stored
    // AlarmID.
    quiet.AlarmSet = false;
    const Result<SavedEvent> quieted = AddEvent(db, firstId, quiet, {});
    EXPECT_EQ(saved(quieted).InfoID, firstId);
    EXPECT_EQ(data.countRows(QStringLiteral("ALARM")), 0);
    EXPECT_EQ(storedEvent(db, firstId).AlarmID, 0);

    // An event deleted meanwhile is added anew, and a left-over alarm id goes.
    ASSERT_TRUE(DeleteEvent(db, firstId).value());
    // Row 99 is added by hand so there is a left-over alarm for the re-add to remove.
    data.runSql(QStringLiteral("INSERT INTO ALARM (AlarmID, Status) VALUES (99, 'N')"));
    CalEvent again = oneOff(at(2026, 11, 1, 9), false, 1, AlarmDays);
    again.AlarmID = 99;
    const Result<SavedEvent> readded = AddEvent(db, firstId, again, {});
    EXPECT_GT(saved(readded).InfoID, firstId);
    EXPECT_EQ(data.countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_FALSE(alarmExists(db, 99));
    EXPECT_EQ(saved(readded).event.AlarmID, 2);
    for (const Result<SavedEvent>* write : {&added, &renewed, &quieted, &readded})
        EXPECT_TRUE(write->notices().isEmpty());
}

// Recurring event with a line break in its description: the read gives the break back as a space,
// and after that field is restored, the read equals the event the add returned.
TEST(EventStore, ReadUpdateDelete) {
    test::TempDataFolder data;
    Database& db = data.database();
    const FixedClock clock(at(2026, 5, 4, 12));
    CalEvent event = recurring(at(2026, 6, 15, 8), {5, 6, 15, 0}, at(3000, 12, 31), 3, AlarmDays);
    event.Description = QStringLiteral("Registration\nrenewal");
    event.Where = QStringLiteral("DMV");
    event.WhenEnd = at(2026, 6, 15, 9);
    const SavedEvent added = saved(AddEvent(db, 0, event, {}));
    const int id = added.InfoID;
    event = added.event;
    CalEvent read = storedEvent(db, id);
    EXPECT_EQ(read.Description, QStringLiteral("Registration renewal"));
    read.Description = event.Description;
    EXPECT_EQ(read, event);

    // Updating an id with no event succeeds with an empty optional and adds no row.
    const Result<std::optional<SavedEvent>> missing = UpdateEvent(db, id + 1, event);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.value(), std::nullopt) << "nothing to update";
    EXPECT_EQ(GetEvent(db, id + 1).value(), std::nullopt);
    EXPECT_EQ(data.countRows(QStringLiteral("CalInfo")), 1);

    // Deleting an event removes its alarm too; a second delete reports false rather than failing.
    EXPECT_TRUE(DeleteEvent(db, id).value());
    EXPECT_EQ(data.countRows(QStringLiteral("CalInfo")), 0);
    EXPECT_EQ(data.countRows(QStringLiteral("ALARM")), 0);
    EXPECT_FALSE(DeleteEvent(db, id).value()) << "no such event";
}

// Two 200-character parts joined by a space make 401 characters, and the stored message keeps the
// first 255.
TEST(EventStore, LongMessagesAreCutToTheFieldWidth) {
    test::TempDataFolder data;
    Database& db = data.database();
    const FixedClock clock(at(2026, 5, 4, 12));
    const QString line(200, QLatin1Char('m'));
    const SavedEvent added =
        saved(AddEvent(db, 0, oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays), {line, line}));
    EXPECT_EQ(foundAlarm(db, added.event.AlarmID).MessageText,
              (line + QLatin1Char(' ') + line).left(255));
}

// With the counter row deleted, NextAlarmId recreates it and starts at 1; the next call gives 2,
// still with a single row.
TEST(EventStore, CounterRowIsMadeWhenMissing) {
    test::TempDataFolder data;
    data.runSql(QStringLiteral("DELETE FROM Alarmid"));
    EXPECT_EQ(NextAlarmId(data.database()).value(), 1);
    EXPECT_EQ(NextAlarmId(data.database()).value(), 2);
    EXPECT_EQ(data.countRows(QStringLiteral("Alarmid")), 1);
}

// With the ALARM table dropped, the event is still saved, but with AlarmID 0 and one Error notice
// whose detail carries the database's message.
TEST(EventStore, FailedAlarmLeavesTheEventWithoutOne) {
    test::TempDataFolder data;
    Database& db = data.database();
    const FixedClock clock(at(2026, 5, 4, 12));
    db.dropTable(QStringLiteral("ALARM"));
    const Result<SavedEvent> write =
        SaveEventWithAlarm(db, 0, oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays), {});
    ASSERT_TRUE(write.ok());
    EXPECT_EQ(storedEvent(db, write.value().InfoID).AlarmID, 0);
    EXPECT_EQ(alarmCounter(db), 0); // the id taken for the failed alarm is given back
    ASSERT_EQ(write.notices().size(), 1);
    EXPECT_EQ(write.notices().first().text,
              QStringLiteral("Failed to save the alarm information."));
    EXPECT_EQ(write.notices().first().kind, Notice::Kind::Error);
    EXPECT_FALSE(write.notices().first().detail.isEmpty()) << "the database's own words";
}

// With CalInfo dropped, the whole write fails with the shared database-failure text for this
// action and folder; the counter stays 0, so no alarm id was consumed, and no notices are added.
TEST(EventStore, DatabaseFailureChangesNothing) {
    test::TempDataFolder data;
    Database& db = data.database();
    const FixedClock clock(at(2026, 5, 4, 12));
    db.dropTable(QStringLiteral("CalInfo"));
    const Result<SavedEvent> write =
        AddEvent(db, 0, oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays), {});
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.failure().text,
              databaseFailureText(QStringLiteral("update calendar event"), data.path()));
    EXPECT_TRUE(write.failure().detail.contains(QStringLiteral("CalInfo")))
        << write.failure().detail.toStdString();
    EXPECT_EQ(alarmCounter(db), 0);
    EXPECT_TRUE(write.notices().isEmpty());
}
