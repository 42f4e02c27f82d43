/*
 * Drives the vehicle fuel dialog and its add/edit purchase dialog through their widgets, over a
 * temporary data folder, a fixed clock and recorded message boxes. Each test inserts purchase rows
 * for the one vehicle before `open()`, because the dialog reads them when it is built. Tests that
 * check what is kept across openings call `close()` and then `open()` again. Modal add and edit
 * dialogs are answered by callbacks handed to `ModalDriver::then()` before the click that opens
 * them. Figures are read through `result()`, which picks whichever of the two fields for a figure
 * is showing.
 */
#include "dialog_order.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "list_views.h"
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "test_support.h"
#include "vehicles/data/fuel_purchases.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "window_waits.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The dialogs' "today": the default end of both ranges, the default date of a new purchase and the
// limit of the future-date check.
const QDate TestDay(2024, 3, 15);

// Members are built in declaration order, so `folder` exists before `vehicle` inserts into it.
// They are destroyed in reverse, so `dialog` goes before the folder it reads.
class FuelDialog : public ::testing::Test {
protected:
    TempDataFolder folder;
    // Optional so a test can move today forward between two openings with `emplace`.
    std::optional<FixedClock> clock{TestDay};
    // Catches the message boxes the dialogs raise: `texts()` gives what was shown, and `answer()`
    // sets the reply to the next question.
    MessageRecorder messages;
    // The vehicle's name is the one the dialog's title ends with.
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("VehName"), QStringLiteral("Blue car")}});
    std::unique_ptr<TDlgVehFuel> dialog;

    void SetUp() override {
        // The sort of the list lasts as long as the program: each test starts on the first.
        FuelListSort() =
            ListSortOrder({QStringLiteral("PurchaseDate"), QStringLiteral("OdomReading"),
                           QStringLiteral("FuelAmount"), QStringLiteral("Cost")});
    }
    // Adds one purchase for the fixture's vehicle and returns its key. A reading or amount of 0
    // shows in the list as "Not Avail.".
    int purchase(const QDate& date, int reading, double fuel, double cost = 30) {
        return folder.insertRow(QStringLiteral("vfuelcp"),
                                {{QStringLiteral("VRecKey"), vehicle},
                                 {QStringLiteral("PurchaseDate"), date},
                                 {QStringLiteral("OdomReading"), reading},
                                 {QStringLiteral("FuelAmount"), fuel},
                                 {QStringLiteral("Cost"), cost}});
    }
    TDlgVehFuel& open() {
        // Builds a new dialog each time, replacing any earlier one, so it reads the rows and the
        // stored ranges as they are now.
        dialog = std::make_unique<TDlgVehFuel>(folder.database(), vehicle);
        dialog->show();
        // Waits until the window is shown on screen, so clicks and keys sent next reach it.
        test::waitForExposed(dialog.get());
        return *dialog;
    }
    void close() {
        // Closing through the button, rather than just destroying the dialog, lets it store its
        // ranges; the next `open()` shows what was kept.
        clickButton(*dialog, QStringLiteral("ButtonClose"));
        dialog.reset();
    }
    // Looks the control up by object name under `parent`; if none is found, the test fails with
    // the name.
    template <typename T> T* find(QWidget& parent, const char* name) {
        T* widget = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    template <typename T> T* find(const char* name) { return find<T>(*dialog, name); }
    QTreeView* list() { return find<QTreeView>("ListViewFuel"); }
    QStringList column(int c) { return columnTexts(*list(), c); }
    // Each figure has two fields: a text field used when there is nothing to compute, and a
    // numeric one. Whichever is visible is the one read, with padding trimmed.
    QString result(const char* numeric, const char* notAvailable) {
        if (find<QWidget>(notAvailable)->isVisible())
            return find<TFldSimpleField>(notAvailable)->Model().text().trimmed();
        return find<TFldCustomNumericField>(numeric)->Model().DisplayText().trimmed();
    }
    QString efficiency() { return result("FldNumericFuelEff", "FldSimpleFieldFuelEffNA"); }
    QString cost() { return result("FldNumericFieldTotalExp", "FldSimpleFieldTotalExpNA"); }
    void select(int row) { selectRow(*list(), row); }
};

} // namespace

// With no purchases the starts are empty and the ends are today. Edit and Delete stay disabled
// because there is no row to act on.
TEST_F(FuelDialog, WithNothingRecordedTheRangesEndToday) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Fuel Expenses/Efficiency For Blue car"));
    EXPECT_TRUE(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->IsEmpty());
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostEndDate")->GetAsDate(), TestDay);
    EXPECT_TRUE(find<TFldPictureField>("FldPictureFieldFuelEffStartDate")->IsEmpty());
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelEffEndDate")->GetAsDate(), TestDay);
    EXPECT_EQ(cost(), QStringLiteral("Data Not Avail."));
    EXPECT_EQ(efficiency(), QStringLiteral("Data Not Avail."));
    EXPECT_FALSE(find<QPushButton>("ButtonFuelEdit")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("ButtonFuelDelete")->isEnabled());
}

TEST_F(FuelDialog, ShowsCostAndEfficiencyOfItsPurchases) {
    // The cost of this row checks the thousands separator in the list and in the total.
    purchase(QDate(2024, 1, 5), 1000, 10, 30.25);
    purchase(QDate(2024, 1, 20), 1300, 12, 1234.5);
    purchase(QDate(2024, 2, 3), 1600, 9, 28);
    open();
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("1/5/24"), QStringLiteral("1/20/24"),
                                      QStringLiteral("2/3/24")}));
    EXPECT_EQ(column(1).at(1), QStringLiteral("1,300"));
    EXPECT_EQ(column(3).at(1), QStringLiteral("$1,234.50"));
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->GetAsDate(),
              QDate(2024, 1, 5));
    // 600 miles (1000 to 1600) over 22 units (10 + 12) gives 27.27. The last purchase's 9 units
    // are not counted.
    EXPECT_EQ(efficiency(), QStringLiteral("27.27"));
    // 30.25 + 1234.50 + 28 = 1292.75.
    EXPECT_EQ(cost(), QStringLiteral("$1,292.75"));
}

// Each purchase in the locale's formats; a reading or an amount left out
// shows as not available.
TEST_F(FuelDialog, ShowsEachPurchaseInTheLocalesFormats) {
    purchase(QDate(2024, 1, 5), 12345, 10.5, 1234.5);
    // Reading and amount are 0, so both show as not available.
    purchase(QDate(2024, 2, 5), 0, 0, 20);
    purchase(QDate(2024, 1, 20), 900, 0.75, 5);
    open();
    // The rows come out by date, so the third purchase inserted is row 1.
    EXPECT_EQ(rowTexts(*list(), 0),
              (QStringList{QStringLiteral("1/5/24"), QStringLiteral("12,345"),
                           QStringLiteral("10.5"), QStringLiteral("$1,234.50")}));
    EXPECT_EQ(rowTexts(*list(), 1), (QStringList{QStringLiteral("1/20/24"), QStringLiteral("900"),
                                                 QStringLiteral("0.75"), QStringLiteral("$5.00")}));
    EXPECT_EQ(rowTexts(*list(), 2),
              (QStringList{QStringLiteral("2/5/24"), QStringLiteral("Not Avail."),
                           QStringLiteral("Not Avail."), QStringLiteral("$20.00")}));
}

TEST_F(FuelDialog, ColumnClicksSortTheList) {
    purchase(QDate(2024, 1, 5), 1000, 10);
    purchase(QDate(2024, 2, 3), 900, 9);
    open();
    auto* header = list()->header();
    // Clicks 5 pixels inside the left edge of the section, halfway down, so the click lands on
    // that column's heading.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(column(0).first(), QStringLiteral("2/3/24")); // the date, first click: descending
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(column(1).first(), QStringLiteral("900")); // another column: ascending
}

// Each column sorted both ways: the date first descending (the list opens
// on it ascending), every other column first ascending.
TEST_F(FuelDialog, EachColumnSortsBothWays) {
    // The values are chosen so that each column orders the three purchases differently: readings
    // b, c, a; amounts a, c, b; costs c, a, b.
    purchase(QDate(2024, 1, 5), 3000, 8, 30);
    purchase(QDate(2024, 1, 20), 1000, 12, 45);
    purchase(QDate(2024, 2, 3), 2000, 10, 20);
    const QString a = QStringLiteral("1/5/24"), b = QStringLiteral("1/20/24"),
                  c = QStringLiteral("2/3/24");
    const struct {
        int column;
        QStringList firstClick;
        QStringList secondClick;
    } cases[] = {
        {0, {c, b, a}, {a, b, c}},
        {1, {b, c, a}, {a, c, b}},
        {2, {a, c, b}, {b, c, a}},
        {3, {c, a, b}, {b, a, c}},
    };
    open();
    // The clicks carry on from case to case. Each case moves to a new column, so its first click
    // gives that column's first direction.
    for (const auto& sorted : cases) {
        clickHeading(*list(), sorted.column);
        EXPECT_EQ(column(0), sorted.firstClick) << sorted.column;
        clickHeading(*list(), sorted.column);
        EXPECT_EQ(column(0), sorted.secondClick) << sorted.column;
    }
}

TEST_F(FuelDialog, AddingAPurchaseRefreshesListAndFigures) {
    purchase(QDate(2024, 1, 5), 1000, 10);
    open();
    ModalDriver driver;
    // Handed over before the Add click below, so it can fill in the modal dialog that click opens.
    driver.then([](QDialog& add) {
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding fuel record"));
        EXPECT_EQ(
            add.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDate"))->GetAsDate(),
            TestDay);
        typeInto(add, QStringLiteral("MoneyEditCost"), QStringLiteral("12.5"));
        typeInto(add, QStringLiteral("FldSimpleFieldOdomReading"), QStringLiteral("1300"));
        typeInto(add, QStringLiteral("FldSimpleFieldFuelAmount"), QStringLiteral("0.5"));
        clickButton(add, QStringLiteral("ButtonOK"));
    });
    clickButton(*dialog, QStringLiteral("ButtonFuelAdd"));
    // No message means the entry passed the dialog's checks.
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(rowCount(*list()), 2);
    EXPECT_EQ(column(2).last(), QStringLiteral("0.5"));
    // (1300 − 1000) / 10 = 30.00. The new purchase's 0.5 units are not counted.
    EXPECT_EQ(efficiency(), QStringLiteral("30.00")); // 300 on the 10 bought at 1000
    // The first purchase's default 30 plus the 12.50 typed here.
    EXPECT_EQ(cost(), QStringLiteral("$42.50"));
}

// A new vehicle's ranges have no start until its first purchase: the
// purchases added fill it, so both figures show without reopening, and the
// start is not stored, so it keeps following the first purchase.
TEST_F(FuelDialog, TheFirstPurchasesShowTheirFiguresAtOnce) {
    open();
    const struct {
        QDate date;
        const char* cost;
        const char* reading;
        const char* fuel;
    } bought[] = {{QDate(2024, 1, 5), "30", "1000", "10"},
                  {QDate(2024, 1, 20), "40", "1300", "12"},
                  {QDate(2024, 2, 3), "20", "1600", "9"}};
    for (const auto& b : bought) {
        // A new driver for each purchase, so each callback answers only the dialog its own click
        // opens.
        ModalDriver driver;
        driver.then([&b](QDialog& add) {
            add.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDate"))
                ->SetAsDate(b.date);
            typeInto(add, QStringLiteral("MoneyEditCost"), QLatin1String(b.cost));
            typeInto(add, QStringLiteral("FldSimpleFieldOdomReading"), QLatin1String(b.reading));
            typeInto(add, QStringLiteral("FldSimpleFieldFuelAmount"), QLatin1String(b.fuel));
            clickButton(add, QStringLiteral("ButtonOK"));
        });
        clickButton(*dialog, QStringLiteral("ButtonFuelAdd"));
    }
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->GetAsDate(),
              QDate(2024, 1, 5));
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelEffStartDate")->GetAsDate(),
              QDate(2024, 1, 5));
    // 30 + 40 + 20.
    EXPECT_EQ(cost(), QStringLiteral("$90.00"));
    EXPECT_EQ(efficiency(), QStringLiteral("27.27")); // (300 + 300) / (10 + 12)
    // No message here shows that the start filled in by the purchases is taken as a valid date.
    clickButton(*dialog, QStringLiteral("SpeedButtonFuelCalcCost"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    close();
    // Added while the dialog is closed and dated before the others; the start shown after
    // reopening moves back to it.
    purchase(QDate(2023, 12, 1), 700, 10, 10);
    open();
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->GetAsDate(),
              QDate(2023, 12, 1));
}

// A start the user typed, even one that does not read yet, is left as it is.
TEST_F(FuelDialog, APurchaseLeavesATypedStartAsItIs) {
    open();
    // Only month and day are typed, so the start does not read as a date yet.
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelEffStartDate"), QStringLiteral("0201"));
    ModalDriver driver;
    driver.then([](QDialog& add) {
        typeInto(add, QStringLiteral("MoneyEditCost"), QStringLiteral("30"));
        clickButton(add, QStringLiteral("ButtonOK"));
    });
    clickButton(*dialog, QStringLiteral("ButtonFuelAdd"));
    // The new purchase takes today's date, and the empty cost start is filled with it.
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->GetAsDate(), TestDay);
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelEffStartDate")->Model().text().trimmed(),
              QStringLiteral("02/01/"));
    EXPECT_EQ(cost(), QStringLiteral("$30.00"));
    // With one purchase and an unreadable start there is no efficiency to show.
    EXPECT_EQ(efficiency(), QStringLiteral("Data Not Avail."));
}

// An amount below one unit comes back into the edit and is kept by OK.
TEST_F(FuelDialog, EditingKeepsAnAmountBelowOne) {
    // Reading 0 means the edit dialog should open with an empty reading field.
    const int key = purchase(QDate(2024, 1, 5), 0, 0.75, 3);
    open();
    select(0);
    ModalDriver driver;
    driver.then([](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing fuel record"));
        auto* fuel = edit.findChild<TFldSimpleField*>(QStringLiteral("FldSimpleFieldFuelAmount"));
        EXPECT_EQ(fuel->GetAsFloat(), 0.75);
        EXPECT_TRUE(edit.findChild<TFldSimpleField*>(QStringLiteral("FldSimpleFieldOdomReading"))
                        ->IsEmpty());
        clickButton(edit, QStringLiteral("ButtonOK"));
    });
    clickButton(*dialog, QStringLiteral("ButtonFuelEdit"));
    // Reads the stored row by its key to check that OK did not round the amount.
    EXPECT_DOUBLE_EQ(folder.rowOf(QStringLiteral("vfuelcp"), QStringLiteral("FCPRecID"), key)
                         .value(QStringLiteral("FuelAmount"))
                         .toDouble(),
                     0.75);
}

TEST_F(FuelDialog, APurchaseDatedTomorrowIsRefused) {
    open();
    ModalDriver driver;
    // Captures `this` so the callback can check the recorder while the add dialog is still open.
    driver.then([this](QDialog& add) {
        auto* date = add.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDate"));
        date->SetAsDate(TestDay.addDays(1));
        typeInto(add, QStringLiteral("MoneyEditCost"), QStringLiteral("10"));
        clickButton(add, QStringLiteral("ButtonOK"));
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Date of fuel purchase cannot be a "
                                             "future date.  Please enter again.")});
        // The refused entry leaves the dialog open for correction; Cancel then closes it without
        // storing.
        EXPECT_TRUE(add.isVisible());
        clickButton(add, QStringLiteral("ButtonCancel"));
    });
    clickButton(*dialog, QStringLiteral("ButtonFuelAdd"));
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 0);
}

TEST_F(FuelDialog, DeleteAsksFirst) {
    purchase(QDate(2024, 1, 5), 1000, 10);
    purchase(QDate(2024, 1, 20), 1300, 12);
    open();
    select(0);
    // The reply is set before the click that asks the question.
    messages.answer(MsgReply::No);
    clickButton(*dialog, QStringLiteral("ButtonFuelDelete"));
    EXPECT_EQ(rowCount(*list()), 2);
    select(0);
    messages.answer(MsgReply::Yes);
    list()->setFocus();
    // The Delete key in the list asks the same question as the Delete button.
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(messages.texts().last(),
              QStringLiteral("Are you sure you want to delete the selected entry?"));
    EXPECT_EQ(rowCount(*list()), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 1);
    // The one purchase left gives no distance to divide.
    EXPECT_EQ(efficiency(), QStringLiteral("Data Not Avail."));
}

TEST_F(FuelDialog, RangeChecksOfTheRefreshButtons) {
    open();
    // Puts the start after the default end, which is today, 3/15/2024.
    find<TFldPictureField>("FldPictureFieldFuelEffStartDate")->SetAsDate(QDate(2024, 3, 20));
    clickButton(*dialog, QStringLiteral("SpeedButtonFuelCalcEff"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("The end date must be later than or the same as the start "
                                         "date, 3/20/2024.  Please enter again.")});
    // The failed check moves the focus to the end date, ready to be typed again.
    EXPECT_TRUE(find<QWidget>("FldPictureFieldFuelEffEndDate")->hasFocus());
    // Cleared so the next check is compared against its own message alone.
    messages.clear();
    clickButton(*dialog, QStringLiteral("SpeedButtonFuelCalcCost"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("The start date is not valid.  Please enter again.")});
}

// A range typed to end today ends on the day of the next opening.
TEST_F(FuelDialog, ARangeEndingTodayFollowsToday) {
    open();
    // Dates are typed as MMddyyyy digits.
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelCostStartDate"),
             QStringLiteral("01012024"));
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelEffEndDate"), QStringLiteral("02012024"));
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelEffStartDate"),
             QStringLiteral("01012023"));
    close();
    // Moved while the dialog is closed, so the next opening sees a day a week later.
    clock.emplace(TestDay.addDays(7));
    open();
    // A start typed by the user is kept across openings.
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->GetAsDate(),
              QDate(2024, 1, 1));
    // The cost end was never typed, so it stays at today and follows the new day.
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostEndDate")->GetAsDate(),
              TestDay.addDays(7));
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelEffEndDate")->GetAsDate(),
              QDate(2024, 2, 1));
    // Moved back to today: it follows today again.
    auto* end = find<TFldPictureField>("FldPictureFieldFuelEffEndDate");
    end->setFocus();
    // Emptied first so the digits typed next replace the old date rather than adding to it.
    end->ClearWindowText();
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelEffEndDate"),
             TestDay.addDays(7).toString(QStringLiteral("MMddyyyy")));
    close();
    // A further move shows that the end now follows today again.
    clock.emplace(TestDay.addDays(30));
    open();
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelEffEndDate")->GetAsDate(),
              TestDay.addDays(30));
}

// A start date cleared before closing comes back as the first purchase.
TEST_F(FuelDialog, AClearedStartComesBackAsTheFirstPurchase) {
    purchase(QDate(2023, 6, 1), 1000, 10);
    open();
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelCostStartDate"),
             QStringLiteral("01012024"));
    close();
    open();
    auto* start = find<TFldPictureField>("FldPictureFieldFuelCostStartDate");
    EXPECT_EQ(start->GetAsDate(), QDate(2024, 1, 1));
    // Typing nothing gives the field focus and a typing state; the keys below then erase its text.
    typeInto(*dialog, QStringLiteral("FldPictureFieldFuelCostStartDate"), QString());
    QTest::keyClick(start, Qt::Key_End);
    // Ten Backspaces from the end remove every character of a date written like 01/01/2024.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(start, Qt::Key_Backspace);
    // Stops here if any character is left, since the close that follows must store an empty start.
    ASSERT_TRUE(start->IsEmpty());
    close();
    open();
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldFuelCostStartDate")->GetAsDate(),
              QDate(2023, 6, 1));
}

TEST_F(FuelDialog, TabWalksTheListTheRangesAndThenClose) {
    purchase(QDate(2024, 1, 5), 1000, 10);
    open();
    dialog->activateWindow();
    test::waitForActive(dialog.get());
    QStringList order;
    // Records the focused control before each Tab. The first name is the control that has the
    // focus on opening, and the ninth shows the chain wrapping round to the list.
    for (int step = 0; step < 9; ++step) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Edit and Delete wait for a row to be chosen.
    EXPECT_EQ(order, (QStringList{QStringLiteral("ButtonFuelAdd"),
                                  QStringLiteral("FldPictureFieldFuelCostStartDate"),
                                  QStringLiteral("FldPictureFieldFuelCostEndDate"),
                                  QStringLiteral("SpeedButtonFuelCalcCost"),
                                  QStringLiteral("FldPictureFieldFuelEffStartDate"),
                                  QStringLiteral("FldPictureFieldFuelEffEndDate"),
                                  QStringLiteral("SpeedButtonFuelCalcEff"),
                                  QStringLiteral("ButtonClose"), QStringLiteral("ListViewFuel")}));
    // Tab reads the form as a page is read: Close sits below the ranges.
    select(0);
    // After a row is chosen, Edit and Delete join the chain. `mid(1, 3)` skips the list itself at
    // index 0.
    const QList<QWidget*> chain = tabChain(list());
    EXPECT_EQ(namesOf(chain).mid(1, 3),
              (QStringList{QStringLiteral("ButtonFuelAdd"), QStringLiteral("ButtonFuelEdit"),
                           QStringLiteral("ButtonFuelDelete")}));
    EXPECT_EQ(outOfReadingOrder(chain), QString());
}

// The dialog has no default button: Enter presses the button that has the
// focus, a Refresh included, and in the list edits the selected purchase.
TEST_F(FuelDialog, EnterPressesTheFocusedButtonAndEditsTheChosenPurchase) {
    purchase(QDate(2024, 1, 5), 1000, 10, 20);
    purchase(QDate(2024, 1, 20), 1300, 12, 30);
    open();
    // A button may be the default only while it has the focus; otherwise Enter anywhere would
    // press it.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() && !button->hasFocus())
            << qPrintable(button->objectName());

    auto* start = find<TFldPictureField>("FldPictureFieldFuelCostStartDate");
    start->SetAsDate(QDate(2024, 1, 20));
    // Fires the change handler as typing would, so the new start reaches the dialog.
    start->OnChange(start);
    auto* refresh = find<QWidget>("SpeedButtonFuelCalcCost");
    refresh->setFocus();
    QTest::keyClick(refresh, Qt::Key_Return);
    // Only the 1/20 purchase falls in the range from 1/20 to today: $30.00.
    EXPECT_EQ(cost(), QStringLiteral("$30.00"));
    // Enter on Refresh did not close the dialog.
    EXPECT_TRUE(dialog->isVisible());

    // The two callbacks run in order: the first on the dialog the Add key opens, the second on the
    // one Enter in the list opens.
    ModalDriver driver;
    driver.then([](QDialog& add) {
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding fuel record"));
        clickButton(add, QStringLiteral("ButtonCancel"));
    });
    driver.then([](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing fuel record"));
        EXPECT_EQ(
            edit.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDate"))->GetAsDate(),
            QDate(2024, 1, 20));
        clickButton(edit, QStringLiteral("ButtonCancel"));
    });
    auto* add = find<QPushButton>("ButtonFuelAdd");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    // Row 1 is the 1/20 purchase, with the list sorted by date ascending.
    select(1);
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Return);
    // Both modal dialogs were opened and handled.
    EXPECT_EQ(driver.seen().size(), 2);
    EXPECT_TRUE(dialog->isVisible());
}

TEST(FuelPurchaseDialog, TabReadsTheFormAndEnterPressesOk) {
    TempDataFolder folder;
    FixedClock clock(TestDay);
    MessageRecorder messages;
    const int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                         {{QStringLiteral("VehName"), QStringLiteral("Blue car")}});
    // Built directly with the caption "Add" rather than through the fuel dialog, so its own tab
    // order and keys can be checked.
    TDlgAddFuelCP add(folder.database(), vehicle, QStringLiteral("Add"), -1);
    add.show();
    test::waitForExposed(&add);
    const QList<QWidget*> chain =
        tabChain(add.findChild<QWidget*>(QStringLiteral("FldPictureFieldDate")));
    EXPECT_EQ(namesOf(chain),
              (QStringList{QStringLiteral("FldPictureFieldDate"), QStringLiteral("MoneyEditCost"),
                           QStringLiteral("FldSimpleFieldOdomReading"),
                           QStringLiteral("FldSimpleFieldFuelAmount"), QStringLiteral("ButtonOK"),
                           QStringLiteral("ButtonCancel")}));
    EXPECT_EQ(outOfReadingOrder(chain), QString());
    EXPECT_TRUE(add.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isDefault());

    // Enter on Cancel cancels; in a field it presses OK.
    auto* cancel = add.findChild<QPushButton*>(QStringLiteral("ButtonCancel"));
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    // Enter on a focused Cancel presses Cancel, not the default OK, and nothing is stored.
    EXPECT_EQ(add.result(), QDialog::Rejected);
    EXPECT_FALSE(add.isVisible());
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 0);

    // Shown again to check that Enter in a field presses OK.
    add.show();
    test::waitForExposed(&add);
    typeInto(add, QStringLiteral("MoneyEditCost"), QStringLiteral("12.5"));
    typeInto(add, QStringLiteral("FldSimpleFieldOdomReading"), QStringLiteral("1300"));
    QTest::keyClick(add.findChild<QWidget*>(QStringLiteral("FldSimpleFieldOdomReading")),
                    Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_TRUE(add.Changed());
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 1);
}
