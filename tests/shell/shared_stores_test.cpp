#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

int rowCount(const QString& sql) {
    Query q(dataDatabase(), sql);
    q.open();
    return q.recordCount();
}

BusinessRecord garage(const QString& name, int category) {
    BusinessRecord b;
    b.BusinessName = name;
    b.CategoryNo = category;
    b.Contacts = QStringLiteral("Ann Lee");
    b.Addr = QStringLiteral("1 Main St");
    b.Addr2 = QStringLiteral("Unit 2");
    b.City = QStringLiteral("Springfield");
    b.State = QStringLiteral("IL");
    b.Zip = QStringLiteral("62701");
    b.Country = QStringLiteral("USA");
    b.Phone1 = QStringLiteral("555-0100");
    b.Phone2 = QStringLiteral("555-0101");
    b.Fax = QStringLiteral("555-0102");
    b.Mobile = QStringLiteral("555-0103");
    b.Pager = QStringLiteral("555-0104");
    b.Email = QStringLiteral("shop@example.com");
    b.WebURL = QStringLiteral("https://example.com");
    b.OpHours = {QStringLiteral("Mon-Fri 8-6"), QStringLiteral("Sat 9-1")};
    b.MapDirection = {QStringLiteral("Second left after the bridge")};
    b.Note = {QStringLiteral("Ask for Bob"), QString(), QStringLiteral("Cash only")};
    return b;
}

} // namespace

TEST(GenericStore, VersionOfAnotherFolderIsRead) {
    test::TempDataFolder data;
    QTemporaryDir backup;
    Database::createFromScripts(
        backup.path(), {QDir(test::sourceDbFolder()).filePath(QStringLiteral("schema.sql")),
                        QDir(test::sourceDbFolder()).filePath(QStringLiteral("rows.sql"))});
    EXPECT_EQ(ReadGenericString(backup.path()), QStringLiteral("1"));
    EXPECT_EQ(ReadGenericString(data.path()), QStringLiteral("1"));
    EXPECT_EQ(ReadGenericString(backup.path() + QStringLiteral("/missing")), QString());
    EXPECT_FALSE(Database::existsIn(backup.path() + QStringLiteral("/missing")));
}

TEST(GenericStore, PropertyInsertedThenEdited) {
    test::TempDataFolder data(false);
    QString value = QStringLiteral("unchanged");
    EXPECT_FALSE(ReadGenericStringById(BackupPasswordProperty, 1, value));
    EXPECT_EQ(value, QStringLiteral("unchanged"));

    EXPECT_TRUE(WriteGenericString(BackupPasswordProperty, 1, QStringLiteral("first")));
    ASSERT_TRUE(ReadGenericStringById(BackupPasswordProperty, 1, value));
    EXPECT_EQ(value, QStringLiteral("first"));

    EXPECT_TRUE(WriteGenericString(BackupPasswordProperty, 1, QStringLiteral("second")));
    EXPECT_TRUE(WriteGenericInteger(BackupPasswordProperty, 1, 42));
    ASSERT_TRUE(ReadGenericStringById(BackupPasswordProperty, 1, value));
    EXPECT_EQ(value, QStringLiteral("second"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT * FROM GENERIC")), 1);
    Query q(
        dataDatabase(),
        QStringLiteral("SELECT IntProperty FROM GENERIC WHERE PropertyType = 102 AND ObjID = 1"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("IntProperty")).asInt(), 42);

    // Another object of the same kind is a row of its own.
    EXPECT_TRUE(WriteGenericInteger(BackupPasswordProperty, 2, 7));
    EXPECT_TRUE(ReadGenericStringById(BackupPasswordProperty, 2, value));
    EXPECT_EQ(value, QString());
    EXPECT_EQ(rowCount(QStringLiteral("SELECT * FROM GENERIC")), 2);
}

TEST(BusinessStore, AppendReadUpdate) {
    test::TempDataFolder data;
    const BusinessRecord added = garage(QStringLiteral("Quick Lube"), 3);
    const int id = AppendBizAddr(added);
    ASSERT_GT(id, 0);
    BusinessRecord read;
    ASSERT_TRUE(ReadBizAddr(id, read));
    EXPECT_EQ(read, added);

    BusinessRecord changed = added;
    changed.City = QStringLiteral("Shelbyville");
    changed.Note = {QStringLiteral("Closed on Sundays")};
    EXPECT_TRUE(UpdateBizAddr(id, changed));
    ASSERT_TRUE(ReadBizAddr(id, read));
    EXPECT_EQ(read, changed);

    EXPECT_FALSE(ReadBizAddr(id + 1, read));
    EXPECT_FALSE(UpdateBizAddr(id + 1, changed));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT * FROM BizAddr")), 1);
}

TEST(BusinessStore, FindByExactNameAndCategory) {
    test::TempDataFolder data;
    const int inThree = AppendBizAddr(garage(QStringLiteral("Acme"), 3));
    const int inZero = AppendBizAddr(garage(QStringLiteral("Acme"), 0));
    const int lower = AppendBizAddr(garage(QStringLiteral("acme"), 0));
    const int quoted = AppendBizAddr(garage(QStringLiteral("O'Brien's"), -1));
    struct Case {
        const char* name;
        int category;
        int expected;
    } cases[] = {
        {"Acme", -1, inThree}, // any category: the first one
        {"Acme", 0, inZero},       {"Acme", 3, inThree}, {"Acme", 5, 0},
        {"ACME", -1, 0},           {"acme", -1, lower},  {"Acme ", -1, 0},
        {"O'Brien's", -1, quoted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBizId(QString::fromUtf8(c.name), c.category), c.expected)
            << c.name << " " << c.category;
}

TEST(ToDoStore, AddedThenEditedResetsDone) {
    test::TempDataFolder data;
    EXPECT_FALSE(ToDoExists(1));
    int id = 0;
    ASSERT_TRUE(SaveToDo(id, 4, QStringLiteral("Renew plates\nat the DMV"), QDate(2026, 7, 1)));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(ToDoExists(id));
    EXPECT_FALSE(ToDoExists(id + 1));
    {
        Query q(dataDatabase(), QStringLiteral("SELECT * FROM TODO01 WHERE Todoid = :Id"));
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
    Query done(dataDatabase(),
               QStringLiteral("UPDATE TODO01 SET Done = 1, ScheduleDate = '2026-01-01 00:00:00'"));
    done.execute();

    int same = id;
    ASSERT_TRUE(
        WriteToDoRecord(same, -1, false, QStringLiteral("Renew plates online"), QDate(2026, 8, 1)));
    EXPECT_EQ(same, id);
    Query q(dataDatabase(), QStringLiteral("SELECT * FROM TODO01"));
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
    int id = 0;
    ASSERT_TRUE(SaveToDo(id, 0, QStringLiteral("Wash the car"), QDate(2026, 7, 1)));
    Query gone(dataDatabase(), QStringLiteral("DELETE FROM TODO01"));
    gone.execute();
    int again = id;
    ASSERT_TRUE(SaveToDo(again, 0, QStringLiteral("Wash the car today"), QDate(2026, 7, 2)));
    EXPECT_GT(again, id); // keys are never reused
    EXPECT_EQ(rowCount(QStringLiteral("SELECT * FROM TODO01")), 1);
}

TEST(ToDoStore, DatabaseFailureIsReportedAndKeepsTheKey) {
    test::TempDataFolder data;
    dataDatabase().dropTable(QStringLiteral("TODO01"));
    MessageRecorder recorder;
    int id = 17;
    EXPECT_FALSE(SaveToDo(id, 0, QStringLiteral("Anything"), QDate(2026, 7, 1)));
    EXPECT_EQ(id, 17);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().kind, MsgKind::Error);
    EXPECT_EQ(recorder.messages().first().text,
              QStringLiteral("Internal error! Cannot update data in tickler database."));
    EXPECT_FALSE(ToDoExists(17));
}

TEST(ToDoStore, DescriptionInTwoPrintedLines) {
    const QString thirty = QStringLiteral("The quick brown fox jumps over");
    ASSERT_EQ(thirty.size(), 30);
    struct Case {
        const char* what;
        QStringList lines;
        int width;
        QString first;
        QString rest;
    } cases[] = {
        {"no lines", {}, 20, QString(), QString()},
        {"short text", {QStringLiteral("Oil change")}, 20, QStringLiteral("Oil change"), QString()},
        {"exactly the width",
         {QStringLiteral("12345 7890")},
         10,
         QStringLiteral("12345 7890"),
         QString()},
        {"lines joined with blanks",
         {QStringLiteral("ab"), QStringLiteral("cd")},
         10,
         QStringLiteral("ab cd"),
         QString()},
        {"cut at the last blank up to position 21",
         {thirty},
         20,
         QStringLiteral("The quick brown fox"),
         QStringLiteral("jumps over")},
        {"a blank at position 21",
         {QString(20, QLatin1Char('a')) + QLatin1Char(' ') + QString(9, QLatin1Char('b'))},
         20,
         QString(20, QLatin1Char('a')),
         QString(9, QLatin1Char('b'))},
        {"no blank: a hard cut",
         {QString(30, QLatin1Char('x'))},
         20,
         QString(20, QLatin1Char('x')),
         QString(10, QLatin1Char('x'))},
        {"the rest cut to the width",
         {QStringLiteral("abc ") + QString(30, QLatin1Char('y'))},
         10,
         QStringLiteral("abc"),
         QString(10, QLatin1Char('y'))},
    };
    for (const Case& c : cases) {
        const TextLines t = ListToText(c.lines, c.width);
        EXPECT_EQ(t.first, c.first) << c.what;
        EXPECT_EQ(t.rest, c.rest) << c.what;
    }
    // Lines stop being added once the text is past 250 characters.
    const QString line(200, QLatin1Char('z'));
    const TextLines t = ListToText({line, line, line}, 500);
    EXPECT_EQ(t.first.size(), 401);
}

TEST(DateEntryMessage, UsesTheLocaleSeparator) {
    MessageRecorder recorder;
    ShowDateEntryError();
    LocaleValues dotted = LocaleProvider::current();
    dotted.intl.insert(QStringLiteral("sDate"), QStringLiteral("."));
    LocaleProvider::setOverride(dotted);
    ShowDateEntryError();
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages().at(0).kind, MsgKind::Warning);
    EXPECT_EQ(
        recorder.messages().at(0).text,
        QStringLiteral(
            "Date entry error. Legal format is mm/dd/yyyy. For example, June 9, 1996 should be "
            "entered as 06/09/1996."));
    EXPECT_EQ(
        recorder.messages().at(1).text,
        QStringLiteral(
            "Date entry error. Legal format is mm.dd.yyyy. For example, June 9, 1996 should be "
            "entered as 06.09.1996."));
}
