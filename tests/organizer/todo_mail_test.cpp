#include "organizer/data/todo_mail.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "test_support.h"

#include "qt_print.h"
#include <QFile>

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

class ToDoMailText : public ::testing::Test {
protected:
    void addItem(const QDate& due, const QStringList& description, bool done = false,
                 const QDate& schedule = QDate()) {
        LiveQuery q(folder.database(), QStringLiteral("TODO01"));
        q.append();
        if (due.isValid())
            q.field(QStringLiteral("Due")).setDateTime(QDateTime(due, QTime(0, 0)));
        if (schedule.isValid())
            q.field(QStringLiteral("ScheduleDate")).setDateTime(QDateTime(schedule, QTime(0, 0)));
        if (!description.isEmpty())
            q.field(QStringLiteral("Description")).setLines(description);
        q.field(QStringLiteral("Done")).setBoolean(done);
        // Every item gets the same CategoryNo of -1, so the category never tells the rows apart.
        q.field(QStringLiteral("CategoryNo")).setInteger(-1);
        q.post();
    }

    test::TempDataFolder folder;
};

TEST_F(ToDoMailText, AnEmptyListSaysSo) {
    // Emptying the table first makes the result depend only on the rows the test adds.
    folder.database().emptyTable(QStringLiteral("TODO01"));
    EXPECT_EQ(ToDoMailLines(folder.database()), QStringList{"The to-do list is empty."});
}

TEST_F(ToDoMailText, OneLinePerItemByDueDateDoneOnesIncluded) {
    folder.database().emptyTable(QStringLiteral("TODO01"));
    // The done item is still listed, at its due-date place.
    addItem(QDate(2025, 6, 30), {QStringLiteral("Tyres")}, true);
    // The blank first description line is dropped, and the other two are joined by one space into
    // "Oil change and filter".
    addItem(QDate(2025, 5, 1),
            {QStringLiteral(""), QStringLiteral("Oil change"), QStringLiteral("and filter")});
    // With no due date the line starts with a bare space and sorts ahead of every dated item.
    addItem(QDate(), {QStringLiteral("Wash the car")});
    // A schedule date but no description gives just the due date "5/1/25" as the line.
    addItem(QDate(2025, 5, 1), {}, false, QDate(2025, 4, 1));
    // The 300-character description is cut, so its line keeps 244 of the characters and ends in "
    // ...".
    addItem(QDate(2025, 7, 1), {QString(300, QLatin1Char('a'))});
    EXPECT_EQ(ToDoMailLines(folder.database()),
              (QStringList{" Wash the car", "5/1/25 Oil change and filter", "5/1/25",
                           "6/30/25 Tyres", "7/1/25  " + QString(244, QLatin1Char('a')) + " ..."}));
}

TEST_F(ToDoMailText, ItemsThatCannotBeReadLeaveANote) {
    // With the table gone the read fails, and the function returns the note as its only line
    // instead of throwing.
    folder.database().executeScript(QStringLiteral("DROP TABLE TODO01"));
    EXPECT_EQ(ToDoMailLines(folder.database()), QStringList{"to-do list not available"});
}

TEST(MailSettings, AreKeptUnderTheDialogsName) {
    // With the settings file removed, the first read gives a default-constructed TMailSettings.
    QFile::remove(SettingsStore::filePath());
    EXPECT_EQ(ReadMailSettings(), TMailSettings{});
    const TMailSettings values{"you@example.com", "copy@example.com", "", "me@example.com",
                               "mail.example.com"};
    WriteMailSettings(values);
    EXPECT_EQ(ReadMailSettings(), values);
    // The host is read back through FormSettings under the dialog name and the key sleHost, so
    // that is where the write put it.
    EXPECT_EQ(
        FormSettings(QStringLiteral("DlgEMailTodoList")).readString(QStringLiteral("sleHost")),
        QStringLiteral("mail.example.com"));
}

} // namespace
