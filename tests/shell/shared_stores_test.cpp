/*
 * Tests the shared stores and messages against a temporary data folder. They cover version reads
 * from a folder or an open database, generic properties keyed by property and object, and business
 * addresses appended, read, updated and found by name. They also cover the two printed lines cut
 * from a to-do description and the date entry warning under different locales. Each test builds
 * its own folder, so no state passes between tests.
 */
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/shared_stores.h"
#include "shell/ui/shared_messages.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Fills every field, including a note with an empty middle line, so that a round trip shows
// whether multi-line fields and blank lines survive storage.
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

// The folder overload reads from any folder holding a database, not only the open one, and gives
// the same value as the overload taking the open database.
TEST(GenericStore, VersionOfAnotherFolderIsRead) {
    test::TempDataFolder data;
    QTemporaryDir backup;
    // A second database, built from the same scripts into a folder the program does not use.
    Database::createFromScripts(
        backup.path(), {QDir(test::sourceDbFolder()).filePath(QStringLiteral("schema.sql")),
                        QDir(test::sourceDbFolder()).filePath(QStringLiteral("rows.sql"))});
    EXPECT_EQ(ReadGenericString(backup.path()).value(), QStringLiteral("1"));
    EXPECT_EQ(ReadGenericString(data.path()).value(), QStringLiteral("1"));
    EXPECT_EQ(ReadGenericString(data.database()).value(), QStringLiteral("1"));
    // A folder without a database gives a failed result rather than an empty value.
    const Result<QString> missing = ReadGenericString(backup.path() + QStringLiteral("/missing"));
    EXPECT_EQ(missing.valueOr(QString()), QString());
    EXPECT_FALSE(missing.ok());
    // Reading must not leave a database behind in the folder it looked at.
    EXPECT_FALSE(Database::existsIn(backup.path() + QStringLiteral("/missing")));
}

TEST(GenericStore, PropertyInsertedThenEdited) {
    test::TempDataFolder data(test::TempDataFolder::Contents::EmptyTables);
    Database& db = data.database();
    // With empty tables the read still succeeds; the absent row shows as nullopt, not as a
    // failure.
    EXPECT_EQ(ReadGenericStringById(db, BackupPasswordProperty, 1).value(), std::nullopt);

    EXPECT_TRUE(WriteGenericString(db, BackupPasswordProperty, 1, QStringLiteral("first")).ok());
    EXPECT_EQ(ReadGenericStringById(db, BackupPasswordProperty, 1).value(),
              QStringLiteral("first"));

    // Writing the string again and then an integer for the same property and object edits the one
    // row: the integer write leaves the string untouched, and the row count stays at 1.
    EXPECT_TRUE(WriteGenericString(db, BackupPasswordProperty, 1, QStringLiteral("second")).ok());
    EXPECT_TRUE(WriteGenericInteger(db, BackupPasswordProperty, 1, 42).ok());
    EXPECT_EQ(ReadGenericStringById(db, BackupPasswordProperty, 1).value(),
              QStringLiteral("second"));
    EXPECT_EQ(data.countRows(QStringLiteral("GENERIC")), 1);
    Query q(db, QStringLiteral(
                    "SELECT IntProperty FROM GENERIC WHERE PropertyType = 102 AND ObjID = 1"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("IntProperty")).asInt(), 42);

    // Another object of the same kind is a row of its own.
    EXPECT_TRUE(WriteGenericInteger(db, BackupPasswordProperty, 2, 7).ok());
    // Once the row exists through the integer alone, its string reads as an empty string rather
    // than nullopt.
    EXPECT_EQ(ReadGenericStringById(db, BackupPasswordProperty, 2).value(), QString());
    EXPECT_EQ(data.countRows(QStringLiteral("GENERIC")), 2);
}

TEST(BusinessStore, AppendReadUpdate) {
    test::TempDataFolder data;
    Database& db = data.database();
    const BusinessRecord added = garage(QStringLiteral("Quick Lube"), 3);
    // The new key comes from the append and is positive; the record read back must equal every
    // field written.
    const int id = AppendBizAddr(db, added).value();
    ASSERT_GT(id, 0);
    EXPECT_EQ(ReadBizAddr(db, id).value(), added);

    BusinessRecord changed = added;
    changed.City = QStringLiteral("Shelbyville");
    // Replaces the three note lines with one, so the update must also drop the lines it no longer
    // has.
    changed.Note = {QStringLiteral("Closed on Sundays")};
    EXPECT_TRUE(UpdateBizAddr(db, id, changed).value());
    EXPECT_EQ(ReadBizAddr(db, id).value(), changed);

    // A key past the only row reads as nullopt, and updating it reports false without inserting a
    // row, as the count of 1 shows.
    EXPECT_EQ(ReadBizAddr(db, id + 1).value(), std::nullopt);
    EXPECT_FALSE(UpdateBizAddr(db, id + 1, changed).value());
    EXPECT_EQ(data.countRows(QStringLiteral("BizAddr")), 1);
}

TEST(BusinessStore, FindByExactNameAndCategory) {
    test::TempDataFolder data;
    Database& db = data.database();
    // Two records share the name "Acme" in different categories, one differs only in case, and one
    // carries apostrophes.
    const int inThree = AppendBizAddr(db, garage(QStringLiteral("Acme"), 3)).value();
    const int inZero = AppendBizAddr(db, garage(QStringLiteral("Acme"), 0)).value();
    const int lower = AppendBizAddr(db, garage(QStringLiteral("acme"), 0)).value();
    const int quoted = AppendBizAddr(db, garage(QStringLiteral("O'Brien's"), -1)).value();
    // Category -1 matches any category, and 0 means no match; the name must match exactly, with
    // case and trailing blanks counted.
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
    // The streamed name and category tell which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(FindBizId(db, QString::fromUtf8(c.name), c.category).value(), c.expected)
            << c.name << " " << c.category;
}

// ListToText joins the lines with single blanks, and the first printed line keeps the whole text
// when it fits the width. Otherwise it is cut at the last blank at or before index width, the
// blank itself dropped. Without such a blank the cut is hard at the width, and the rest is cut to
// the width too.
TEST(ToDoStore, DescriptionInTwoPrintedLines) {
    // Its blanks sit at indexes 3, 9, 15, 19 and 25. At width 20 the last blank at or before index
    // 20 is at 19, giving "The quick brown fox" and "jumps over".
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
        {"a hard cut between whole characters",
         {QString(9, QLatin1Char('x')) + QStringLiteral("\U0001F697") +
          QString(9, QLatin1Char('x'))},
         10,
         QString(9, QLatin1Char('x')),
         QStringLiteral("\U0001F697") + QString(8, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        const TextLines t = ListToText(c.lines, c.width);
        EXPECT_EQ(t.first, c.first) << c.what;
        EXPECT_EQ(t.rest, c.rest) << c.what;
    }
    // Lines stop being added once the text is past 250 characters.
    const QString line(200, QLatin1Char('z'));
    // The first two lines joined make 401 characters, which is past 250, so the third is never
    // added. The width of 500 lets those 401 stay whole.
    const TextLines t = ListToText({line, line, line}, 500);
    EXPECT_EQ(t.first.size(), 401);
}

TEST(DateEntryMessage, UsesTheLocaleSeparator) {
    // Records the messages shown instead of displaying them.
    MessageRecorder recorder;
    ShowDateEntryError();
    // Only the date separator is changed, so the slashes turning into dots must come from the
    // locale.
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

// Under a locale that writes the day first, the message spells the day first.
TEST(DateEntryMessage, FollowsTheLocalesOrder) {
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"de_DE", "Date entry error. Legal format is dd.mm.yyyy. For example, June 9, 1996 "
                  "should be entered as 09.06.1996."},
        {"en_GB", "Date entry error. Legal format is dd/mm/yyyy. For example, June 9, 1996 "
                  "should be entered as 09/06/1996."},
        {"en_US", "Date entry error. Legal format is mm/dd/yyyy. For example, June 9, 1996 "
                  "should be entered as 06/09/1996."},
    };
    for (const auto& c : cases) {
        // The locale holds only for this iteration, so each case starts from its own locale.
        const test::ScopedLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateEntryErrorText(), QString::fromLatin1(c.text));
    }
}
