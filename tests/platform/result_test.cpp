#include "platform/core/database.h"
#include "platform/core/result.h"
#include "platform/ui/message_dialogs.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

TEST(Results, ADatabaseFailureKeepsTheDatabasesWords) {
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
    EXPECT_TRUE(read.failure().detail.contains(QStringLiteral("things")));
    EXPECT_TRUE(read.valueOr(true));

    const Result<> done = guardDatabase(db, QStringLiteral("write things"), [] {});
    EXPECT_TRUE(done.ok());
}

TEST(Results, TheFormShowsTheNoticesInOrderThenTheFailure) {
    Result<int> result = Failure{QStringLiteral("It failed."), QStringLiteral("disk I/O error")};
    result.addNotices({Notice::information(QStringLiteral("First.")),
                       Notice::error({QStringLiteral("Second."), QStringLiteral("locked")})});
    const Result<QString> told = result.transform([](int value) { return QString::number(value); });
    EXPECT_FALSE(told.ok());
    EXPECT_EQ(test::shownTexts(told),
              (QStringList{QStringLiteral("First."), QStringLiteral("Second."),
                           QStringLiteral("It failed.")}));

    MessageRecorder recorder;
    EXPECT_FALSE(showOutcome(told));
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages().at(0).kind, MsgKind::Information);
    EXPECT_EQ(recorder.messages().at(1).kind, MsgKind::Error);
    EXPECT_EQ(recorder.messages().at(1).detail, QStringLiteral("locked"));
    EXPECT_EQ(recorder.messages().at(2).text, QStringLiteral("It failed."));
    EXPECT_EQ(recorder.messages().at(2).detail, QStringLiteral("disk I/O error"));

    recorder.clear();
    EXPECT_TRUE(showOutcome(Result<int>(7)));
    EXPECT_TRUE(recorder.messages().isEmpty());
}
