/*
 * Drives the vehicle business-use dialog through its widgets, as a user would. The fixture builds
 * a temporary data folder holding one vehicle, fixes the clock at TestDay and collects the text of
 * each message box. Tests insert trip rows straight into the folder, then open the dialog and
 * compare list rows and total fields as displayed text. A nested modal form (add or edit record,
 * print options) is handled by a callback queued on a ModalDriver, so the callback must be queued
 * before the click that opens the form. Reports go to a PreviewPrinter, so their text can be
 * searched.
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
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "report_fixture.h"
#include "test_support.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "window_waits.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The day the fixed clock reports. Year to date is therefore 1/1/24 to 3/15/24, last year is all
// of 2023, and a new expense whose date is left untouched is dated 3/15/24.
const QDate TestDay(2024, 3, 15);

// Each test gets a fresh folder, clock, message recorder and vehicle, and the dialog stays
// unopened until open() is called.
class BusinessUseDialog : public ::testing::Test {
protected:
    TempDataFolder folder;
    FixedClock clock{TestDay};
    MessageRecorder messages;
    // Declared after folder because members are initialized in declaration order and this one
    // inserts into it. The add-trip form later starts its end reading at this COR value of 1100.
    int vehicle = folder.insertRow(
        QStringLiteral("vehicle"),
        {{QStringLiteral("VehName"), QStringLiteral("Blue car")}, {QStringLiteral("COR"), 1100}});
    // Stays null in tests that build a form directly without open(), so the one-argument find must
    // not be used there.
    std::unique_ptr<TDlgVehBussUse> dialog;

    void SetUp() override {
        // Clears the page remembered from an earlier run, so the dialog opens on page 0, as the
        // totals test expects.
        FormSettings(QStringLiteral("DlgVehBussUse")).remove(QStringLiteral("ActivePageIndex"));
    }
    // Any earlier dialog is destroyed and replaced. Waiting for exposure lets the clicks, key
    // presses and geometry checks that follow act on a mapped window.
    TDlgVehBussUse& open() {
        dialog = std::make_unique<TDlgVehBussUse>(folder.database(), vehicle);
        dialog->show();
        test::waitForExposed(dialog.get());
        return *dialog;
    }
    // A missing widget records a failure naming it, but the test goes on and the caller receives
    // null.
    template <typename T> T* find(QWidget& parent, const char* name) {
        T* widget = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    template <typename T> T* find(const char* name) { return find<T>(*dialog, name); }
    QTreeView* trips() { return find<QTreeView>("ListViewDistLog"); }
    QTreeView* expenses() { return find<QTreeView>("ListViewExpRecord"); }
    // Reads the field model's display text and trims it, so padding in the numeric field does not
    // affect comparisons such as "$0.00".
    QString shown(const char* name) {
        return find<TFldCustomNumericField>(name)->Model().DisplayText().trimmed();
    }
    // The end reading is 1000 plus the three distances, so trip(d, 70, 20, 10) stores readings
    // 1000 to 1100. Returns the new row's key.
    int trip(const QDate& date, int business, int commuter, int personal) {
        return folder.insertRow(
            QStringLiteral("vbdislog"),
            {{QStringLiteral("VRecKey"), vehicle},
             {QStringLiteral("TripDate"), date},
             {QStringLiteral("BussPurpose"), QStringLiteral("Client visit")},
             {QStringLiteral("OdomReadingBegin"), 1000},
             {QStringLiteral("OdomReadingEnd"), 1000 + business + commuter + personal},
             {QStringLiteral("BussDistance"), business},
             {QStringLiteral("CommDistance"), commuter},
             {QStringLiteral("PersonalDistance"), personal}});
    }
    // Clears the field first so the typed digits replace its text instead of adding to it, for
    // example replacing the pre-filled 1100 with 1050.
    static void typeCount(QDialog& d, const char* name, int value) {
        auto* field = d.findChild<TFldSimpleField*>(QLatin1String(name));
        field->ClearWindowText();
        typeInto(d, QLatin1String(name), QString::number(value));
    }
    // Reads the field's model text rather than the widget, trimmed.
    static QString fieldText(QDialog& d, const char* name) {
        return d.findChild<TFldSimpleField*>(QLatin1String(name))->Model().text().trimmed();
    }
    // The print options dialog, its period chosen by `choose`, and the report previewed.
    QString printReport(const std::function<void(QDialog&)>& choose) {
        // Lives until the report text has been read below.
        PreviewPrinter printer;
        ModalDriver driver;
        // Runs when the click below opens the options dialog. The callback chooses the period,
        // then presses Print.
        driver.then([&](QDialog& options) {
            EXPECT_EQ(options.windowTitle(), QStringLiteral("Print Options"));
            choose(options);
            clickButton(options, QStringLiteral("ButtonPrint"));
        });
        clickButton(*dialog, QStringLiteral("ButtonBussPrint"));
        // When nothing was printed (for example, Print was refused), this returns an empty string,
        // so every contains check fails.
        return printer.printed().isEmpty() ? QString() : printer.printed().first();
    }
};

} // namespace

// Readings and distances in thousands, as the fuel list shows its readings.
TEST_F(BusinessUseDialog, ShowsATripsReadingsGroupedInThousands) {
    trip(QDate(2024, 2, 1), 1070, 20, 10);
    open();
    // Columns run date, purpose, begin, end, business, commuter, personal. The end reading is 1000
    // + 1070 + 20 + 10 = 2100.
    EXPECT_EQ(rowTexts(*trips(), 0),
              (QStringList{QStringLiteral("2/1/24"), QStringLiteral("Client visit"),
                           QStringLiteral("1,000"), QStringLiteral("2,100"),
                           QStringLiteral("1,070"), QStringLiteral("20"), QStringLiteral("10")}));
}

TEST_F(BusinessUseDialog, OpensOnTheDistanceLogWithItsTotals) {
    trip(QDate(2024, 2, 1), 70, 20, 10);
    open();
    // The title carries the vehicle's name from the fixture row.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Business Use Info For Blue car"));
    EXPECT_EQ(find<QTabWidget>("PageControlBussUse")->currentIndex(), 0);
    ASSERT_EQ(rowCount(*trips()), 1);
    EXPECT_EQ(rowTexts(*trips(), 0).at(4), QStringLiteral("70"));
    EXPECT_EQ(shown("FldNumericTotalBussDist"), QStringLiteral("70"));
    EXPECT_EQ(shown("FldNumericFieldTotalExp"), QStringLiteral("$0.00"));
    // Edit stays disabled until a line is chosen in the list.
    EXPECT_FALSE(find<QPushButton>("ButtonDLEdit")->isEnabled());
}

// A trip from 1000 to 1100 with 20 commuting and 10 personal is 70 business.
TEST_F(BusinessUseDialog, AddingATripWorksOutItsBusinessDistance) {
    open();
    ModalDriver driver;
    driver.then([this](QDialog& add) {
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding distance log record"));
        // Before anything is typed, the end reading already holds the vehicle's 1100.
        EXPECT_EQ(fieldText(add, "FldSimpleFieldOREnd"), QStringLiteral("1100")); // the odometer
        typeInto(add, QStringLiteral("ComboBoxBussPurpose"), QStringLiteral("Client visit"));
        typeCount(add, "FldSimpleFieldORBegin", 1000);
        // 60 + 50 = 110 is more than the 100 traveled, so the calculation is refused with a
        // message and business stays 0.
        typeCount(add, "FldSimpleFieldCommDist", 60);
        typeCount(add, "FldSimpleFieldPerDist", 50);
        clickButton(add, QStringLiteral("SpeedButtonCalcBussDist"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                        "Commuter distance and personal distance cannot exceed "
                                        "the total distance traveled, 100.  Please make "
                                        "correction.")});
        EXPECT_EQ(fieldText(add, "FldSimpleFieldBussDist"), QStringLiteral("0"));
        // Cleared so the empty check after saving covers only the save.
        messages.clear();
        typeCount(add, "FldSimpleFieldCommDist", 20);
        typeCount(add, "FldSimpleFieldPerDist", 10);
        // 1100 - 1000 = 100 traveled, and 100 - 20 - 10 = 70 business.
        clickButton(add, QStringLiteral("SpeedButtonCalcBussDist"));
        EXPECT_EQ(fieldText(add, "FldSimpleFieldDistTraveled"), QStringLiteral("100"));
        EXPECT_EQ(fieldText(add, "FldSimpleFieldBussDist"), QStringLiteral("70"));
        clickButton(add, QStringLiteral("ButtonOK"));
    });
    clickButton(*dialog, QStringLiteral("ButtonDLAdd"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    ASSERT_EQ(rowCount(*trips()), 1);
    EXPECT_EQ(rowTexts(*trips(), 0).at(1), QStringLiteral("Client visit"));
    EXPECT_EQ(shown("FldNumericTotalBussDist"), QStringLiteral("70"));
}

// The distance traveled is worked out from the readings each time, never
// left from an earlier calculation.
TEST_F(BusinessUseDialog, EditingATripRecomputesTheDistanceTraveled) {
    trip(QDate(2024, 2, 1), 70, 20, 10);
    open();
    selectRow(*trips(), 0);
    ModalDriver driver;
    driver.then([this](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing distance log record"));
        // The form opens with 100 worked out from the stored readings 1000 and 1100.
        EXPECT_EQ(fieldText(edit, "FldSimpleFieldDistTraveled"), QStringLiteral("100"));
        // 1050 - 1000 = 50.
        typeCount(edit, "FldSimpleFieldOREnd", 1050);
        clickButton(edit, QStringLiteral("SpeedButtonCalcDist"));
        EXPECT_EQ(fieldText(edit, "FldSimpleFieldDistTraveled"), QStringLiteral("50"));
        // 990 is below the begin reading of 1000, so the distance becomes 0 and one message is
        // shown.
        typeCount(edit, "FldSimpleFieldOREnd", 990);
        clickButton(edit, QStringLiteral("SpeedButtonCalcDist"));
        EXPECT_EQ(fieldText(edit, "FldSimpleFieldDistTraveled"), QStringLiteral("0"));
        EXPECT_EQ(messages.texts().size(), 1);
        messages.clear();
        // OK is refused with the ordering message and the form stays open, so Cancel is needed to
        // close it; nothing is saved.
        clickButton(edit, QStringLiteral("ButtonOK"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                        "Odometer reading at beginning of trip cannot be larger "
                                        "than odometer reading at end of trip.  Please make "
                                        "correction.")});
        clickButton(edit, QStringLiteral("ButtonCancel"));
    });
    clickButton(*dialog, QStringLiteral("ButtonDLEdit"));
}

// The two calculate buttons say which figure each works out, each with an
// access key of its own (what they work out is tested above).
TEST_F(BusinessUseDialog, TheTwoCalculateButtonsSayWhatTheyWorkOut) {
    // The add form is built on its own, with key -1 as for a new record. The fixture's dialog
    // stays null here.
    TDlgAddEditBussDistLog add(folder.database(), vehicle, QStringLiteral("Add"), -1);
    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
    } buttons[] = {{"SpeedButtonCalcDist", "Calculate &traveled", Qt::Key_T},
                   {"SpeedButtonCalcBussDist", "Calculate &business", Qt::Key_B}};
    for (const auto& button : buttons) {
        // Uses the two-argument find so the search runs in the add form, not in the unopened
        // fixture dialog.
        const auto* shown = find<QToolButton>(add, button.name);
        EXPECT_EQ(shown->text(), QLatin1String(button.caption));
        // The letter after & in each caption becomes an Alt shortcut, giving Alt+T and Alt+B.
        EXPECT_EQ(shown->shortcut(), QKeySequence(Qt::ALT | button.key));
    }
}

TEST_F(BusinessUseDialog, EditAndDeleteNeedALine) {
    trip(QDate(2024, 2, 1), 70, 20, 10);
    open();
    // Forcing the button on lets the click reach the handler with no line chosen. The handler must
    // refuse and then disable the button again.
    find<QPushButton>("ButtonDLEdit")->setEnabled(true); // as the old form left it after a refill
    clickButton(*dialog, QStringLiteral("ButtonDLEdit"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("You must first click on a line in the "
                                                           "date column to edit it.")});
    EXPECT_FALSE(find<QPushButton>("ButtonDLEdit")->isEnabled());
    messages.clear();
    trips()->setFocus();
    // The Delete key in the list goes through the same no-line check as the Delete button.
    QTest::keyClick(trips(), Qt::Key_Delete);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("You must first click on a line in the "
                                                           "date column to delete it.")});
}

// A new type with a quote in its name; deleting its last expense takes the
// type with it, and the total shows 0.
TEST_F(BusinessUseDialog, ExpensesWithANewTypeAddedAndDeleted) {
    open();
    // Page 1 holds the expense list and its buttons.
    find<QTabWidget>("PageControlBussUse")->setCurrentIndex(1);
    ModalDriver driver;
    driver.then([](QDialog& add) {
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding expense record"));
        typeInto(add, QStringLiteral("ComboBoxExDesc"), QStringLiteral("Joe's Garage"));
        // The quotes must survive storing and listing, as the row check below shows.
        typeInto(add, QStringLiteral("ComboBoxExType"), QStringLiteral("Ferry \"east\""));
        typeInto(add, QStringLiteral("MoneyEditAmount"), QStringLiteral("12.5"));
        typeInto(add, QStringLiteral("MemoExNote"), QStringLiteral("round trip"));
        clickButton(add, QStringLiteral("ButtonOK"));
    });
    clickButton(*dialog, QStringLiteral("ButtonERAdd"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    ASSERT_EQ(rowCount(*expenses()), 1);
    EXPECT_EQ(rowTexts(*expenses(), 0).at(2), QStringLiteral("Ferry \"east\""));
    EXPECT_EQ(rowTexts(*expenses(), 0).at(3), QStringLiteral("$12.50"));
    EXPECT_EQ(rowTexts(*expenses(), 0).at(4), QStringLiteral("round trip"));
    EXPECT_EQ(shown("FldNumericFieldTotalExp"), QStringLiteral("$12.50"));
    // Typing an unlisted type has added exactly one user-entered type row.
    EXPECT_EQ(folder.countRows(QStringLiteral("vbextype"), QStringLiteral("UserEntered"), 1), 1);

    selectRow(*expenses(), 0);
    // The Yes reply is queued before the click so the confirmation is accepted. The date in the
    // question is the fixed day, because the add form's date was never typed.
    messages.answer(MsgReply::Yes);
    clickButton(*dialog, QStringLiteral("ButtonERDelete"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Are you sure you want to delete the selected entry dated "
                                         "3/15/24?")});
    EXPECT_EQ(rowCount(*expenses()), 0);
    EXPECT_EQ(shown("FldNumericFieldTotalExp"), QStringLiteral("$0.00"));
    // The user's type is removed together with its only expense.
    EXPECT_EQ(folder.countRows(QStringLiteral("vbextype"), QStringLiteral("UserEntered"), 1), 0);
}

TEST_F(BusinessUseDialog, EditingAnExpenseShowsItsType) {
    ExpenseEntry e;
    // Fields run date, description, type, amount, note lines; 550 cents shows as $5.50.
    e.expense = {QDate(2024, 2, 1),
                 QStringLiteral("City"),
                 QStringLiteral("Parking"),
                 Money::fromCents(550),
                 {QStringLiteral("lot 4")}};
    ASSERT_TRUE(SaveExpense(folder.database(), vehicle, -1, e,
                            ListExpenseTypes(folder.database()).value()));
    open();
    find<QTabWidget>("PageControlBussUse")->setCurrentIndex(1);
    selectRow(*expenses(), 0);
    ModalDriver driver;
    driver.then([](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing expense record"));
        auto* type = edit.findChild<QComboBox*>(QStringLiteral("ComboBoxExType"));
        EXPECT_EQ(type->currentText(), QStringLiteral("Parking"));
        // The stored type must be selected in the combo box's list, not just shown as text.
        EXPECT_GE(type->currentIndex(), 0);
        EXPECT_EQ(edit.findChild<QPlainTextEdit*>(QStringLiteral("MemoExNote"))->toPlainText(),
                  QStringLiteral("lot 4"));
        clickButton(edit, QStringLiteral("ButtonCancel"));
    });
    clickButton(*dialog, QStringLiteral("ButtonEREdit"));
}

// 70, 20 and 10 print as 70 %, 20 % and 10 % of the year to date.
TEST_F(BusinessUseDialog, PrintsTheDistanceLogOfTheYearToDate) {
    // The 2024 trips add up to 70 business, 20 commuter and 10 personal out of 100 traveled. The
    // 2023 trip lies outside year to date, so its 500 must not appear.
    trip(QDate(2024, 2, 1), 40, 10, 10);
    trip(QDate(2024, 3, 1), 30, 10, 0);
    trip(QDate(2023, 6, 1), 500, 0, 0);
    open();
    const QString text = printReport([](QDialog& options) {
        // Year to date is the default choice, and the begin date stays disabled until From is
        // chosen.
        EXPECT_TRUE(
            options.findChild<QRadioButton*>(QStringLiteral("RadioButtonYTD"))->isChecked());
        EXPECT_FALSE(
            options.findChild<QWidget*>(QStringLiteral("FldPictureFieldBeginDate"))->isEnabled());
    });
    for (const char* expected :
         {"Distance Log", "Vehicle: Blue car", "1/1/24 To 3/15/24", "70%", "20%", "10%"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String("500")));
}

TEST_F(BusinessUseDialog, LastYearIsTheWholeYearBefore) {
    open();
    // With the expense page current, the print button prints the expense record. Last year counted
    // from the fixed day is 2023.
    find<QTabWidget>("PageControlBussUse")->setCurrentIndex(1);
    const QString text = printReport(
        [](QDialog& options) { clickButton(options, QStringLiteral("RadioButtonLastYear")); });
    EXPECT_TRUE(text.contains(QLatin1String("Expense Record"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QLatin1String("1/1/23 To 12/31/23"))) << qPrintable(text);
}

// Dates changed after "From" was chosen are the ones printed.
TEST_F(BusinessUseDialog, FromPrintsTheDatesAsTheyStand) {
    trip(QDate(2024, 1, 10), 40, 10, 10);
    open();
    const QString text = printReport([](QDialog& options) {
        // The begin date is typed before From is chosen, then both dates are changed. Only the
        // final 1/1/24 to 1/31/24 may be printed, which includes the 1/10/24 trip.
        typeInto(options, QStringLiteral("FldPictureFieldBeginDate"), QStringLiteral("12012023"));
        clickButton(options, QStringLiteral("RadioButtonFromTo"));
        typeInto(options, QStringLiteral("FldPictureFieldEndDate"), QStringLiteral("12312023"));
        typeInto(options, QStringLiteral("FldPictureFieldBeginDate"), QStringLiteral("01012024"));
        typeInto(options, QStringLiteral("FldPictureFieldEndDate"), QStringLiteral("01312024"));
    });
    EXPECT_TRUE(text.contains(QLatin1String("1/1/24 To 1/31/24"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QLatin1String("1/10/24"))) << qPrintable(text);
}

TEST_F(BusinessUseDialog, FromNeedsBothDates) {
    open();
    ModalDriver driver;
    driver.then([this](QDialog& options) {
        clickButton(options, QStringLiteral("RadioButtonFromTo"));
        typeInto(options, QStringLiteral("FldPictureFieldBeginDate"), QStringLiteral("01012024"));
        // With only the begin date filled, Print is refused and the options dialog stays open
        // until Cancel.
        clickButton(options, QStringLiteral("ButtonPrint"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter the ending date.")});
        EXPECT_TRUE(options.isVisible());
        clickButton(options, QStringLiteral("ButtonCancel"));
    });
    clickButton(*dialog, QStringLiteral("ButtonBussPrint"));
}

// Tab reads each page from the tabs down to Close; Enter presses Close only
// where no button has the focus, and in a list it edits the chosen record.
TEST_F(BusinessUseDialog, TabReadsEachPageAndEnterPressesTheFocusedButton) {
    trip(QDate(2024, 2, 1), 70, 20, 10);
    open();
    // Close is the default button, so Enter presses it where no button has the focus.
    EXPECT_TRUE(find<QPushButton>("ButtonClose")->isDefault());
    selectRow(*trips(), 0);
    QWidget* tabs = find<QTabWidget>("PageControlBussUse")->findChild<QTabBar*>();
    // The chain starts at the tab bar, so mid(1) drops the tab bar itself and leaves the page's
    // widgets in order.
    QList<QWidget*> chain = tabChain(tabs);
    EXPECT_EQ(namesOf(chain).mid(1),
              (QStringList{QStringLiteral("ListViewDistLog"), QStringLiteral("ButtonDLAdd"),
                           QStringLiteral("ButtonDLEdit"), QStringLiteral("ButtonDLDelete"),
                           QStringLiteral("ButtonBussPrint"), QStringLiteral("ButtonClose")}));
    EXPECT_EQ(outOfReadingOrder(chain), QString());
    find<QTabWidget>("PageControlBussUse")->setCurrentIndex(1);
    chain = tabChain(tabs);
    // The expense page's chain holds the list, Add, Print and Close.
    EXPECT_EQ(namesOf(chain).mid(1),
              (QStringList{QStringLiteral("ListViewExpRecord"), QStringLiteral("ButtonERAdd"),
                           QStringLiteral("ButtonBussPrint"), QStringLiteral("ButtonClose")}));
    EXPECT_EQ(outOfReadingOrder(chain), QString());
    find<QTabWidget>("PageControlBussUse")->setCurrentIndex(0);

    // The two callbacks are used in order: the first for Enter on Add, the second for Enter in the
    // list.
    ModalDriver driver;
    driver.then([](QDialog& add) {
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding distance log record"));
        clickButton(add, QStringLiteral("ButtonCancel"));
    });
    driver.then([](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing distance log record"));
        clickButton(edit, QStringLiteral("ButtonCancel"));
    });
    auto* add = find<QPushButton>("ButtonDLAdd");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    trips()->setFocus();
    selectRow(*trips(), 0);
    QTest::keyClick(trips(), Qt::Key_Return);
    // Both forms opened, and the main dialog stayed visible, so Enter did not fall through to
    // Close.
    EXPECT_EQ(driver.seen().size(), 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

// The seven columns of the distance log side by side, none cut at the edge.
TEST_F(BusinessUseDialog, TheDistanceLogShowsAllItsColumns) {
    // A seven-digit reading and a long purpose make the columns as wide as they get.
    for (int day = 1; day <= 3; ++day)
        folder.insertRow(QStringLiteral("vbdislog"),
                         {{QStringLiteral("VRecKey"), vehicle},
                          {QStringLiteral("TripDate"), QDate(2024, 2, day)},
                          {QStringLiteral("BussPurpose"),
                           QStringLiteral("Client visit, Riverside office and the warehouse")},
                          {QStringLiteral("OdomReadingBegin"), 1000000},
                          {QStringLiteral("OdomReadingEnd"), 1000100},
                          {QStringLiteral("BussDistance"), 100},
                          {QStringLiteral("CommDistance"), 0},
                          {QStringLiteral("PersonalDistance"), 0}});
    open();
    QHeaderView* header = trips()->header();
    // Column 6, the last of the seven, must end inside the viewport.
    EXPECT_LE(header->sectionViewportPosition(6) + header->sectionSize(6),
              trips()->viewport()->width());
    EXPECT_FALSE(trips()->horizontalScrollBar()->isVisible());
}

TEST_F(BusinessUseDialog, RecordDialogsReadDownTheFormWithOkTheDefault) {
    struct Case {
        std::unique_ptr<QDialog> dialog;
        QStringList order;
    };
    Database& db = folder.database();
    // Each form is listed with its expected Tab order. The last two entries are always OK or
    // Print, then Cancel.
    Case cases[] = {
        {std::make_unique<TDlgAddEditBussDistLog>(db, vehicle, QStringLiteral("Add"), -1),
         {"FldPictureFieldTripDate", "ComboBoxBussPurpose", "FldSimpleFieldORBegin",
          "FldSimpleFieldOREnd", "SpeedButtonCalcDist", "FldSimpleFieldCommDist",
          "FldSimpleFieldPerDist", "SpeedButtonCalcBussDist", "ButtonOK", "ButtonCancel"}},
        {std::make_unique<TDlgAddEditBussExpRec>(db, vehicle, QStringLiteral("Add"), -1),
         {"FldPictureFieldExpDate", "ComboBoxExDesc", "ComboBoxExType", "MoneyEditAmount",
          "MemoExNote", "ButtonOK", "ButtonCancel"}},
        {std::make_unique<TDlgPrnBussDistLog>(db, vehicle, BusinessReportKind::DistanceLog,
                                              DistanceLogSort()),
         {"RadioButtonFromTo", "FldPictureFieldBeginDate", "FldPictureFieldEndDate", "ButtonPrint",
          "ButtonCancel"}},
    };
    for (Case& c : cases) {
        QDialog& d = *c.dialog;
        d.show();
        test::waitForExposed(&d);
        // The period's dates open to Tab once From is chosen, which Tab then stops on.
        if (d.findChild<QRadioButton*>(QStringLiteral("RadioButtonFromTo")))
            clickButton(d, QStringLiteral("RadioButtonFromTo"));
        // The chain is collected from the first expected widget, so the names compare one to one
        // with the list.
        const QList<QWidget*> chain = tabChain(d.findChild<QWidget*>(c.order.first()));
        EXPECT_EQ(namesOf(chain), c.order) << qPrintable(d.objectName());
        EXPECT_EQ(outOfReadingOrder(chain), QString()) << qPrintable(d.objectName());
        // The second-to-last name is the button that must be the default.
        const QString ok = c.order.at(c.order.size() - 2);
        EXPECT_TRUE(d.findChild<QPushButton*>(ok)->isDefault()) << qPrintable(d.objectName());
        // Enter on the focused Refresh works the distance out; the dialog stays.
        if (auto* refresh = d.findChild<QWidget*>(QStringLiteral("SpeedButtonCalcDist"))) {
            // Only the distance log form has this button. Its end reading starts at the vehicle's
            // 1100, so a begin of 1000 gives 100.
            typeCount(static_cast<QDialog&>(d), "FldSimpleFieldORBegin", 1000);
            refresh->setFocus();
            QTest::keyClick(refresh, Qt::Key_Return);
            EXPECT_EQ(fieldText(d, "FldSimpleFieldDistTraveled"), QStringLiteral("100"));
            EXPECT_TRUE(d.isVisible());
        }
        // Enter on Cancel cancels.
        auto* cancel = d.findChild<QPushButton*>(QStringLiteral("ButtonCancel"));
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << qPrintable(d.objectName());
        // Enter on a focused Cancel rejects the form instead of pressing the default button.
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // No form wrote a trip or an expense while being tabbed through and cancelled.
    EXPECT_EQ(folder.countRows(QStringLiteral("vbdislog")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("vbexrec")), 0);
}
