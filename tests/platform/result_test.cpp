/*
 * Tests how database errors become Failures, and how Results carry those Failures to message
 * boxes. guardDatabase and guardWrite run a call; when it throws, they give a Failure whose text
 * names the action and a likely cause drawn from the error's code. The Failure's detail keeps the
 * engine's words, and its kind follows the code. databaseFailure and failureWithText reword such a
 * Failure while keeping its kind and cause. showOutcome shows a Result's notices before its
 * failure, and MessageRecorder catches what is shown.
 */
#include "platform/core/database.h"
#include "platform/core/result.h"
#include "platform/ui/message_dialogs.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

TEST(Results, ADatabaseFailureKeepsTheDatabasesWords) {
    // A folder with no tables makes any read of the table "things" fail inside guardDatabase.
    test::TempDataFolder folder(test::TempDataFolder::Contents::NoTables);
    Database& db = folder.database();
    const Result<bool> read = guardDatabase(db, QStringLiteral("read things"), [&] {
        return db.tableIsEmpty(QStringLiteral("things"));
    });
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure().text,
              QStringLiteral("Attempt to read things failed.  Likely cause of problem:  Files "
                             "corruption in ") +
                  folder.path() + QStringLiteral("."));
    // The detail keeps the database's own words, which name the missing table.
    EXPECT_TRUE(read.failure().detail.contains(QStringLiteral("things")));
    // valueOr gives its fallback when the Result holds a failure, so true comes back although
    // nothing was read.
    EXPECT_TRUE(read.valueOr(true));

    // A call that returns nothing and throws nothing gives an ok Result<>.
    const Result<> done = guardDatabase(db, QStringLiteral("write things"), [] {});
    EXPECT_TRUE(done.ok());
}

TEST(Results, TheFormShowsTheNoticesInOrderThenTheFailure) {
    // The Result holds a failure; notices added afterwards are kept beside it, not in its place.
    Result<int> result = Failure{QStringLiteral("It failed."), QStringLiteral("disk I/O error")};
    result.addNotices({Notice::information(QStringLiteral("First.")),
                       Notice::error({QStringLiteral("Second."), QStringLiteral("locked")})});
    // A failed Result never yields a value to transform, and the failure and both notices must
    // pass on to the Result<QString>.
    const Result<QString> told = result.transform([](int value) { return QString::number(value); });
    EXPECT_FALSE(told.ok());
    EXPECT_EQ(test::shownTexts(told),
              (QStringList{QStringLiteral("First."), QStringLiteral("Second."),
                           QStringLiteral("It failed.")}));

    MessageRecorder recorder;
    // For a failure, showOutcome returns false after three boxes: each notice with its own kind
    // and detail, then the failure last.
    EXPECT_FALSE(showOutcome(told));
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages().at(0).kind, MsgKind::Information);
    EXPECT_EQ(recorder.messages().at(1).kind, MsgKind::Error);
    EXPECT_EQ(recorder.messages().at(1).detail, QStringLiteral("locked"));
    EXPECT_EQ(recorder.messages().at(2).text, QStringLiteral("It failed."));
    EXPECT_EQ(recorder.messages().at(2).detail, QStringLiteral("disk I/O error"));

    recorder.clear();
    // A Result holding a value shows nothing and returns true.
    EXPECT_TRUE(showOutcome(Result<int>(7)));
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST(Results, AFailureKeepsItsKindFromTheStatementToTheMessage) {
    test::TempDataFolder folder(test::TempDataFolder::Contents::NoTables);
    Database& db = folder.database();
    const QString path = folder.path();
    // Each engine code must give the kind and cause wording in its row, and %1 takes the data
    // folder's path. Codes 5 and 262 give the same in-use kind and cause.
    const struct {
        int code;
        FailureKind kind;
        QString cause;
    } cases[] = {
        {13, FailureKind::DiskFull, QStringLiteral("The disk that holds %1 is full")},
        {5, FailureKind::InUse, QStringLiteral("The database in %1 is in use by another program")},
        {262, FailureKind::InUse,
         QStringLiteral("The database in %1 is in use by another program")},
        {3850, FailureKind::DiskIO,
         QStringLiteral("The disk that holds %1 gave a read or write error")},
        {8, FailureKind::ReadOnly, QStringLiteral("The data folder %1 cannot be written to")},
        {11, FailureKind::Damaged, QStringLiteral("Files corruption in %1")},
        // A read-only connection that finds another program's journal.
        {776, FailureKind::Unfinished,
         QStringLiteral("The database in %1 holds a write that another program did not finish")},
    };
    for (const auto& c : cases) {
        const QString cause = c.cause.arg(path);
        // A step fails inside the write it belongs to, which tells the
        // failure once, under its own action; a store that words its
        // failures itself names the same cause.
        const Result<> write = guardWrite(db, QStringLiteral("perform maintenance"), [&](Notices&) {
            throw EDatabaseError(QStringLiteral("engine words"), c.code);
        });
        ASSERT_FALSE(write.ok());
        EXPECT_EQ(write.failure().kind, c.kind) << c.code;
        EXPECT_EQ(write.failure().text,
                  QStringLiteral("Attempt to perform maintenance failed.  Likely cause of "
                                 "problem:  ") +
                      cause + QLatin1Char('.'));
        EXPECT_EQ(write.failure().detail, QStringLiteral("engine words"));
        // Telling the same failure again under another action keeps its kind and ends with the
        // same cause.
        const Failure retold =
            databaseFailure(db, QStringLiteral("remove vehicle"), write.failure());
        EXPECT_EQ(retold.kind, c.kind);
        EXPECT_TRUE(retold.text.endsWith(cause + QLatin1Char('.'))) << retold.text.toStdString();
        // failureWithText puts the given sentence in front of the cause, in place of the "Attempt
        // to ... failed." wording.
        const Failure named =
            failureWithText(db, QStringLiteral("Fail to add address record."), retold);
        EXPECT_EQ(named.kind, c.kind);
        EXPECT_EQ(named.text, QStringLiteral("Fail to add address record.  Likely cause of "
                                             "problem:  ") +
                                  cause + QLatin1Char('.'));
    }
}

TEST(Results, AFailureWithNoCauseToNameKeepsItsOwnText) {
    test::TempDataFolder folder(test::TempDataFolder::Contents::NoTables);
    // Code 1 names no cause, so the kind is Other and the text stays the given sentence with
    // nothing added, while the engine's words become the detail.
    const Failure refused =
        failureWithText(folder.database(), QStringLiteral("Fail to get name list."),
                        EDatabaseError(QStringLiteral("no such table: BizAddr"), 1));
    EXPECT_EQ(refused.kind, FailureKind::Other);
    EXPECT_EQ(refused.text, QStringLiteral("Fail to get name list."));
    EXPECT_EQ(refused.detail, QStringLiteral("no such table: BizAddr"));
}

TEST(Results, AFailureAskingForAWarningIsShownWithAWarningIcon) {
    Failure failure{QStringLiteral("Fail to add a user-defined item to the drop-down list"),
                    QStringLiteral("database or disk is full"), FailureKind::DiskFull};
    // Setting warning makes showFailure use the warning icon although the kind is DiskFull.
    failure.warning = true;
    MessageRecorder recorder;
    showFailure(failure);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().at(0).kind, MsgKind::Warning);
}
