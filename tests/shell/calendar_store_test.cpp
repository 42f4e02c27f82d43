#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/calendar_store.h"
#include "shell/data/event_recurrence.h"
#include "shell/data/program_state.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <optional>

using namespace mobrivex;

namespace {

const QString PassedText =
    QStringLiteral("No alarm will be set. The event or appointment has passed.");

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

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

int rowCount(const QString& table) {
    Query q(dataDatabase(), QStringLiteral("SELECT * FROM ") + table);
    q.open();
    return q.recordCount();
}

int alarmCounter() {
    Query q(dataDatabase(), QStringLiteral("SELECT AlarmID FROM Alarmid"));
    q.open();
    return q.field(QStringLiteral("AlarmID")).asInt();
}

void runSql(const QString& sql) {
    Query q(dataDatabase(), sql);
    q.execute();
}

// The ALARM row as stored, column by column.
std::optional<QVariantMap> storedAlarm(int alarmId) {
    Query q(dataDatabase(), QStringLiteral("SELECT * FROM ALARM WHERE AlarmID = :Id"));
    q.setInteger(QStringLiteral("Id"), alarmId);
    q.open();
    if (q.eof())
        return std::nullopt;
    QVariantMap row;
    for (const QString& name : q.fieldNames())
        row.insert(name, q.field(name).value());
    return row;
}

CalEvent storedEvent(int infoId) {
    CalEvent e;
    EXPECT_EQ(GetEvent(infoId, e), StoreResult::qrSuccess);
    return e;
}

} // namespace

TEST(EventStore, AlarmRowCarriesTheOrganizerFields) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    MessageRecorder recorder;
    CalEvent event = oneOff(at(2026, 5, 5, 10), false, 30, AlarmMinutes);
    int id = 0;
    ASSERT_EQ(AddEvent(id, event, {QStringLiteral("Oil change"), QStringLiteral("at Quick Lube")}),
              StoreResult::qrSuccess);
    ASSERT_GT(id, 0);
    EXPECT_EQ(event.AlarmID, 1);
    EXPECT_EQ(storedEvent(id), event);

    const auto row = storedAlarm(1);
    ASSERT_TRUE(row);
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
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(row->value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_TRUE(row->value(QStringLiteral("DurationB")).isNull());
    EXPECT_EQ(alarmCounter(), 1);
    EXPECT_TRUE(recorder.messages().isEmpty());

    AlarmRecord found;
    ASSERT_EQ(FindAlarm(1, found), StoreResult::qrSuccess);
    EXPECT_EQ(found.AlarmTime, QTime(9, 30));
    EXPECT_EQ(found.EventDate, QDate(2026, 5, 5));
    EXPECT_EQ(FindAlarm(2, found), StoreResult::qrEmpty);
}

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
    for (Case& c : cases) {
        test::TempDataFolder data;
        const FixedClock clock(at(2026, 5, 4, 12));
        MessageRecorder recorder;
        int id = 0;
        ASSERT_EQ(AddEvent(id, c.event, {}), StoreResult::qrSuccess) << c.what;
        const CalEvent stored = storedEvent(id);
        if (c.alarm.isValid()) {
            AlarmRecord alarm;
            ASSERT_EQ(FindAlarm(stored.AlarmID, alarm), StoreResult::qrSuccess) << c.what;
            EXPECT_EQ(QDateTime(alarm.AlarmDate, alarm.AlarmTime), c.alarm) << c.what;
            EXPECT_EQ(alarm.EventDate, c.event.WhenStart.date()) << c.what;
            EXPECT_TRUE(recorder.messages().isEmpty()) << c.what;
        } else {
            EXPECT_EQ(rowCount(QStringLiteral("ALARM")), 0) << c.what;
            EXPECT_FALSE(stored.AlarmSet) << c.what;
            EXPECT_EQ(stored.AlarmID, 0) << c.what;
            EXPECT_EQ(recorder.texts(), QStringList{PassedText}) << c.what;
            EXPECT_EQ(recorder.messages().first().kind, MsgKind::Information) << c.what;
        }
    }
}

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
    for (Case& c : cases) {
        test::TempDataFolder data;
        const FixedClock clock(c.now);
        MessageRecorder recorder;
        int id = 0;
        ASSERT_EQ(AddEvent(id, c.event, {QStringLiteral("Registration")}), StoreResult::qrSuccess)
            << c.what;
        const CalEvent stored = storedEvent(id);
        if (!c.occurrence.isValid()) {
            EXPECT_EQ(rowCount(QStringLiteral("ALARM")), 0) << c.what;
            EXPECT_FALSE(stored.AlarmSet) << c.what;
            EXPECT_EQ(recorder.texts(), QStringList{PassedText}) << c.what;
            continue;
        }
        AlarmRecord alarm;
        ASSERT_EQ(FindAlarm(stored.AlarmID, alarm), StoreResult::qrSuccess) << c.what;
        EXPECT_EQ(alarm.EventDate, c.occurrence) << c.what;
        EXPECT_EQ(alarm.EventTime, QTime(9, 0)) << c.what;
        EXPECT_EQ(QDateTime(alarm.AlarmDate, alarm.AlarmTime), c.alarm) << c.what;
        EXPECT_EQ(alarm.RecurType, 3) << c.what;
        EXPECT_EQ(alarm.RecurData2, 31) << c.what;
        EXPECT_EQ(alarm.DurationB, c.event.DurationStart) << c.what;
        EXPECT_EQ(alarm.DurationE, c.event.DurationUntil) << c.what;
        EXPECT_TRUE(recorder.messages().isEmpty()) << c.what;
    }
}

TEST(EventStore, AlarmIdsAreConsecutiveAndNeverReused) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    CalEvent first = oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays);
    CalEvent second = oneOff(at(2026, 7, 1, 9), false, 1, AlarmDays);
    int firstId = 0, secondId = 0;
    ASSERT_EQ(AddEvent(firstId, first, {}), StoreResult::qrSuccess);
    ASSERT_EQ(AddEvent(secondId, second, {}), StoreResult::qrSuccess);
    EXPECT_EQ(first.AlarmID, 1);
    EXPECT_EQ(second.AlarmID, 2);

    // The organizer removes the second alarm; saving the event again gives a new id.
    runSql(QStringLiteral("DELETE FROM ALARM WHERE AlarmID = 2"));
    second.WhenStart = second.WhenEnd = at(2026, 7, 2, 9);
    ASSERT_EQ(UpdateEvent(secondId, second), StoreResult::qrSuccess);
    EXPECT_EQ(second.AlarmID, 3);
    EXPECT_EQ(storedEvent(secondId).AlarmID, 3);
    EXPECT_TRUE(AlarmExists(1));
    EXPECT_FALSE(AlarmExists(2));
    EXPECT_TRUE(AlarmExists(3));
    EXPECT_EQ(rowCount(QStringLiteral("ALARM")), 2);
    EXPECT_EQ(alarmCounter(), 3);
}

TEST(EventStore, RenewingAnEventKeepsOneEventAndOneAlarm) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    MessageRecorder recorder;
    CalEvent event = oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays);
    int id = 0;
    ASSERT_EQ(AddEvent(id, event, {QStringLiteral("Warranty ends")}), StoreResult::qrSuccess);
    const int firstId = id;

    // A renewal as the warranty writers make it: the ids they hold, the alarm id as 0.
    CalEvent renewed = oneOff(at(2026, 9, 1, 9), false, 2, AlarmDays);
    ASSERT_EQ(AddEvent(id, renewed, {QStringLiteral("Warranty ends later")}),
              StoreResult::qrSuccess);
    EXPECT_EQ(id, firstId);
    EXPECT_EQ(renewed.AlarmID, 1);
    EXPECT_EQ(rowCount(QStringLiteral("CalInfo")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("ALARM")), 1);
    AlarmRecord alarm;
    ASSERT_EQ(FindAlarm(1, alarm), StoreResult::qrSuccess);
    EXPECT_EQ(alarm.AlarmDate, QDate(2026, 8, 30));
    EXPECT_EQ(alarm.MessageText, QStringLiteral("Warranty ends later"));
    EXPECT_EQ(alarmCounter(), 1);

    // Renewed without an alarm: the alarm record goes.
    CalEvent quiet = oneOff(at(2026, 10, 1, 9), false, 0, AlarmDays);
    quiet.AlarmSet = false;
    ASSERT_EQ(AddEvent(id, quiet, {}), StoreResult::qrSuccess);
    EXPECT_EQ(id, firstId);
    EXPECT_EQ(rowCount(QStringLiteral("ALARM")), 0);
    EXPECT_EQ(storedEvent(id).AlarmID, 0);

    // An event deleted meanwhile is added anew, and a left-over alarm id goes.
    ASSERT_EQ(DeleteEvent(id), StoreResult::qrSuccess);
    runSql(QStringLiteral("INSERT INTO ALARM (AlarmID, Status) VALUES (99, 'N')"));
    CalEvent again = oneOff(at(2026, 11, 1, 9), false, 1, AlarmDays);
    again.AlarmID = 99;
    ASSERT_EQ(AddEvent(id, again, {}), StoreResult::qrSuccess);
    EXPECT_GT(id, firstId);
    EXPECT_EQ(rowCount(QStringLiteral("CalInfo")), 1);
    EXPECT_FALSE(AlarmExists(99));
    EXPECT_EQ(again.AlarmID, 2);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST(EventStore, ReadUpdateDelete) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    CalEvent event = recurring(at(2026, 6, 15, 8), {5, 6, 15, 0}, at(3000, 12, 31), 3, AlarmDays);
    event.Description = QStringLiteral("Registration\nrenewal");
    event.Where = QStringLiteral("DMV");
    event.WhenEnd = at(2026, 6, 15, 9);
    int id = 0;
    ASSERT_EQ(AddEvent(id, event, {}), StoreResult::qrSuccess);
    CalEvent read = storedEvent(id);
    EXPECT_EQ(read.Description, QStringLiteral("Registration renewal"));
    read.Description = event.Description;
    EXPECT_EQ(read, event);

    CalEvent missing = event;
    EXPECT_EQ(UpdateEvent(id + 1, missing), StoreResult::qrFail);
    EXPECT_EQ(GetEvent(id + 1, missing), StoreResult::qrEmpty);
    EXPECT_EQ(rowCount(QStringLiteral("CalInfo")), 1);

    EXPECT_EQ(DeleteEvent(id), StoreResult::qrSuccess);
    EXPECT_EQ(rowCount(QStringLiteral("CalInfo")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("ALARM")), 0);
    EXPECT_EQ(DeleteEvent(id), StoreResult::qrEmpty);
}

TEST(EventStore, LongMessagesAreCutToTheFieldWidth) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    CalEvent event = oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays);
    const QString line(200, QLatin1Char('m'));
    int id = 0;
    ASSERT_EQ(AddEvent(id, event, {line, line}), StoreResult::qrSuccess);
    AlarmRecord alarm;
    ASSERT_EQ(FindAlarm(event.AlarmID, alarm), StoreResult::qrSuccess);
    EXPECT_EQ(alarm.MessageText, (line + QLatin1Char(' ') + line).left(255));
}

TEST(EventStore, CounterRowIsMadeWhenMissing) {
    test::TempDataFolder data;
    runSql(QStringLiteral("DELETE FROM Alarmid"));
    EXPECT_EQ(NextAlarmId(), 1);
    EXPECT_EQ(NextAlarmId(), 2);
    EXPECT_EQ(rowCount(QStringLiteral("Alarmid")), 1);
}

TEST(EventStore, FailedAlarmLeavesTheEventWithoutOne) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    dataDatabase().dropTable(QStringLiteral("ALARM"));
    MessageRecorder recorder;
    CalEvent event = oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays);
    int id = 0;
    ASSERT_EQ(SaveEventWithAlarm(id, event, {}), StoreResult::qrSuccess);
    EXPECT_EQ(storedEvent(id).AlarmID, 0);
    EXPECT_EQ(alarmCounter(), 0); // the id taken for the failed alarm is given back
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().text,
              QStringLiteral("Failed to save the alarm information."));
}

TEST(EventStore, DatabaseFailureChangesNothing) {
    test::TempDataFolder data;
    const FixedClock clock(at(2026, 5, 4, 12));
    dataDatabase().dropTable(QStringLiteral("CalInfo"));
    MessageRecorder recorder;
    CalEvent event = oneOff(at(2026, 6, 1, 9), false, 1, AlarmDays);
    const CalEvent before = event;
    int id = 0;
    EXPECT_EQ(AddEvent(id, event, {}), StoreResult::qrFail);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(event, before);
    EXPECT_EQ(alarmCounter(), 0);
    EXPECT_TRUE(recorder.messages().isEmpty());
}
