// The insurance policy dialogs, used as a user uses them.
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "test_support.h"
#include "vehicles/ui/policy_deletion_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// TestToday is fed to FixedClock, so every run sees the same day; the policies added below expire
// on 2024-09-30, after it.
const QDate TestToday(2024, 3, 15);

// Each test gets its own temporary data folder, a clock pinned to TestToday and a MessageRecorder,
// whose recorded texts the tests compare with what the dialog should have said.
class PolicyDialogs : public ::testing::Test {
protected:
    int addPolicy(const QString& company, const QString& number, int todo = 0) {
        return folder.insertRow(QStringLiteral("vins"),
                                {{QStringLiteral("Company"), company},
                                 {QStringLiteral("PolNum"), number},
                                 {QStringLiteral("ExpDate"), QDate(2024, 9, 30)},
                                 {QStringLiteral("TodoID"), todo}});
    }
    // Adds a vpolnum row joining a vehicle key to a policy key; a successful deletion is expected
    // to leave no such rows.
    void link(int vehicle, int policy) {
        folder.insertRow(QStringLiteral("vpolnum"), {{QStringLiteral("VehRecID"), vehicle},
                                                     {QStringLiteral("InsRecID"), policy}});
    }
    Database& database() { return folder.database(); }

    TempDataFolder folder;
    FixedClock clock{TestToday};
    MessageRecorder messages;
};

} // namespace

// With one policy listed but none selected, Delete must warn, keep the dialog open and leave the
// vins row in place; Cancel then leaves Deleted() false.
TEST_F(PolicyDialogs, DeletionAsksForAPolicyFirst) {
    const int policy = addPolicy(QStringLiteral("Acme"), QStringLiteral("A-1"));
    TDlgVDelInsPol dialog(database());
    dialog.show();
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolList"));
    EXPECT_EQ(list->count(), 1);
    // The combo holds one item yet its current text is empty, so the dialog starts with nothing
    // selected.
    EXPECT_EQ(list->currentText(), QString());
    clickButton(dialog, QStringLiteral("ButtonDelete"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please select an insurance policy to "
                                                           "remove before clicking the Delete "
                                                           "button.")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(folder.countRows(QStringLiteral("vins"), QStringLiteral("InsRecID"), policy), 1);
    clickButton(dialog, QStringLiteral("ButtonCancel"));
    EXPECT_FALSE(dialog.Deleted());
}

TEST_F(PolicyDialogs, DeletionTakesThePolicyItsToDoAndLinks) {
    const int todo = folder.insertRow(QStringLiteral("TODO01"),
                                      {{QStringLiteral("Description"), QStringLiteral("premium")}});
    addPolicy(QStringLiteral("Acme"), QStringLiteral("A-1"));
    const int doomed = addPolicy(QStringLiteral("Best"), QStringLiteral("B-2"), todo);
    link(7, doomed);
    TDlgVDelInsPol dialog(database());
    dialog.show();
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolList"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Best, B-2"));
    list->setCurrentIndex(1);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditCompany"))->text(),
              QStringLiteral("Best"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditPolNum"))->text(),
              QStringLiteral("B-2"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditExpDate"))->text(),
              QStringLiteral("9/30/24"));
    clickButton(dialog, QStringLiteral("ButtonDelete"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(dialog.Deleted());
    EXPECT_EQ(dialog.SelectedKey(), doomed);
    // With no key column given, countRows counts the whole table; the one row left is Acme.
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum")), 0);
}

// Dropping vpolnum makes the deletion's database work fail. The dialog must raise exactly one
// Error message naming the data folder's path, keep Deleted() false and leave the policy row in
// place.
TEST_F(PolicyDialogs, AFailedDeletionIsToldAsADatabaseFailure) {
    const int policy = addPolicy(QStringLiteral("Acme"), QStringLiteral("A-1"));
    folder.runSql(QStringLiteral("DROP TABLE vpolnum"));
    TDlgVDelInsPol dialog(database());
    dialog.show();
    // Index 0 is the only policy, Acme.
    dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolList"))->setCurrentIndex(0);
    clickButton(dialog, QStringLiteral("ButtonDelete"));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
    EXPECT_EQ(messages.texts().first(),
              QStringLiteral("Attempt to delete insurance policy failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  folder.path() + QStringLiteral("."));
    EXPECT_FALSE(dialog.Deleted());
    EXPECT_EQ(folder.countRows(QStringLiteral("vins"), QStringLiteral("InsRecID"), policy), 1);
}
