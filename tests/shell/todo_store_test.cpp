#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/todo_store.h"
#include "shell/ui/shared_messages.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

TEST(ToDoStore, AddedThenEditedResetsDone) {
    test::TempDataFolder data;
    Database& db = data.database();
    EXPECT_FALSE(ToDoExists(db, 1).value());
    // Key 0 asks for a new item; the result is the key given to it. The newline in the text is
    // stored as two description lines.
    const int id =
        SaveToDo(db, 0, 4, QStringLiteral("Renew plates\nat the DMV"), QDate(2026, 7, 1)).value();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(ToDoExists(db, id).value());
    EXPECT_FALSE(ToDoExists(db, id + 1).value());
    {
        Query q(db, QStringLiteral("SELECT * FROM TODO01 WHERE Todoid = :Id"));
        q.setInteger(QStringLiteral("Id"), id);
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("CategoryNo")).asInt(), 4);
        EXPECT_EQ(q.field(QStringLiteral("Description")).asLines(),
                  QStringList({QStringLiteral("Renew plates"), QStringLiteral("at the DMV")}));
        EXPECT_EQ(q.field(QStringLiteral("Due")).asDate(), QDate(2026, 7, 1));
        EXPECT_TRUE(q.field(QStringLiteral("ScheduleDate")).isNull());
        EXPECT_EQ(q.field(QStringLiteral("ModType")).asInt(), 132);
        EXPECT_EQ(q.field(QStringLiteral("EditType")).asInt(), 1);
        EXPECT_EQ(q.field(QStringLiteral("Alarmid")).asInt(), 0);
        EXPECT_FALSE(q.field(QStringLiteral("Done")).asBoolean());
    }
    // Marks the item done and scheduled behind the store's back, to show that the edit below
    // clears both.
    data.runSql(QStringLiteral("UPDATE TODO01 SET Done = 1, ScheduleDate = '2026-01-01 00:00:00'"));

    // With the fourth argument false the due date passed is not kept: Due reads back null. An edit
    // also resets Done and the schedule date.
    EXPECT_EQ(
        WriteToDoRecord(db, id, -1, false, QStringLiteral("Renew plates online"), QDate(2026, 8, 1))
            .value(),
        id);
    Query q(db, QStringLiteral("SELECT * FROM TODO01"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_FALSE(q.field(QStringLiteral("Done")).asBoolean());
    EXPECT_TRUE(q.field(QStringLiteral("Due")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("ScheduleDate")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("CategoryNo")).asInt(), -1);
    EXPECT_EQ(q.field(QStringLiteral("Description")).asString(),
              QStringLiteral("Renew plates online"));
}

TEST(ToDoStore, ItemDeletedMeanwhileIsAddedAgain) {
    test::TempDataFolder data;
    Database& db = data.database();
    const int id = SaveToDo(db, 0, 0, QStringLiteral("Wash the car"), QDate(2026, 7, 1)).value();
    data.runSql(QStringLiteral("DELETE FROM TODO01"));
    // The key of a row deleted meanwhile is not revived; the save adds a fresh row instead.
    const int again =
        SaveToDo(db, id, 0, QStringLiteral("Wash the car today"), QDate(2026, 7, 2)).value();
    EXPECT_GT(again, id); // keys are never reused
    EXPECT_EQ(data.countRows(QStringLiteral("TODO01")), 1);
}

TEST(ToDoStore, DatabaseFailureIsReportedAndKeepsTheKey) {
    test::TempDataFolder data;
    Database& db = data.database();
    // Without its table every write fails inside the database.
    db.dropTable(QStringLiteral("TODO01"));
    MessageRecorder recorder;
    const int id = 17;
    const Result<int> write = SaveToDo(db, id, 0, QStringLiteral("Anything"), QDate(2026, 7, 1));
    // showOutcome reports the failure and returns false. It shows exactly one error, with the
    // database's text in its detail.
    EXPECT_FALSE(showOutcome(write)) << "the form's one line";
    // A failed result keeps the caller's key through valueOr, so the form still holds 17.
    EXPECT_EQ(write.valueOr(id), 17);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().kind, MsgKind::Error);
    EXPECT_EQ(recorder.messages().first().text,
              QStringLiteral("Internal error! Cannot update data in tickler database."));
    EXPECT_FALSE(recorder.messages().first().detail.isEmpty()) << "the database's own words";
    EXPECT_FALSE(ToDoExists(db, 17).valueOr(false));
}

namespace {

// Builds a record with a fixed description; a null due or schedule date means the item has none.
ToDoRecord todo(const QDate& due, int category, bool done, const QDate& scheduled = QDate()) {
    ToDoRecord item;
    item.CategoryNo = category;
    item.Description = QStringLiteral("item");
    item.Due = due;
    item.ScheduleDate = scheduled;
    item.Done = done;
    return item;
}

QList<int> keysOf(const QList<ToDoRow>& rows) {
    QList<int> keys;
    for (const ToDoRow& row : rows)
        keys << row.Todoid;
    return keys;
}

} // namespace

// Five items with due dates, categories, done flags and schedule dates chosen so that each
// selection below differs.
TEST(ToDoStore, SelectionsTakeInTheirItemsInOrder) {
    test::TempDataFolder data;
    Database& db = data.database();
    const QDate june(2026, 6, 1);
    const QDate july(2026, 7, 1);
    const int lateJuly = WriteToDoRow(db, 0, todo(july.addDays(9), 2, true));
    const int undated = WriteToDoRow(db, 0, todo(QDate(), 1, false));
    // Appended before the next item but scheduled a day later: ordering by key and ordering by
    // schedule put the two July items in opposite order.
    const int julyLaterScheduled = WriteToDoRow(db, 0, todo(july, 1, false, QDate(2026, 3, 2)));
    const int julyEarlierScheduled = WriteToDoRow(db, 0, todo(july, 2, false, QDate(2026, 3, 1)));
    const int juneItem = WriteToDoRow(db, 0, todo(june, 1, true));
    using Order = ToDoSelection::Order;
    // The selection fields, in order, are the range start, the range end, whether undated items
    // come in, the category (-1 for any), open items only, the row limit (0 for none) and the
    // order.
    struct Case {
        const char* what;
        ToDoSelection selection;
        QList<int> keys;
    } cases[] = {
        {"every item",
         {QDate(), QDate(), true, -1, false, 0, Order::DueThenKey},
         {undated, juneItem, julyLaterScheduled, julyEarlierScheduled, lateJuly}},
        {"dated items only",
         {QDate(), QDate(), false, -1, false, 0, Order::DueThenKey},
         {juneItem, julyLaterScheduled, julyEarlierScheduled, lateJuly}},
        {"a range, ends included",
         {june, july, false, -1, false, 0, Order::DueThenKey},
         {juneItem, julyLaterScheduled, julyEarlierScheduled}},
        {"up to a date with the undated",
         {QDate(), june, true, -1, false, 0, Order::DueThenKey},
         {undated, juneItem}},
        {"one category",
         {QDate(), QDate(), true, 2, false, 0, Order::DueThenKey},
         {julyEarlierScheduled, lateJuly}},
        {"open items by schedule",
         {QDate(), QDate(), true, -1, true, 0, Order::DueThenScheduled},
         {undated, julyEarlierScheduled, julyLaterScheduled}},
        {"a limit", {QDate(), QDate(), true, -1, false, 2, Order::DueThenKey}, {undated, juneItem}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(ReadToDoRows(db, c.selection)), c.keys) << c.what;
}

TEST(ToDoStore, RowWrittenThenReadBackWhole) {
    test::TempDataFolder data;
    Database& db = data.database();
    ToDoRecord item = todo(QDate(2026, 7, 1), 3, true, QDate(2026, 3, 1));
    // The carriage return is stored away; only the newline comes back.
    item.Description = QStringLiteral("Oil\r\nand filter");
    item.ModType = 120;
    item.Eventid = 7;
    item.Alarmid = 8;
    item.EditType = 1;
    const int key = WriteToDoRow(db, 0, item);
    item.Description = QStringLiteral("Oil\nand filter"); // kept without carriage returns
    // Every field, including ModType, Eventid, Alarmid and EditType, must come back as written.
    EXPECT_EQ(ReadToDoRow(db, key), item);
    EXPECT_FALSE(ReadToDoRow(db, key + 1).has_value());
}

TEST(ToDoStore, DialogWriteKeepsTheColumnsItDoesNotShow) {
    test::TempDataFolder data;
    Database& db = data.database();
    ToDoRecord item = todo(QDate(2026, 7, 1), 3, false);
    item.Eventid = 7;
    const int key = WriteToDoRow(db, 0, item);
    // The dialog's save touches only the category, text and due date, so Eventid must keep the 7
    // written before.
    ASSERT_EQ(SaveToDo(db, key, 4, QStringLiteral("Wash"), QDate(2026, 8, 1)).value(), key);
    EXPECT_EQ(ReadToDoRow(db, key)->Eventid, 7);
}
