// The maintenance dialog and its item dialogs, used as a user uses them.
#include "dialog_driver.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "list_views.h"
#include "maintenance_fixture.h"
#include "modal_driver.h"
#include "platform/core/locale_provider.h"
#include "platform/core/scope_guard.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "reports/preview/preview.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/maintenance_items.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"
#include "vehicles/ui/vehicle_index_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Pointer-taking shorthands over the shared list helpers, so the tests can pass the result of
// child<QTreeView>() straight in.
QStringList lineTexts(QTreeView* list, int row) {
    return rowTexts(*list, row);
}

QStringList column(QTreeView* list, int index) {
    return columnTexts(*list, index);
}

// Scrolls the header until the section's left edge is in view, then clicks five pixels inside it
// at half the header's height. Without the scroll, a section beyond the visible width would have a
// viewport position outside the viewport, and the click would land on another section or on
// nothing.
void clickHeader(QTreeView* list, int section) {
    QHeaderView* header = list->header();
    list->horizontalScrollBar()->setValue(header->sectionPosition(section));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

void select(QTreeView* list, int row) {
    selectRow(*list, row);
}

// Its members hold the keys that addTwoItems creates, and messages records every message box the
// dialogs raise, so tests can check the texts and steer the answers.
class MaintenanceDialogs : public MaintenanceFixture {
protected:
    // The maintenance dialog stores its last page under this key. Removing it makes every test
    // open on the schedule page, whatever an earlier test left behind.
    void SetUp() override {
        FormSettings(QStringLiteral("DlgMaintenance")).remove(QStringLiteral("ActivePageIndex"));
    }

    // Oil change, due in May, with its to-do; tires due in April.
    void addTwoItems() {
        oilTodo = AddTodoItem(db(), QStringLiteral("Maint. due for Family Car: Oil change"),
                              QDate(2024, 5, 1))
                      .value();
        oil = addItem(QStringLiteral("Oil change"), 3000, 3,
                      {{QStringLiteral("NextMDueMiles"), 27000},
                       {QStringLiteral("NextMDueDate"), QDate(2024, 5, 1)},
                       {QStringLiteral("TodoID"), oilTodo}});
        tires = addItem(QStringLiteral("Rotate tires"), 7500, 6,
                        {{QStringLiteral("NextMDueMiles"), 30000},
                         {QStringLiteral("NextMDueDate"), QDate(2024, 4, 1)},
                         {QStringLiteral("LastMPerfDate"), QDate(2023, 10, 1)}});
    }

    // Zero until addTwoItems runs; tests that skip it must not use these keys.
    int oil = 0;
    int oilTodo = 0;
    int tires = 0;
    // answer() sets the reply to the next question. Without it, the questions below are taken as
    // answered Yes.
    MessageRecorder messages;
};

using ItemDialogs = MaintenanceDialogs;

} // namespace

// The road of one typical request: add a vehicle, open its maintenance from
// its index page, record a performed maintenance.
TEST_F(MaintenanceDialogs, TheRoadOfAPerformedMaintenance) {
    // One template exists before the vehicle is added, so the first visit to the maintenance
    // dialog builds exactly one schedule row from it.
    addTemplate(QStringLiteral("Oil change"), 3000, 3, 5000, 3);
    std::optional<int> car;
    {
        // The wizard runs modally inside ExecuteAddVehicle. The driver's step fills its pages in
        // order and clicks Next four times; the last click, on the final page, acts as Finish.
        ModalDriver wizard;
        wizard.then([](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("CBMake"))
                ->setCurrentText(QStringLiteral("Kia"));
            typeInto(d, QStringLiteral("EditModel"), QStringLiteral("Rio"));
            typeInto(d, QStringLiteral("EditYear"), QStringLiteral("2019"));
            clickButton(d, QStringLiteral("ButtonNext"));
            typeInto(d, QStringLiteral("EditOdometer"), QStringLiteral("25000"));
            typeInto(d, QStringLiteral("EditMilesPerYear"), QStringLiteral("12000"));
            clickButton(d, QStringLiteral("ButtonNext"));
            // Picks the first vehicle type in the list.
            d.findChild<QListWidget*>(QStringLiteral("ListBoxType"))->setCurrentRow(0);
            clickButton(d, QStringLiteral("ButtonNext"));
            clickButton(d, QStringLiteral("ButtonNext")); // Finish
        });
        // The optional stays empty unless a vehicle key comes back, and the ASSERT below stops the
        // test in that case.
        car = ExecuteAddVehicle(db());
    }
    ASSERT_TRUE(car);

    TFormMaintIndex page(db(), *car);
    showActive(page);
    // The label acts as the link to the maintenance dialog. It is clicked only at the end of this
    // test, after the driver's step is set, because the dialog it opens is modal and the click
    // does not return until that dialog closes.
    auto* link = child<QWidget>(page, QStringLiteral("LabelMaintenance"));
    ASSERT_TRUE(link->isEnabled());
    int mid = 0;
    int oldTodo = 0;
    ModalDriver modal;
    // Runs inside the modal maintenance dialog opened by the link click below. An ASSERT that
    // fails here leaves only this lambda, not the test.
    modal.then([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vehicle Maintenance"));
        EXPECT_EQ(child<QLabel>(dialog, QStringLiteral("LabelTitleMaintPage"))->text(),
                  QStringLiteral("Maintenance Schedule For Kia, Rio"));
        // Built on this first visit from the templates.
        auto* schedule = child<QTreeView>(dialog, QStringLiteral("ListViewSched"));
        ASSERT_EQ(rowCount(*schedule), 1);
        // The next due date is shown although nothing has been performed yet, and the frequency
        // column reads miles/months as 3,000/3.
        EXPECT_EQ(lineTexts(schedule, 0),
                  (QStringList{"Oil change", " Not Available ", shortDateText(QDate(2024, 5, 15)),
                               "3,000/3"}));
        // The schedule row's key lives in the first cell's UserRole. With it, the row can be read
        // back from the database after the dialog has closed.
        mid = schedule->model()->index(0, 0).data(Qt::UserRole).toInt();
        // Kept before performing, because performing puts a new to-do key in the row. The old key
        // is needed to check that its to-do was marked done.
        oldTodo = scheduleRowOf(*car, mid).value(QStringLiteral("TodoID")).toInt();
        select(schedule, 0);
        // A driver of its own: the outer one waits in this step while the perform dialog runs.
        ModalDriver performing;
        performing.then([](QDialog& perform) {
            // The perform dialog opens filled from the selected row and the vehicle: the item's
            // name, today's date and the odometer entered in the wizard.
            EXPECT_EQ(child<QLineEdit>(perform, QStringLiteral("EditWhat"))->text(),
                      QStringLiteral("Oil change"));
            EXPECT_EQ(child<TFldPictureField>(perform, QStringLiteral("FldPictureFieldDate"))
                          ->GetAsDate(),
                      MaintenanceToday);
            EXPECT_EQ(child<TFldSimpleField>(perform, QStringLiteral("FldSimpleFieldOdometer"))
                          ->GetAsInteger(),
                      25000);
            typeInto(perform, QStringLiteral("ComboBoxProvider"), QStringLiteral("Corner Garage"));
            typeInto(perform, QStringLiteral("MoneyEditCost"), QStringLiteral("42.50"));
            clickButton(perform, QStringLiteral("ButtonOK"));
        });
        // Blocks while the perform dialog runs under the inner driver; only its OK returns control
        // here.
        clickButton(dialog, QStringLiteral("ButtonSPerform"));
        // seen() lists the class names of the dialogs the driver handled, so this proves the
        // button opened exactly one dialog, the perform dialog.
        EXPECT_EQ(performing.seen(), QStringList{QStringLiteral("mobrivex::TDlgVehUpdateMaint")});

        // The history row and the schedule row's next due date, shown at once.
        auto* log = child<QTreeView>(dialog, QStringLiteral("ListViewLog"));
        // Both lists are refreshed while the maintenance dialog stays open; it is not reopened.
        ASSERT_EQ(rowCount(*log), 1);
        EXPECT_EQ(lineTexts(log, 0),
                  (QStringList{"Oil change", shortDateText(MaintenanceToday), "25,000", "$42.50",
                               "0", "0", " Yes ", "Corner Garage"}));
        EXPECT_EQ(lineTexts(schedule, 0),
                  (QStringList{"Oil change", shortDateText(MaintenanceToday),
                               shortDateText(QDate(2024, 6, 14)), "3,000/3"}));
        // Closing ends the outer modal loop, so the link click below returns and the database
        // checks can follow.
        clickButton(dialog, QStringLiteral("ButtonClose"));
    });
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(modal.seen(), QStringList{QStringLiteral("mobrivex::TDlgMaintenance")});

    // Next due one interval on: 3,000 miles (before 3 months) in 91 days.
    const QVariantMap row = scheduleRowOf(*car, mid);
    // 25,000 read at performing plus the 3,000-mile interval gives 28,000. At the 12,000 miles a
    // year entered in the wizard, 3,000 miles is a quarter year, the 91 days.
    EXPECT_EQ(row.value(QStringLiteral("NextMDueMiles")).toInt(), 28000);
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), QStringLiteral("2024-06-14"));
    // The old to-do done, a new one due then.
    EXPECT_EQ(todo(oldTodo).value(QStringLiteral("Done")).toInt(), 1);
    const QVariantMap newTodo = todo(row.value(QStringLiteral("TodoID")).toInt());
    // The new to-do's text names the vehicle as make and model, like the dialog title.
    EXPECT_EQ(newTodo.value(QStringLiteral("Description")).toString(),
              QStringLiteral("Maint. due for Kia, Rio: Oil change"));
    EXPECT_EQ(newTodo.value(QStringLiteral("Due")).toString(),
              QStringLiteral("2024-06-14 00:00:00"));
    EXPECT_EQ(newTodo.value(QStringLiteral("Done")).toInt(), 0);
    // Typing an unknown provider in the perform dialog adds it to the business addresses when the
    // record is saved.
    EXPECT_EQ(FindBizId(db(), QStringLiteral("Corner Garage"), 0).value() > 0, true);
    // The streamed texts appear only on failure, showing which messages came up.
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(MaintenanceDialogs, ScheduleButtonsFollowTheSelectionAndHeadersSort) {
    addTwoItems();
    TDlgMaintenance dialog(db(), vehicleKey);
    showActive(dialog);
    auto* schedule = child<QTreeView>(dialog, QStringLiteral("ListViewSched"));
    // Ascending by due date at first.
    EXPECT_EQ(column(schedule, 0), (QStringList{"Rotate tires", "Oil change"}));
    // With no row selected, the three row buttons are disabled; selecting any row enables them.
    for (const char* name : {"ButtonSPerform", "ButtonSEdit", "ButtonSDelete"})
        EXPECT_FALSE(child<QPushButton>(dialog, name)->isEnabled()) << name;
    select(schedule, 0);
    for (const char* name : {"ButtonSPerform", "ButtonSEdit", "ButtonSDelete"})
        EXPECT_TRUE(child<QPushButton>(dialog, name)->isEnabled()) << name;

    clickHeader(schedule, 0); // first click on a column: ascending
    EXPECT_EQ(column(schedule, 0), (QStringList{"Oil change", "Rotate tires"}));
    // A second click on the same column reverses its order.
    clickHeader(schedule, 0);
    EXPECT_EQ(column(schedule, 0), (QStringList{"Rotate tires", "Oil change"}));
    clickHeader(schedule, 2); // due date, flipped to descending
    EXPECT_EQ(column(schedule, 0), (QStringList{"Oil change", "Rotate tires"}));
    // Column 1 holds the last performed date: the oil item has none, and tires was done on
    // 2023-10-01.
    EXPECT_EQ(column(schedule, 1),
              (QStringList{" Not Available ", shortDateText(QDate(2023, 10, 1))}));

    // The flags outlive the dialog; the sort column does not.
    TDlgMaintenance again(db(), vehicleKey);
    // Trace: the new dialog sorts by due date again, the default column, but keeps the descending
    // flag that the last click set for it. So oil (May) comes before tires (April), the reverse of
    // the opening order.
    EXPECT_EQ(column(child<QTreeView>(again, QStringLiteral("ListViewSched")), 0),
              (QStringList{"Oil change", "Rotate tires"}));
}

TEST_F(MaintenanceDialogs, DeletingAnItemAsksAndTakesItOutOfUse) {
    addTwoItems();
    TDlgMaintenance dialog(db(), vehicleKey);
    showActive(dialog);
    auto* schedule = child<QTreeView>(dialog, QStringLiteral("ListViewSched"));

    // The Delete key without a line chosen tells how to choose one.
    schedule->setFocus();
    // The Delete key on the list acts like the Delete button. With no selection, it answers with a
    // hint instead of a question.
    QTest::keyClick(schedule, Qt::Key_Delete);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please first select a line in the maintenance description"
                                         " column of the maintenance schedule table.")});
    messages.clear();

    // Row 1 is oil, since the list is still in its default order by due date.
    select(schedule, 1);
    // The No is used up by this one question; the Delete key below meets the default Yes.
    messages.answer(MsgReply::No);
    clickButton(dialog, QStringLiteral("ButtonSDelete"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Are you sure you want to delete \"Oil change\"?")});
    // The confirmation is asked in an Information box.
    EXPECT_EQ(messages.messages().at(0).kind, MsgKind::Information);
    EXPECT_EQ(rowCount(*schedule), 2);

    select(schedule, 1);
    QTest::keyClick(schedule, Qt::Key_Delete); // answered Yes
    EXPECT_EQ(column(schedule, 0), QStringList{QStringLiteral("Rotate tires")});
    EXPECT_EQ(scheduleRow(oil).value(QStringLiteral("Activated")).toInt(), 0);
    EXPECT_TRUE(todo(oilTodo).isEmpty());
}

TEST_F(MaintenanceDialogs, LogListTotalsWarrantiesAndDeletes) {
    // With an empty log there is nothing to edit or delete, so those buttons are off. Printing
    // stays possible, and the ComboBoxShow chooser is hidden.
    TDlgMaintenance empty(db(), vehicleKey);
    auto* total = child<TFldNumericField>(empty, QStringLiteral("FldNumericFieldTotalCosts"));
    EXPECT_EQ(total->GetAsFloat(), 0.0);
    EXPECT_FALSE(child<QPushButton>(empty, QStringLiteral("ButtonLEdit"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(empty, QStringLiteral("ButtonLDelete"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(empty, QStringLiteral("ButtonLPrint"))->isEnabled());
    EXPECT_TRUE(child<QComboBox>(empty, QStringLiteral("ComboBoxShow"))->isHidden());

    // Battery carries a warranty in both months and distance; Wipers has one in months only, and
    // MRType 0.
    addLogRow(QStringLiteral("Battery"), QDate(2024, 1, 5), 24000,
              {{QStringLiteral("RCost"), 120.0},
               {QStringLiteral("WarrMon"), 36},
               {QStringLiteral("WarrMile"), 36000},
               {QStringLiteral("SProvider"), QStringLiteral("Battery Barn")}});
    addLogRow(QStringLiteral("Wipers"), QDate(2024, 2, 5), 24500,
              {{QStringLiteral("RCost"), 19.99},
               {QStringLiteral("WarrMon"), 12},
               {QStringLiteral("MRType"), 0}});
    TDlgMaintenance dialog(db(), vehicleKey);
    showActive(dialog);
    child<QTabWidget>(dialog, QStringLiteral("PageControlMaint"))->setCurrentIndex(1);
    auto* log = child<QTreeView>(dialog, QStringLiteral("ListViewLog"));
    // Wipers (2024-02-05) is above Battery (2024-01-05).
    EXPECT_EQ(column(log, 0), (QStringList{"Wipers", "Battery"})); // newest first
    EXPECT_EQ(column(log, 6), (QStringList{" Yes ", " No "}));
    // Worked total: 120.00 + 19.99 = 139.99.
    EXPECT_EQ(
        child<TFldNumericField>(dialog, QStringLiteral("FldNumericFieldTotalCosts"))->GetAsFloat(),
        139.99);

    clickHeader(log, 6); // "Warr. Expired?" sorts by the warranty distance
    EXPECT_EQ(column(log, 0), (QStringList{"Wipers", "Battery"}));
    // The second click on the same column reverses the order.
    clickHeader(log, 6);
    EXPECT_EQ(column(log, 0), (QStringList{"Battery", "Wipers"}));

    // After the reversed sort, row 0 is Battery, so Battery is the row deleted.
    select(log, 0);
    EXPECT_TRUE(child<QPushButton>(dialog, QStringLiteral("ButtonLDelete"))->isEnabled());
    // No answer is set, so the question is taken as Yes and the row goes.
    clickButton(dialog, QStringLiteral("ButtonLDelete"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Are you sure you want to delete \"Battery\"?")});
    EXPECT_EQ(column(log, 0), QStringList{QStringLiteral("Wipers")});
    // The total is recomputed from what remains, leaving only the Wipers' 19.99.
    EXPECT_EQ(
        child<TFldNumericField>(dialog, QStringLiteral("FldNumericFieldTotalCosts"))->GetAsFloat(),
        19.99);
    // The delete left nothing selected, so the button is disabled again.
    EXPECT_FALSE(child<QPushButton>(dialog, QStringLiteral("ButtonLDelete"))->isEnabled());
}

// The old mask held 99,999.99 at most and showed stars beyond.
TEST_F(MaintenanceDialogs, ATotalOfSixFiguresIsShown) {
    // Worked total: 98,765.43 + 24,691.35 = 123,456.78, six figures before the point.
    addLogRow(QStringLiteral("Engine"), QDate(2023, 1, 5), 20000,
              {{QStringLiteral("RCost"), 98765.43}});
    addLogRow(QStringLiteral("Gearbox"), QDate(2023, 2, 5), 21000,
              {{QStringLiteral("RCost"), 24691.35}});
    TDlgMaintenance dialog(db(), vehicleKey);
    auto* total = child<TFldNumericField>(dialog, QStringLiteral("FldNumericFieldTotalCosts"));
    // Both the shown text and the stored value are checked, so a display too narrow for the number
    // cannot pass on the value alone.
    EXPECT_EQ(total->Model().DisplayText().trimmed(), QStringLiteral("$123,456.78"));
    EXPECT_DOUBLE_EQ(total->GetAsFloat(), 123456.78);
}

// A currency kept without decimals: the log's costs still show their cents,
// as the total does.
TEST_F(MaintenanceDialogs, TheLogShowsCentsWhateverTheLocalesCurrencyDigits) {
    addLogRow(QStringLiteral("Wipers"), QDate(2023, 1, 5), 20000,
              {{QStringLiteral("RCost"), 1019.99}});
    // The locale in force is kept first, and ScopeExit puts it back whenever the test leaves this
    // scope, even through a failed ASSERT, so later tests see the usual locale.
    const LocaleValues kept = LocaleProvider::current();
    const ScopeExit restore([&] { LocaleProvider::setOverride(kept); });
    LocaleValues noCents = kept;
    // Zero currency digits. The dialog is built after the override, so it is made under these
    // values.
    noCents.intl[QStringLiteral("iCurrDigits")] = QStringLiteral("0");
    LocaleProvider::setOverride(noCents);
    TDlgMaintenance dialog(db(), vehicleKey);
    // Column 3 is the cost; it still shows two decimals.
    EXPECT_EQ(column(child<QTreeView>(dialog, QStringLiteral("ListViewLog")), 3),
              QStringList{QStringLiteral("$1,019.99")});
    EXPECT_EQ(child<TFldNumericField>(dialog, QStringLiteral("FldNumericFieldTotalCosts"))
                  ->Model()
                  .DisplayText()
                  .trimmed(),
              QStringLiteral("$1,019.99"));
}

TEST_F(MaintenanceDialogs, TheActivePageIsRememberedAndPrintButtonsAnswerEnter) {
    {
        TDlgMaintenance dialog(db(), vehicleKey);
        showActive(dialog);
        // Page 0 is the schedule and page 1 the log. The default button follows the page, so Enter
        // prints the page shown.
        auto* pages = child<QTabWidget>(dialog, QStringLiteral("PageControlMaint"));
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_TRUE(child<QPushButton>(dialog, QStringLiteral("ButtonPrint"))->isDefault());
        pages->setCurrentIndex(1);
        EXPECT_TRUE(child<QPushButton>(dialog, QStringLiteral("ButtonLPrint"))->isDefault());
        // Closing through the button stores the page index, so the dialog built below opens on
        // page 1.
        clickButton(dialog, QStringLiteral("ButtonClose"));
    }
    TDlgMaintenance dialog(db(), vehicleKey);
    showActive(dialog);
    EXPECT_EQ(child<QTabWidget>(dialog, QStringLiteral("PageControlMaint"))->currentIndex(), 1);
}

TEST_F(MaintenanceDialogs, KilometresNameTheirColumns) {
    // The unit is switched before the dialog is built.
    useKilometres();
    TDlgMaintenance dialog(db(), vehicleKey);
    // Column 3 of the schedule and columns 2 and 4 of the log carry the unit in their headings.
    EXPECT_EQ(headings(*child<QTreeView>(dialog, QStringLiteral("ListViewSched"))).at(3),
              QStringLiteral(" Frequency (KM/Mon) "));
    auto* log = child<QTreeView>(dialog, QStringLiteral("ListViewLog"));
    EXPECT_EQ(headings(*log).at(2), QStringLiteral(" Kilometer "));
    EXPECT_EQ(headings(*log).at(4), QStringLiteral(" Warr. (Km.)"));
}

TEST_F(MaintenanceDialogs, PrintShowsThePreviewAndGivesTheDialogBack) {
    addTwoItems();
    TDlgMaintenance dialog(db(), vehicleKey);
    showActive(dialog);
    // Both flags are set only inside the timer callback, once the preview has finished rendering.
    bool previewed = false;
    bool dialogDisabled = false;
    // Parented to the dialog so that it is deleted with it. It is started before the click,
    // because the click does not return until the preview has been closed, and only this timer
    // closes it.
    auto* poll = new QTimer(&dialog);
    QObject::connect(poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<TRpStandardPreview*>(window);
            if (!preview || !preview->isVisible())
                continue;
            // While the printer is missing, not finished or still working, the callback returns
            // and waits for the next tick.
            const TRpPrinter* printer = preview->Preview().Printer();
            if (!printer || printer->Status() != TRpStatus::Finished || printer->Working())
                return;
            // Stopped first, so that later ticks can neither close the preview again nor overwrite
            // the flags.
            poll->stop();
            previewed = preview->StatusText() == QStringLiteral("Page 1 of 1");
            // Read while the preview is still open: the dialog is expected to be disabled only
            // while the preview lives.
            dialogDisabled = !dialog.isEnabled();
            // Closing the preview lets clickButton return. The last check then shows the dialog
            // was enabled again.
            preview->close();
        }
    });
    poll->start(1);
    clickButton(dialog, QStringLiteral("ButtonPrint"));
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(dialogDisabled);
    EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(ItemDialogs, PerformChecksItsFieldsInOrder) {
    addTwoItems();
    // The oil item on a vehicle whose odometer reads 25,000, the limit for the mileage checked
    // below.
    TDlgVehUpdateMaint perform(db(), vehicle(), oil);
    showActive(perform);
    EXPECT_EQ(perform.windowTitle(), QStringLiteral("Updating Maintenance Record"));
    EXPECT_TRUE(child<QPushButton>(perform, QStringLiteral("ButtonOK"))->isDefault());
    // For this item, the reminder box is hidden and unchecked.
    EXPECT_TRUE(child<QCheckBox>(perform, QStringLiteral("CheckBoxReminder"))->isHidden());
    EXPECT_FALSE(child<QCheckBox>(perform, QStringLiteral("CheckBoxReminder"))->isChecked());
    EXPECT_TRUE(LooksReadOnly(child<QWidget>(perform, QStringLiteral("EditWhat"))));

    // 25,100 is above the current reading of 25,000, so OK is refused first on the mileage.
    typeInto(perform, QStringLiteral("FldSimpleFieldOdometer"), QStringLiteral("25100"));
    clickButton(perform, QStringLiteral("ButtonOK"));
    settle();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Mileage at time of maintenance cannot be larger than the"
                                         " current odometer reading, 25000.  Please enter"
                                         " again.")});
    // Focus goes back to the field in error, so the user can retype it.
    EXPECT_TRUE(
        child<TFldSimpleField>(perform, QStringLiteral("FldSimpleFieldOdometer"))->hasFocus());

    // Each later step fixes the previous fault and meets the next check: first the provider, then
    // a warranty given in months without a distance.
    messages.clear();
    typeInto(perform, QStringLiteral("FldSimpleFieldOdometer"), QStringLiteral("24900"));
    clickButton(perform, QStringLiteral("ButtonOK"));
    settle();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please enter service provider before saving record.")});

    messages.clear();
    typeInto(perform, QStringLiteral("ComboBoxProvider"), QStringLiteral("Quick Lube"));
    typeInto(perform, QStringLiteral("FldSimpleFieldWarrMons"), QStringLiteral("12"));
    clickButton(perform, QStringLiteral("ButtonOK"));
    settle();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please enter warranty distance before proceeding.")});
    EXPECT_TRUE(
        child<TFldSimpleField>(perform, QStringLiteral("FldSimpleFieldWarrDist"))->hasFocus());
    // No history row is written while any check fails.
    EXPECT_EQ(countRows(QStringLiteral("vehmhist")), 0);

    messages.clear();
    // Once every field passes, the dialog accepts and marks itself changed. It writes one history
    // row and one CalInfo row, and it adds the provider as a business.
    typeInto(perform, QStringLiteral("FldSimpleFieldWarrDist"), QStringLiteral("12000"));
    clickButton(perform, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(perform.Changed());
    EXPECT_EQ(perform.result(), QDialog::Accepted);
    EXPECT_EQ(countRows(QStringLiteral("vehmhist")), 1);
    EXPECT_EQ(countRows(QStringLiteral("CalInfo")), 1);
    EXPECT_GT(FindBizId(db(), QStringLiteral("Quick Lube"), 0).value(), 0);
}

TEST_F(ItemDialogs, TheAddressButtonPutsTheProviderInTheAddressBook) {
    addTwoItems();
    TDlgVehUpdateMaint perform(db(), vehicle(), oil);
    showActive(perform);
    // The provider is typed, not picked, so it has no business record yet.
    typeInto(perform, QStringLiteral("ComboBoxProvider"), QStringLiteral("Corner Garage"));
    ModalDriver modal;
    modal.then([](QDialog& address) {
        EXPECT_EQ(child<QLineEdit>(address, QStringLiteral("EditBizName"))->text(),
                  QStringLiteral("Corner Garage"));
        // The address dialog opens with the typed name, and its OK saves the business.
        clickButton(address, QStringLiteral("OKBtn"));
    });
    clickButton(perform, QStringLiteral("ButtonAddress"));
    EXPECT_EQ(modal.seen(), QStringList{QStringLiteral("mobrivex::TDlgBusinessAddr")});
    const int bizId = FindBizId(db(), QStringLiteral("Corner Garage"), 0).value();
    ASSERT_GT(bizId, 0);
    // The combo keeps the text and now carries the new business key as item data.
    auto* providers = child<QComboBox>(perform, QStringLiteral("ComboBoxProvider"));
    EXPECT_EQ(providers->currentText(), QStringLiteral("Corner Garage"));
    EXPECT_EQ(providers->currentData().toInt(), bizId);
}

TEST_F(ItemDialogs, AddingAnItemOutOfUseTakesTheRecommendation) {
    addTwoItems();
    // Being out of use, it is the one item the add dialog offers in its list; oil and tires are
    // active and not listed.
    const int wipers =
        addItem(QStringLiteral("Wiper blades"), 12000, 12, {{QStringLiteral("Activated"), false}});
    // A log row with the same description gives the date and mileage that the recommendation
    // starts from.
    addLogRow(QStringLiteral("Wiper blades"), QDate(2024, 1, 15), 24000);
    TDlgAddMaint add(db(), vehicle(), QStringLiteral("Add"));
    showActive(add);
    EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding Maintenance"));
    // With an item to offer, the list takes the place of the plain description edit.
    auto* list = child<QComboBox>(add, QStringLiteral("ComboBoxMaintList"));
    EXPECT_TRUE(child<QLineEdit>(add, QStringLiteral("EditMaintDesc"))->isHidden());
    ASSERT_EQ(list->count(), 1);

    list->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the
    // signal is emitted by hand to make the dialog fill its fields.
    emit list->activated(0);
    EXPECT_EQ(child<TFldSimpleField>(add, QStringLiteral("FldSimpleFieldRecMiles"))->GetAsInteger(),
              12000);
    EXPECT_EQ(child<TFldSimpleField>(add, QStringLiteral("FldSimpleFieldRecMons"))->GetAsInteger(),
              12);
    // Done 60 days ago at 24,000: 12,000 miles a year, 365 days - 60.
    const QDate recommended = MaintenanceToday.addDays(305);
    EXPECT_EQ(child<TFldPictureField>(add, QStringLiteral("FldPictureFieldRecDate"))->GetAsDate(),
              recommended);
    // The recommendation is read, not typed into.
    for (const char* name :
         {"FldSimpleFieldRecMiles", "FldSimpleFieldRecMons", "FldPictureFieldRecDate"})
        EXPECT_TRUE(LooksReadOnly(child<QWidget>(add, QLatin1String(name)))) << name;

    // Saving brings the existing row back into use; it does not add a new one.
    clickButton(add, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(add.Changed());
    const QVariantMap row = scheduleRow(wipers);
    EXPECT_EQ(row.value(QStringLiteral("Activated")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), isoDate(recommended));
    // The due date came from the recommendation, so it is not flagged as user-entered. The last
    // mileage comes from the log row.
    EXPECT_EQ(row.value(QStringLiteral("NMDIsUserEntered")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfMiles")).toInt(), 24000);
}

TEST_F(ItemDialogs, AddingAnItemOfTheUsersOwnWithApply) {
    addTwoItems();
    // Offered in the list, but replaced by the description typed below.
    addItem(QStringLiteral("Wiper blades"), 12000, 12, {{QStringLiteral("Activated"), false}});
    TDlgAddMaint add(db(), vehicle(), QStringLiteral("Add"));
    showActive(add);
    auto* list = child<QComboBox>(add, QStringLiteral("ComboBoxMaintList"));
    list->setCurrentIndex(0);
    emit list->activated(0);

    // Typing a description of one's own drops the recommendation.
    typeInto(add, QStringLiteral("ComboBoxMaintList"), QStringLiteral("Wash underbody"));
    EXPECT_FALSE(
        child<TFldSimpleField>(add, QStringLiteral("FldSimpleFieldRecMiles"))->isEnabled());
    // Apply runs the same checks as OK but leaves the dialog open.
    clickButton(add, QStringLiteral("ButtonApply"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please enter the frequency in both months and miles.")});

    messages.clear();
    typeInto(add, QStringLiteral("FldSimpleFieldCustMiles"), QStringLiteral("2000"));
    typeInto(add, QStringLiteral("FldSimpleFieldCustMons"), QStringLiteral("2"));
    // Dates are typed as month, day and year digits: 05012024 is 2024-05-01, just as 04302024 in a
    // later test saves 2024-04-30.
    typeInto(add, QStringLiteral("FldPictureFieldDueDate"), QStringLiteral("05012024"));
    // Past the date its own interval gives (April 14): asked, and answered Yes.
    clickButton(add, QStringLiteral("ButtonApply"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("The next maintenance date is later than the recommended"
                                         " date (computed based on the maintenance frequency)."
                                         "  Is that okay?")});
    EXPECT_TRUE(add.isVisible());
    EXPECT_TRUE(add.Changed());
    // The typed description adds a row: the three made above plus Wash underbody.
    EXPECT_EQ(countRows(QStringLiteral("vehmtmpl")), 4);
    // The list is filled again, the fields cleared.
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(list->currentText().isEmpty());
    EXPECT_TRUE(child<TFldSimpleField>(add, QStringLiteral("FldSimpleFieldCustMiles"))->IsEmpty());

    // The same question answered No keeps the item out of use.
    messages.clear();
    // Wiper blades is still the one item listed, since the new item went into use at once.
    list->setCurrentIndex(0);
    emit list->activated(0);
    // 2030-12-31 is far past the recommended date, so the same question comes up.
    typeInto(add, QStringLiteral("FldPictureFieldDueDate"), QStringLiteral("12312030"));
    messages.answer(MsgReply::No);
    // With No, the save stops and the dialog stays open. The question is a Warning with Yes and No
    // buttons.
    clickButton(add, QStringLiteral("ButtonOK"));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).kind, MsgKind::Warning);
    EXPECT_EQ(messages.messages().at(0).buttons, MsgButtons::YesNo);
    EXPECT_TRUE(add.isVisible());
    // Wiper blades is still the only inactive item, so neither the refused OK nor the earlier
    // Apply touched it.
    const auto inactive = ReadInactiveItems(db(), vehicleKey, miles);
    ASSERT_EQ(inactive.value().size(), 1);
    EXPECT_EQ(inactive.value().at(0).description, QStringLiteral("Wiper blades"));
}

TEST_F(ItemDialogs, ANewTemplateWithNothingOutOfUseShowsThePlainEdit) {
    addTwoItems();
    TDlgAddMaint add(db(), vehicle(), QStringLiteral("Add"));
    showActive(add);
    // With no inactive items, the plain edit takes the list's place and there is no hint to show.
    EXPECT_TRUE(child<QComboBox>(add, QStringLiteral("ComboBoxMaintList"))->isHidden());
    EXPECT_FALSE(child<QLineEdit>(add, QStringLiteral("EditMaintDesc"))->isHidden());
    EXPECT_TRUE(child<QLabel>(add, QStringLiteral("LabelHint"))->text().isEmpty());
    // An empty description is the first check, and focus lands on the edit.
    clickButton(add, QStringLiteral("ButtonOK"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please fill in a description before saving changes.")});
    EXPECT_TRUE(child<QLineEdit>(add, QStringLiteral("EditMaintDesc"))->hasFocus());
}

TEST_F(ItemDialogs, EditingAfterTheOdometerWasLoweredStillSaves) {
    addTwoItems();
    // Last done at 26,000; the odometer has since been corrected to 25,000.
    runSql(QStringLiteral("UPDATE vehmsch SET LastMPerfMiles = 26000,"
                          " LastMPerfDate = '2024-03-01' WHERE MID = %1")
               .arg(oil));
    TDlgEditMaint edit(db(), vehicle(), QStringLiteral("Edit"), oil);
    showActive(edit);
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing Maintenance"));
    EXPECT_EQ(child<QLineEdit>(edit, QStringLiteral("EditMaintDesc"))->text(),
              QStringLiteral("Oil change"));
    EXPECT_TRUE(LooksReadOnly(child<QWidget>(edit, QStringLiteral("EditMaintDesc"))));
    // The last-performed panel is hidden, and the last reading shows 25,000, the odometer, not the
    // 26,000 stored.
    EXPECT_TRUE(child<QWidget>(edit, QStringLiteral("PanelLastPerformed"))->isHidden());
    EXPECT_EQ(
        child<TFldSimpleField>(edit, QStringLiteral("FldSimpleFieldLastReading"))->GetAsInteger(),
        25000);

    // A new interval: 4,000 miles and 4 months.
    typeInto(edit, QStringLiteral("FldSimpleFieldCustMiles"), QStringLiteral("4000"));
    typeInto(edit, QStringLiteral("FldSimpleFieldCustMons"), QStringLiteral("4"));
    // Leaving a changed interval makes the recommended date stale.
    EXPECT_FALSE(
        child<TFldPictureField>(edit, QStringLiteral("FldPictureFieldRecDate"))->isEnabled());
    // Saving must not refuse because the stored last mileage exceeds the odometer.
    clickButton(edit, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(edit.Changed());
    const QVariantMap row = scheduleRow(oil);
    // The interval is flagged as user-entered, the stored last mileage comes down to 25,000, and
    // the to-do key stays the same.
    EXPECT_EQ(row.value(QStringLiteral("FreqMiles")).toInt(), 4000);
    EXPECT_EQ(row.value(QStringLiteral("FreqIsUserEntered")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("LastMPerfMiles")).toInt(), 25000);
    // 4,000 miles (121.7 days) from 2024-03-01, by the recommendation.
    EXPECT_EQ(row.value(QStringLiteral("NextMDueDate")).toString(), QStringLiteral("2024-07-01"));
    EXPECT_EQ(row.value(QStringLiteral("TodoID")).toInt(), oilTodo);
}

// The description is the item's own and shown read-only: it is not checked,
// so an item whose template lost its text can still be edited.
TEST_F(ItemDialogs, EditingDoesNotCheckTheItemsOwnDescription) {
    addTwoItems();
    // Empties the template's description for the oil item.
    runSql(QStringLiteral("UPDATE vehmtmpl SET MDesc = '' WHERE MID = %1").arg(oil));
    TDlgEditMaint edit(db(), vehicle(), QStringLiteral("Edit"), oil);
    showActive(edit);
    // Only the due date changes; 04302024 reads as 2024-04-30.
    typeInto(edit, QStringLiteral("FldPictureFieldDueDate"), QStringLiteral("04302024"));
    clickButton(edit, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(edit.Changed());
    EXPECT_EQ(scheduleRow(oil).value(QStringLiteral("NextMDueDate")).toString(),
              QStringLiteral("2024-04-30"));
}

TEST_F(ItemDialogs, RepairRecordsAddedWithApplyAndEdited) {
    TDlgVehAddRprRec add(db(), vehicle(), QStringLiteral("Add"));
    showActive(add);
    EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding Repair Record"));
    // In Add mode, Apply is enabled, and an empty description is the first check.
    EXPECT_TRUE(child<QPushButton>(add, QStringLiteral("ButtonApply"))->isEnabled());
    clickButton(add, QStringLiteral("ButtonOK"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please enter repair description before saving record.")});
    messages.clear();
    typeInto(add, QStringLiteral("EditDescription"), QStringLiteral("New muffler"));
    typeInto(add, QStringLiteral("ComboBoxProvider"), QStringLiteral("Muffler Shop"));
    typeInto(add, QStringLiteral("MoneyEditCost"), QStringLiteral("210.10"));
    // Apply saves the record, keeps the dialog open and clears the description for the next
    // record.
    clickButton(add, QStringLiteral("ButtonApply"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(add.isVisible());
    EXPECT_TRUE(child<QLineEdit>(add, QStringLiteral("EditDescription"))->text().isEmpty());
    ASSERT_EQ(countRows(QStringLiteral("vehmhist")), 1);
    // The one history row for this vehicle gives the record number used to reopen it.
    const int mnum = rowOf(QStringLiteral("vehmhist"), QStringLiteral("VRecKey"), vehicleKey)
                         .value(QStringLiteral("MNum"))
                         .toInt();
    // The record is stored with MRType 0, the value the Wipers log row was given above.
    EXPECT_EQ(logRow(mnum).value(QStringLiteral("MRType")).toInt(), 0);

    // Opened again in Edit mode by that number. Apply is disabled, and the fields come back from
    // the saved record, with the date being the day of the Apply.
    TDlgVehAddRprRec edit(db(), vehicle(), QStringLiteral("Edit"), mnum);
    showActive(edit);
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing Repair Record"));
    EXPECT_FALSE(child<QPushButton>(edit, QStringLiteral("ButtonApply"))->isEnabled());
    EXPECT_EQ(child<QLineEdit>(edit, QStringLiteral("EditDescription"))->text(),
              QStringLiteral("New muffler"));
    EXPECT_EQ(child<QComboBox>(edit, QStringLiteral("ComboBoxProvider"))->currentText(),
              QStringLiteral("Muffler Shop"));
    EXPECT_EQ(child<TFldPictureField>(edit, QStringLiteral("FldPictureFieldDate"))->GetAsDate(),
              MaintenanceToday);
    typeInto(edit, QStringLiteral("MoneyEditCost"), QStringLiteral("199.00"));
    clickButton(edit, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(logRow(mnum).value(QStringLiteral("RCost")).toDouble(), 199.0);
    // There is one business row: the provider saved by Apply was found again on edit, not added
    // twice.
    EXPECT_EQ(countRows(QStringLiteral("BizAddr")), 1);
}

TEST_F(ItemDialogs, TabFollowsTheFormFromTopToBottom) {
    addTwoItems();
    addItem(QStringLiteral("Wiper blades"), 12000, 12, {{QStringLiteral("Activated"), false}});
    TDlgAddMaint add(db(), vehicle(), QStringLiteral("Add"));
    showActive(add);
    // tabOrder gives the start widget and the next n widgets that Tab reaches, hence eight names
    // for 7.
    EXPECT_EQ(tabOrder(child<QComboBox>(add, QStringLiteral("ComboBoxMaintList")), 7),
              (QStringList{"ComboBoxMaintList", "FldSimpleFieldCustMiles", "FldSimpleFieldCustMons",
                           "ButtonCalc", "FldPictureFieldDueDate", "ButtonOK", "ButtonApply",
                           "ButtonCancel"}));

    TDlgVehAddRprRec repair(db(), vehicle(), QStringLiteral("Add"));
    showActive(repair);
    EXPECT_EQ(tabOrder(child<QLineEdit>(repair, QStringLiteral("EditDescription")), 11),
              (QStringList{"EditDescription", "FldPictureFieldDate", "FldSimpleFieldOdometer",
                           "ComboBoxProvider", "ButtonAddress", "MoneyEditCost",
                           "FldSimpleFieldWarrMons", "FldSimpleFieldWarrDist", "MemoNote",
                           "ButtonOK", "ButtonApply", "ButtonCancel"}));

    TDlgMaintenance maintenance(db(), vehicleKey);
    showActive(maintenance);
    // Disabled buttons are skipped by Tab: with no row selected, Perform, Edit and Delete are
    // absent. qt_tabwidget_tabbar is the tab widget's own tab bar, and after it the chain returns
    // to the schedule list.
    EXPECT_EQ(tabOrder(child<QTreeView>(maintenance, QStringLiteral("ListViewSched")), 5),
              (QStringList{"ListViewSched", "ButtonSAdd", "ButtonPrint", "ButtonClose",
                           "qt_tabwidget_tabbar", "ListViewSched"}));
    // The perform and edit dialogs below are checked without being shown.
    EXPECT_TRUE(focusChainIsWhole(add));
    EXPECT_TRUE(focusChainIsWhole(repair));
    EXPECT_TRUE(focusChainIsWhole(maintenance));
    TDlgVehUpdateMaint perform(db(), vehicle(), oil);
    EXPECT_TRUE(focusChainIsWhole(perform));
    TDlgEditMaint edit(db(), vehicle(), QStringLiteral("Edit"), oil);
    EXPECT_TRUE(focusChainIsWhole(edit));
}
