#include "entryfields/widgets/picture_field.h"
#include "form_steps.h"
#include "list_views.h"
#include "organizer/ui/todo_dialog.h"
#include "organizer/ui/todo_list_window.h"
#include "organizer_fixture.h"
#include "platform/core/clock.h"
#include "platform/ui/message_dialogs.h"
#include "window_waits.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The same date the FixedClock below holds, so items seeded from it fall where the window's ranges
// expect.
const QDate today(2025, 1, 31);
// Shown after every click on the tick column, whether or not an item changed.
const QString Reminder =
    QStringLiteral("Please remember to update your latest data from the related dialog box.");

class TodoListWindow : public ::testing::Test {
protected:
    TodoListWindow() {
        data.addTodo(today.addDays(-1), QStringLiteral("Wash the car"), 0);
        data.addTodo(today, QStringLiteral("Oil change"), 0);
        data.addTodo(today.addDays(5), QStringLiteral("Buy bread"), 4);
        data.addTodo(today.addDays(9), QStringLiteral("Call the garage"), 0, true);
    }

    // The window as the pages open it: in this program's mode.
    std::unique_ptr<TTodoListForm> open(int productMode = 0) {
        // The grid pointer is taken from the form returned here, so the helpers work on the window
        // opened last and open() must come before them.
        auto form = std::make_unique<TTodoListForm>(data.db(), productMode);
        form->show();
        grid = child<QTreeView>(*form, "SGTasks");
        return form;
    }

    // The descriptions of the listed items; the rows past them are empty.
    QStringList descriptions() const {
        // The grid pads to its row count with blank rows; removing empty texts leaves the listed
        // items in display order.
        QStringList listed = columnTexts(*grid, 2);
        listed.removeAll(QString());
        return listed;
    }
    QString cell(int row, int column) const { return rowTexts(*grid, row).at(column); }

    void clickCell(int row, int column) {
        // Clicks the centre of the cell on the viewport, so the view's own mouse handling runs as
        // it does for a user: selection and the tick toggle.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    OrganizerData data;
    // Expectations such as a default due date of 2025-01-31 rest on this date.
    FixedClock clock{today};
    MessageRecorder messages;
    // Set by open() to the form's grid.
    QTreeView* grid = nullptr;
};

// Product mode 0 opens on one month and Automobile. Yesterday's item is hidden because past items
// show only under All, and Buy bread is Food. The done item shows yes and a struck-out
// description. The 36 data rows match the grid's starting size.
TEST_F(TodoListWindow, OpensOnThisProgramsCategoryForTheNextMonth) {
    auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mobrivex To-do's List"));
    EXPECT_EQ(child<QComboBox>(*form, "CBTime")->currentText(), QStringLiteral("In one month"));
    EXPECT_EQ(child<QComboBox>(*form, "CBCategory")->currentText(), QStringLiteral("Automobile"));
    EXPECT_EQ(descriptions(), (QStringList{"Oil change", "Call the garage"}));
    EXPECT_EQ(cell(1, 0), QStringLiteral("yes"));
    EXPECT_TRUE(grid->model()->index(1, 2).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(grid->model()->index(0, 2).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(cell(0, 3), QStringLiteral("Automobile"));
    EXPECT_EQ(rowCount(*grid), 36); // 37 rows with the heading
    EXPECT_EQ(headings(*grid), (QStringList{" Done", " Due Date", "   Description", " Category"}));
}

// Today leaves the single item due today. All with All Categories lists the four items in due-date
// order, yesterday first, and Buy bread in row 2 names Food.
TEST_F(TodoListWindow, RangeAndCategoryChoices) {
    auto form = open();
    choose(*form, "CBTime", QStringLiteral("Today"));
    EXPECT_EQ(descriptions(), (QStringList{"Oil change"}));
    choose(*form, "CBCategory", QStringLiteral("All Categories"));
    choose(*form, "CBTime", QStringLiteral("All"));
    EXPECT_EQ(descriptions(),
              (QStringList{"Wash the car", "Oil change", "Buy bread", "Call the garage"}));
    EXPECT_EQ(cell(2, 3), QStringLiteral("Food"));
}

TEST_F(TodoListWindow, TickingAnItemAndAnEmptyLine) {
    auto form = open();
    clickCell(0, 0);
    EXPECT_EQ(cell(0, 0), QStringLiteral("yes"));
    EXPECT_TRUE(grid->model()->index(0, 2).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_TRUE(
        data.folder().rowOf("TODO01", "Todoid", form->ListedIds().at(0)).value("Done").toBool());
    clickCell(5, 0); // no item there: nothing changes, the reminder all the same
    EXPECT_EQ(messages.texts(), (QStringList{Reminder, Reminder}));
    // Oil change and the seeded Call the garage are done; the click on row 5 added none.
    EXPECT_EQ(data.folder().countRows("TODO01", "Done", 1), 2);
}

// The tick cell is selected alone; any other cell selects its row. A refill
// keeps the current cell.
TEST_F(TodoListWindow, TheTickCellIsSelectedAloneAndAnyOtherCellItsRow) {
    // Clicking the description selects row 1. Clicking the tick cell replaces that selection with
    // the one cell and also toggles its item. Clicking the category cell selects row 0 and enables
    // Edit, and both the current cell (0, 3) and the button survive the category change.
    auto form = open();
    QItemSelectionModel* selection = grid->selectionModel();
    const auto selected = [&](int row, int column) {
        return selection->isSelected(grid->model()->index(row, column));
    };
    clickCell(1, 2);
    EXPECT_TRUE(selection->isRowSelected(1, {}));
    clickCell(0, 0);
    EXPECT_TRUE(selected(0, 0));
    EXPECT_FALSE(selected(0, 2));
    EXPECT_FALSE(selected(1, 2));
    clickCell(0, 3);
    EXPECT_TRUE(selection->isRowSelected(0, {}));
    EXPECT_TRUE(child<QPushButton>(*form, "BtnEdit")->isEnabled());

    choose(*form, "CBCategory", QStringLiteral("All Categories"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 3);
    EXPECT_TRUE(child<QPushButton>(*form, "BtnEdit")->isEnabled());
}

// After a click on an empty row Edit stays disabled; calling the slots directly gets one message
// each.
TEST_F(TodoListWindow, EditAndDeleteNeedAListedItem) {
    auto form = open();
    clickCell(5, 2);
    EXPECT_FALSE(child<QPushButton>(*form, "BtnEdit")->isEnabled());
    form->BtnEditClick();
    form->BtnDeleteClick();
    EXPECT_EQ(messages.texts(), (QStringList{"Please Select one item to edit.",
                                             "Please select one item in the table to delete."}));
    // Clicking a listed row enables Delete.
    clickCell(0, 2);
    EXPECT_TRUE(child<QPushButton>(*form, "BtnDelete")->isEnabled());
}

TEST_F(TodoListWindow, DeletingAsksFirst) {
    auto form = open();
    clickCell(0, 2);
    messages.answer(MsgReply::No);
    QTest::mouseClick(child<QPushButton>(*form, "BtnDelete"), Qt::LeftButton);
    EXPECT_EQ(descriptions().size(), 2);
    messages.answer(MsgReply::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(descriptions(), (QStringList{"Call the garage"}));
    EXPECT_EQ(messages.texts(), (QStringList{"Are you sure you want to delete this item?",
                                             "Are you sure you want to delete this item?"}));
    EXPECT_EQ(data.folder().countRows("TODO01"), 3);
}

TEST_F(TodoListWindow, AddingThroughTheDialogWithNoCategory) {
    auto form = open();
    choose(*form, "CBCategory", QStringLiteral("All Categories"));
    ModalDriver driver;
    // Registered before the double click that opens the dialog; it fills the memo and confirms
    // with OK.
    driver.then(QStringLiteral("DlgATodoForm"), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add To-Do Item"));
        EXPECT_EQ(child<QComboBox>(dialog, "CBCategory")->currentText(), QStringLiteral("<none>"));
        auto* memo = child<QPlainTextEdit>(dialog, "MemoDescription");
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("Renew the "));
        // Return in the memo breaks the line instead of pressing OK. The stored text is "Renew the
        // licence", with the break dropped and nothing added, and the blank comes from the first
        // line's own end.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("licence"));
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    // A double click on a line without an item adds one.
    const QRect empty = grid->visualRect(grid->model()->index(10, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, empty.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty.center());
    ASSERT_TRUE(descriptions().contains(QStringLiteral("Renew the licence")))
        << descriptions().join(QLatin1Char('|')).toStdString()
        << messages.texts().join(QLatin1Char('|')).toStdString();
    const int added =
        form->ListedIds().at(descriptions().indexOf(QStringLiteral("Renew the licence")));
    const QVariantMap row = data.folder().rowOf("TODO01", "Todoid", added);
    EXPECT_EQ(row.value("CategoryNo").toInt(), -1);
    EXPECT_EQ(row.value("ModType").toInt(), 132);
    EXPECT_TRUE(row.value("Due").toString().startsWith(QStringLiteral("2025-01-31")));
    // An item without a category shows an empty category cell.
    EXPECT_EQ(cell(descriptions().indexOf(QStringLiteral("Renew the licence")), 3), QString());
}

TEST_F(TodoListWindow, AnItemSavedOutsideTheRangeOrCategoryShownIsListedAndSelected) {
    const struct {
        int dueIn;
        QString category;
        QString range;
        QString shown;
    } cases[] = {{60, QStringLiteral("Automobile"), QStringLiteral("In six months"),
                  QStringLiteral("Automobile")},
                 {3, QStringLiteral("<none>"), QStringLiteral("In one month"),
                  QStringLiteral("All Categories")},
                 {400, QStringLiteral("Food"), QStringLiteral("All"), QStringLiteral("Food")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range.toStdString() + " " + c.shown.toStdString());
        // A fresh window per case, so no case inherits an earlier case's range or category.
        auto form = open();
        const QString text = QStringLiteral("Due in %1 days").arg(c.dueIn);
        ModalDriver driver;
        driver.then(QStringLiteral("DlgATodoForm"), [&](QDialog& dialog) {
            choose(dialog, "CBCategory", c.category);
            QTest::keyClicks(child<QPlainTextEdit>(dialog, "MemoDescription"), text);
            // The date is set on the field directly rather than typed.
            child<TFldPictureField>(dialog, "FldPFDate")->SetAsDate(today.addDays(c.dueIn));
            QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(*form, "BtnAdd"), Qt::LeftButton);
        EXPECT_EQ(child<QComboBox>(*form, "CBTime")->currentText(), c.range);
        EXPECT_EQ(child<QComboBox>(*form, "CBCategory")->currentText(), c.shown);
        const int row = int(descriptions().indexOf(text));
        ASSERT_GE(row, 0);
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(row, {}));
        EXPECT_TRUE(child<QPushButton>(*form, "BtnEdit")->isEnabled());
    }
}

// Oil change, Call the garage and the 40 items due tomorrow make 42 in range, so the grid grows
// from 37 rows to 49, 48 below the heading. Today refills it with a single item but keeps the 48
// rows.
TEST_F(TodoListWindow, TheGridGrowsByTwelveRows) {
    for (int i = 0; i < 40; ++i)
        data.addTodo(today.addDays(1), QStringLiteral("Item %1").arg(i), 0);
    auto form = open();
    EXPECT_EQ(rowCount(*grid), 48);
    choose(*form, "CBTime", QStringLiteral("Today"));
    EXPECT_EQ(rowCount(*grid), 48); // never shrinks
    EXPECT_EQ(descriptions().size(), 1);
}

// ---- The to-do dialog ----------------------------------------------------------

class TodoDialog : public TodoListWindow {};

TEST_F(TodoDialog, EditingShowsTheItemAndSavesItsCategory) {
    const int id = data.addTodo(today.addDays(3), QStringLiteral("Buy tyres"), 4);
    TDlgATodoForm dialog(data.db(), id);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit To-Do Item"));
    EXPECT_EQ(child<QComboBox>(dialog, "CBCategory")->currentText(), QStringLiteral("Food"));
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "MemoDescription")->toPlainText(),
              QStringLiteral("Buy tyres"));
    EXPECT_EQ(child<TFldPictureField>(dialog, "FldPFDate")->GetAsDate(), today.addDays(3));
    auto* category = child<QComboBox>(dialog, "CBCategory");
    category->setCurrentIndex(category->findText(QStringLiteral("Travel")));
    QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    // OK hides the dialog, and Cancelled reports false.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(data.folder().rowOf("TODO01", "Todoid", id).value("CategoryNo").toInt(), 11);
}

TEST_F(TodoDialog, ATypedCategoryIsAddedToTheList) {
    // Id 0 opens the dialog for a new item.
    TDlgATodoForm dialog(data.db(), 0);
    dialog.show();
    auto* category = child<QComboBox>(dialog, "CBCategory");
    category->setCurrentText(QStringLiteral("Boat club"));
    child<QPlainTextEdit>(dialog, "MemoDescription")
        ->setPlainText(QStringLiteral("Paint the hull"));
    QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    ASSERT_FALSE(dialog.isVisible());
    const int categoryNo =
        data.folder().rowOf("TODO01", "Todoid", dialog.TodoId()).value("CategoryNo").toInt();
    EXPECT_EQ(categoryNo, 12);

    // The list names the user's category.
    auto form = open(-1);
    choose(*form, "CBTime", QStringLiteral("All"));
    const int row = descriptions().indexOf(QStringLiteral("Paint the hull"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(row, 3), QStringLiteral("Boat club"));
}

// OK checks the description first: an empty one gets a message and keeps the dialog open. A due
// date two days past asks for confirmation; No keeps the dialog open and writes nothing, and Yes
// saves and closes.
TEST_F(TodoDialog, ChecksOnOk) {
    TDlgATodoForm dialog(data.db(), 0);
    dialog.show();
    auto* ok = child<QPushButton>(dialog, "OKBtn");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), (QStringList{"Please enter the description."}));
    EXPECT_TRUE(dialog.isVisible());

    child<QPlainTextEdit>(dialog, "MemoDescription")->setPlainText(QStringLiteral("Late"));
    child<TFldPictureField>(dialog, "FldPFDate")->SetAsDate(today.addDays(-2));
    // Drops the first message, so the next comparison sees only the question.
    messages.clear();
    messages.answer(MsgReply::No);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), (QStringList{"The due date is past date, record it anyway?"}));
    EXPECT_TRUE(dialog.isVisible());
    // Still only the four seeded rows.
    EXPECT_EQ(data.folder().countRows("TODO01"), 4);

    messages.answer(MsgReply::Yes);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(data.folder().countRows("TODO01"), 5);
}

TEST_F(TodoDialog, TabOrderAndDefaultButton) {
    TDlgATodoForm dialog(data.db(), 0);
    dialog.show();
    EXPECT_EQ(tabOrder(child<QWidget>(dialog, "CBCategory"), 5),
              (QStringList{"CBCategory", "MemoDescription", "FldPFDate", "OKBtn", "CancelBtn"}));
    // Being the default button lets Enter in a field that does not take it accept the dialog.
    EXPECT_TRUE(child<QPushButton>(dialog, "OKBtn")->isDefault());
}

// Enter in the date field saves, also once the user has tabbed onto the
// buttons and back.
TEST_F(TodoDialog, EnterInTheDateFieldSavesAfterTheFocusWasOnTheButtons) {
    // QApplication::focusWidget reports focus only within the active window, and the tab steps
    // below are checked through it, so the dialog must be active first.
    TDlgATodoForm dialog(data.db(), 0);
    dialog.show();
    dialog.activateWindow();
    test::waitForActive(&dialog);
    child<QPlainTextEdit>(dialog, "MemoDescription")->setPlainText(QStringLiteral("Wax"));
    auto* date = child<TFldPictureField>(dialog, "FldPFDate");
    date->setFocus(Qt::TabFocusReason);
    // Two Tabs from the date field pass OK and land on Cancel; two Backtabs return to the date
    // field.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(dialog, "CancelBtn"));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), date);
    // Return in the date field still triggers OK after focus has been on the buttons, so the fifth
    // row is written.
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(data.folder().countRows("TODO01"), 5);
}

// Cancel closes without writing, leaving the four seeded rows.
TEST_F(TodoDialog, CancelWritesNothing) {
    TDlgATodoForm dialog(data.db(), 0);
    dialog.show();
    child<QPlainTextEdit>(dialog, "MemoDescription")->setPlainText(QStringLiteral("Never"));
    QTest::mouseClick(child<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(data.folder().countRows("TODO01"), 4);
}

} // namespace
