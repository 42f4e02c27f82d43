// The vehicle information dialog and the insurance dialog, typed into and
// clicked as a user does, over a fixture data folder.
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "list_views.h"
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/tab_switch_keys.h"
#include "qt_print.h"
#include "test_support.h"
#include "vehicle_rows.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "window_waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The day the FixedClock reports in every test. Dates the dialogs stamp on save (2024-03-15) come
// from it, and the expiry typed as 03012024 is expected to count as already past against it.
const QDate TestDay(2024, 3, 15);

// Five rounds of event processing let queued work, such as message boxes and deferred slots, run
// before a test checks the outcome.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Each test gets a fresh TempDataFolder, a clock pinned to TestDay and a MessageRecorder. The
// recorder collects every message text the dialogs show and gives back the reply set with
// answer().
class VehicleInfoDialogs : public ::testing::Test {
protected:
    // The vehicle dialog remembers its last tab under DlgVInfoTab/ActivePageIndex. Removing that
    // key makes every dialog open on tab 0 unless the test itself moves it, which the first test
    // checks.
    void SetUp() override { FormSettings(QStringLiteral("DlgVInfoTab")).remove(ActivePage); }

    Database& db() { return folder.database(); }

    // Defaults give a vehicle at 20000 on the odometer and 12000 a year, with the reading's date
    // set to 2024-01-02, before TestDay. A save that rewrites the reading therefore shows up as
    // the date moving to 2024-03-15. The returned key is the new rowid.
    int addVehicle(const QString& make, int cor = 20000, int milesPerYear = 12000) {
        return folder.insertRow(QStringLiteral("vehicle"),
                                {{QStringLiteral("Make"), make},
                                 {QStringLiteral("Model"), QStringLiteral("Focus")},
                                 {QStringLiteral("VYear"), 2015},
                                 {QStringLiteral("Type"), QStringLiteral("Sedan")},
                                 {QStringLiteral("COR"), cor},
                                 {QStringLiteral("MilesDrivenPerYr"), milesPerYear},
                                 {QStringLiteral("DateCORUpdatedByUser"), QDate(2024, 1, 2)}});
    }
    void addScheduleRow(int vehicle) { test::addScheduleRow(folder, vehicle); }
    // Reads NextMDueMiles of the vehicle's schedule row. The tests take 1 to mean the schedule was
    // not recomputed after addScheduleRow.
    int nextDue(int vehicle) {
        Query row(db(), QStringLiteral("SELECT NextMDueMiles FROM vehmsch WHERE VRecKey = :Key"));
        row.setInteger(QStringLiteral("Key"), vehicle);
        row.open();
        return row.field(QStringLiteral("NextMDueMiles")).asInt();
    }
    // The next due distance the schedule takes from these readings.
    int nextDueFor(int cor, int milesPerYear) {
        // A second vehicle carrying the readings under test is recomputed directly through
        // RecomputeMaintenanceDue, with the distance per year before the odometer reading. Its
        // result becomes the expected value, so no due distance is worked out by hand. It adds one
        // more vehicle row each time it is called.
        const int twin = addVehicle(QStringLiteral("Twin"), cor, milesPerYear);
        addScheduleRow(twin);
        EXPECT_TRUE(RecomputeMaintenanceDue(db(), milesPerYear, cor, twin, true).ok());
        return nextDue(twin);
    }
    // A policy row with an expiry of 2024-12-01, a cost bound as a double and a renewal every 12
    // months. The return value is its InsRecID.
    int addPolicy(const QString& number, const QString& company = QStringLiteral("Acme")) {
        return folder.insertRow(QStringLiteral("vins"),
                                {{QStringLiteral("PolNum"), number},
                                 {QStringLiteral("Company"), company},
                                 {QStringLiteral("ExpDate"), QDate(2024, 12, 1)},
                                 {QStringLiteral("Cost"), 300.0},
                                 {QStringLiteral("RenewalFreqMons"), 12}});
    }
    // A vpolnum row ties one vehicle to one policy and carries its own copy of the number, which
    // may be empty.
    void link(int vehicle, int policy, const QString& number) {
        folder.insertRow(QStringLiteral("vpolnum"), {{QStringLiteral("VehRecID"), vehicle},
                                                     {QStringLiteral("InsRecID"), policy},
                                                     {QStringLiteral("PolNum"), number}});
    }
    QVariantMap row(const QString& table, const QString& key, int value) {
        return folder.rowOf(table, key, value);
    }

    // Waits until the window is active, so that key clicks and hasFocus checks reach it.
    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        test::waitForActive(&window);
    }
    static QTabWidget* tabs(QWidget& d) {
        return d.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    }
    // Replaces a digit field's number as a user does: select it all, type.
    static void retype(QWidget& d, const QString& name, const QString& text) {
        // The field is first cleared through typeInto. Its whole text is then selected with Home
        // and Shift+End, so the typed digits replace anything it still shows rather than joining
        // it.
        typeInto(d, name, QString());
        auto* field = d.findChild<TFldSimpleField*>(name);
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(field, text);
    }
    static void typeNote(QWidget& d, const QString& name, const QString& text) {
        auto* memo = d.findChild<QPlainTextEdit*>(name);
        // Focus is given with the tab reason before typing, so the note arrives as keystrokes, as
        // it would from a user.
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(memo, text);
    }

    static inline const QString ActivePage = QStringLiteral("ActivePageIndex");
    TempDataFolder folder;
    FixedClock clock{TestDay};
    MessageRecorder messages;
};

} // namespace

// ---- Identification ------------------------------------------------------------------

TEST_F(VehicleInfoDialogs, OnlyTheNotesEditedRecomputesNothing) {
    const int car = addVehicle(QStringLiteral("Ford"));
    addScheduleRow(car);
    // Opens on the first tab because SetUp removed the remembered index.
    TDlgVInfoTab dialog(db(), car);
    showActive(dialog);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LabelPageTitle"))->text(),
              QStringLiteral("Ford, Focus"));
    EXPECT_EQ(tabs(dialog)->currentIndex(), 0);
    typeNote(dialog, QStringLiteral("MemoVNotes"), QStringLiteral("New tyres"));
    clickButton(dialog, QStringLiteral("ButtonOK"));
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still 1: a notes-only save leaves the maintenance schedule untouched.
    EXPECT_EQ(nextDue(car), 1);
    EXPECT_EQ(row(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), car)
                  .value(QStringLiteral("VNotes"))
                  .toString(),
              QStringLiteral("New tyres"));
    // The reading was not retyped, so its date keeps the fixture's 2024-01-02.
    EXPECT_EQ(row(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), car)
                  .value(QStringLiteral("DateCORUpdatedByUser"))
                  .toString(),
              QStringLiteral("2024-01-02"));
    EXPECT_FALSE(dialog.IdentityChanged());
    // The Insurance tab was not used: no policy is written.
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum")), 0);
    // With the Insurance tab unused, the dialog reports no policy key, -1.
    EXPECT_EQ(dialog.InsRecID(), -1);
}

TEST_F(VehicleInfoDialogs, BothReadingsChangedRecomputeWithTheNewOnesWithoutAsking) {
    const int car = addVehicle(QStringLiteral("Ford"));
    addScheduleRow(car);
    // Built before the dialog opens, from the same two readings the user is about to type.
    const int expected = nextDueFor(25000, 20000);
    TDlgVInfoTab dialog(db(), car);
    showActive(dialog);
    retype(dialog, QStringLiteral("FldSimpleFieldOdometer"), QStringLiteral("25000"));
    retype(dialog, QStringLiteral("FldSimpleFieldMDPY"), QStringLiteral("20000"));
    clickButton(dialog, QStringLiteral("ButtonOK"));
    settle();
    // Changing both readings recomputes the schedule at once, and no question is shown.
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(nextDue(car), expected);
    const QVariantMap vehicle = row(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), car);
    EXPECT_EQ(vehicle.value(QStringLiteral("COR")).toInt(), 25000);
    // Both dates take TestDay through the FixedClock.
    EXPECT_EQ(vehicle.value(QStringLiteral("DateCORUpdatedByUser")).toString(),
              QStringLiteral("2024-03-15"));
    EXPECT_EQ(vehicle.value(QStringLiteral("DateMDPYUpdtRmndr")).toString(),
              QStringLiteral("2024-03-15"));
}

TEST_F(VehicleInfoDialogs, TheDistanceAloneAsks) {
    // Runs once answering No and once Yes. Each round adds its own car and twin, so the first
    // round's rows do not affect the second.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        const int car = addVehicle(QStringLiteral("Ford"));
        addScheduleRow(car);
        const int expected = nextDueFor(20000, 30000);
        // Clears texts left from the previous round before setting the reply for this one.
        messages.clear();
        messages.answer(yes ? MsgReply::Yes : MsgReply::No);
        TDlgVInfoTab dialog(db(), car);
        showActive(dialog);
        retype(dialog, QStringLiteral("FldSimpleFieldMDPY"), QStringLiteral("30000"));
        clickButton(dialog, QStringLiteral("ButtonOK"));
        settle();
        // The question is matched exactly, including its two spaces and the space at the end.
        EXPECT_EQ(
            messages.texts(),
            QStringList{QStringLiteral(
                "You have updated the distance driven per year. The maintenance schedule "
                "for this vehicle may be out of date.  Do you want Mobrivex to update it? ")});
        // Only Yes recomputes, giving the twin's result; No leaves the 1. The new distance per
        // year is saved in both rounds.
        EXPECT_EQ(nextDue(car), yes ? expected : 1);
        EXPECT_EQ(row(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), car)
                      .value(QStringLiteral("MilesDrivenPerYr"))
                      .toInt(),
                  30000);
    }
}

TEST_F(VehicleInfoDialogs, ATabWhoseCheckFailsIsNotLeft) {
    const int car = addVehicle(QStringLiteral("Ford"));
    TDlgVInfoTab dialog(db(), car);
    showActive(dialog);
    auto* make = dialog.findChild<QLineEdit*>(QStringLiteral("EditMake"));
    // An empty make fails the first tab's check once the user tries to leave it.
    make->clear();
    tabs(dialog)->setCurrentIndex(1);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter make of vehicle.")});
    // The tab change is undone and focus goes to the failing field.
    EXPECT_EQ(tabs(dialog)->currentIndex(), 0);
    EXPECT_TRUE(make->hasFocus());

    // Mended, the tab may be left; an Insurance tab in use is checked in turn.
    messages.clear();
    make->setText(QStringLiteral("Audi"));
    tabs(dialog)->setCurrentIndex(1);
    EXPECT_EQ(tabs(dialog)->currentIndex(), 1);
    // A company alone puts the Insurance tab in use, so leaving it now needs a policy number.
    dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsCompany"))
        ->setEditText(QStringLiteral("Acme"));
    tabs(dialog)->setCurrentIndex(2);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter policy number.")});
    EXPECT_EQ(tabs(dialog)->currentIndex(), 1);

    // The tab shown last is the one shown next time.
    clickButton(dialog, QStringLiteral("ButtonCancel"));
}

// Alt and a tab's letter shows the tab, Alt and a label's letter puts the
// focus in its field, and Ctrl+Tab and Ctrl+Shift+Tab go round the tabs from
// any control, a combo box and an entry field included.
TEST_F(VehicleInfoDialogs, TheKeyboardReachesEveryTabAndField) {
    // Enables the Ctrl+Tab and Ctrl+Shift+Tab handling checked below.
    installTabSwitchKeys();
    const int car = addVehicle(QStringLiteral("Ford"));
    TDlgVInfoTab dialog(db(), car);
    showActive(dialog);
    // Sends Alt with a letter to the dialog and returns the name of whatever then has focus, or an
    // empty string when nothing does.
    const auto alt = [&dialog](char letter) {
        QTest::keyClick(&dialog, letter, Qt::AltModifier);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    alt('s');
    EXPECT_EQ(tabs(dialog)->currentIndex(), 1);
    EXPECT_EQ(alt('m'), QStringLiteral("ComboBoxInsCompany"));
    alt('r');
    EXPECT_EQ(tabs(dialog)->currentIndex(), 2);
    alt('i');
    EXPECT_EQ(tabs(dialog)->currentIndex(), 0);
    EXPECT_EQ(alt('t'), QStringLiteral("ComboBoxVehType"));
    EXPECT_EQ(alt('g'), QStringLiteral("FldSimpleFieldOdometer"));

    // Each move starts on tab 0 with focus in the named control. Ctrl+Tab goes to tab 1, and
    // Ctrl+Shift+Tab wraps back to the last tab, 2. The combo box, the entry field and the OK
    // button cover the kinds of control that could otherwise keep the key.
    const struct {
        const char* control;
        bool back;
        int shown;
    } moves[] = {{"ComboBoxVehType", false, 1},
                 {"FldSimpleFieldOdometer", false, 1},
                 {"ComboBoxVehType", true, 2},
                 {"ButtonOK", false, 1}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.control);
        tabs(dialog)->setCurrentIndex(0);
        auto* control = dialog.findChild<QWidget*>(QLatin1String(move.control));
        control->setFocus();
        QTest::keyClick(control, move.back ? Qt::Key_Backtab : Qt::Key_Tab,
                        move.back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        EXPECT_EQ(tabs(dialog)->currentIndex(), move.shown);
    }
    // No message appears because Make still holds "Ford", so every move off tab 0 passes its
    // check.
    EXPECT_EQ(messages.texts(), QStringList());
    clickButton(dialog, QStringLiteral("ButtonCancel"));
}

TEST_F(VehicleInfoDialogs, TheLastTabIsRemembered) {
    const int car = addVehicle(QStringLiteral("Ford"));
    {
        // The block destroys the first dialog before the second is built, so whatever it stores on
        // closing is already in place.
        TDlgVInfoTab dialog(db(), car);
        showActive(dialog);
        tabs(dialog)->setCurrentIndex(2);
        clickButton(dialog, QStringLiteral("ButtonCancel"));
    }
    TDlgVInfoTab again(db(), car);
    // The remembered tab is applied at construction, before the dialog is ever shown.
    EXPECT_EQ(tabs(again)->currentIndex(), 2);
}

// ---- Insurance tab ----------------------------------------------------------------------

TEST_F(VehicleInfoDialogs, ChoosingAnotherPolicyLoadsItAndANewNumberStartsANewOne) {
    // Two vehicles, each covered by its own policy from a different company.
    const int car = addVehicle(QStringLiteral("Ford"));
    const int van = addVehicle(QStringLiteral("Volvo"));
    const int first = addPolicy(QStringLiteral("A-1"));
    const int second = addPolicy(QStringLiteral("B-2"), QStringLiteral("Best"));
    link(car, first, QStringLiteral("A-1"));
    link(van, second, QStringLiteral("B-2"));

    TDlgVInfoTab dialog(db(), car);
    showActive(dialog);
    tabs(dialog)->setCurrentIndex(1);
    auto* numbers = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolNum"));
    auto* company = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsCompany"));
    EXPECT_EQ(numbers->currentText(), QStringLiteral("A-1"));
    EXPECT_EQ(company->currentText(), QStringLiteral("Acme"));
    // Check boxes are numbered in the vehicles' order, so CheckBox1 belongs to the first vehicle
    // added.
    auto* carBox = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1")); // Ford
    auto* vanBox = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox2")); // Volvo
    EXPECT_TRUE(carBox->isChecked());
    EXPECT_FALSE(vanBox->isChecked());

    // Chosen from the list: that policy is shown, with the vehicles it covers.
    numbers->setFocus();
    // Emitting activated(1) acts as picking the second entry of the number list, which is B-2.
    numbers->activated(1);
    EXPECT_EQ(numbers->currentText(), QStringLiteral("B-2"));
    EXPECT_EQ(company->currentText(), QStringLiteral("Best"));
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->isChecked());

    // A number typed that no policy has starts a new policy.
    numbers->lineEdit()->selectAll();
    QTest::keyClicks(numbers->lineEdit(), QStringLiteral("9"));
    EXPECT_EQ(company->currentText(), QString());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->isChecked());
    company->setEditText(QStringLiteral("Cover Co"));
    dialog.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldInsExpDate"))
        ->SetAsDate(QDate(2024, 10, 1));
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    clickButton(dialog, QStringLiteral("ButtonOK"));
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    // Neither policy was renamed; the new one covers the car.
    EXPECT_EQ(row(QStringLiteral("vins"), QStringLiteral("InsRecID"), first)
                  .value(QStringLiteral("PolNum"))
                  .toString(),
              QStringLiteral("A-1"));
    EXPECT_EQ(row(QStringLiteral("vins"), QStringLiteral("InsRecID"), second)
                  .value(QStringLiteral("PolNum"))
                  .toString(),
              QStringLiteral("B-2"));
    // Three rows: the two old policies, unchanged, plus the new one.
    ASSERT_EQ(folder.countRows(QStringLiteral("vins")), 3);
    const int added = dialog.InsRecID();
    EXPECT_EQ(row(QStringLiteral("vins"), QStringLiteral("InsRecID"), added)
                  .value(QStringLiteral("PolNum"))
                  .toString(),
              QStringLiteral("9"));
    // The car now has a single link, to the new policy; its link to the first policy was removed
    // rather than kept beside it.
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), car), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("InsRecID"), added), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("InsRecID"), first), 0);
}

// ---- Insurance dialog -------------------------------------------------------------------

TEST_F(VehicleInfoDialogs, UncheckedAndCheckedAgainAVehicleKeepsOneLink) {
    const int car = addVehicle(QStringLiteral("Ford"));
    const int van = addVehicle(QStringLiteral("Volvo"));
    const int policy = addPolicy(QStringLiteral("A-1"));
    // This link has an empty number, and after the loop it is expected to carry A-1.
    link(car, policy, QString()); // saved when the policy was new
    link(van, policy, QStringLiteral("A-1"));
    // Unticks the car, ticks it again, then saves once more with it already ticked. The last round
    // proves a second save adds no duplicate link.
    for (const bool covered : {false, true, true}) {
        SCOPED_TRACE(covered);
        TDlgVehIns dialog(db());
        // Opens the existing policy for the car; with a known policy the number is shown in a line
        // edit and the number combo stays hidden.
        dialog.SetPolicyParams(policy, true, car);
        showActive(dialog);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LabelPageTitle"))->text(),
                  QStringLiteral("Insurance Policy"));
        EXPECT_FALSE(
            dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolNum"))->isVisible());
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditInsPolNum"))->text(),
                  QStringLiteral("A-1"));
        auto* carBox = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1")); // Ford
        EXPECT_EQ(carBox->text(), QStringLiteral("Ford, Focus"));
        carBox->setChecked(covered);
        clickButton(dialog, QStringLiteral("ButtonInsOK"));
        settle();
        EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
        // Changed() is expected in every round, including the third, where the box was already
        // ticked.
        EXPECT_TRUE(dialog.Changed());
        EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), car),
                  covered ? 1 : 0);
        // The other vehicle's link survives every round.
        EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), van), 1);
    }
    EXPECT_EQ(row(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), car)
                  .value(QStringLiteral("PolNum"))
                  .toString(),
              QStringLiteral("A-1"));
}

TEST_F(VehicleInfoDialogs, ANewPolicyIsCheckedThenSavedWithItsToDo) {
    const int car = addVehicle(QStringLiteral("Ford"));
    TDlgVehIns dialog(db());
    // A key of -1 opens the dialog on a new policy.
    dialog.SetPolicyParams(-1, true, car);
    showActive(dialog);
    clickButton(dialog, QStringLiteral("ButtonInsOK"));
    // Checks run in turn: the number first. Focus goes to the number field, and the dialog stays
    // open.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter policy number.")});
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("EditInsPolNum"))->hasFocus());

    messages.clear();
    typeInto(dialog, QStringLiteral("EditInsPolNum"), QStringLiteral("P-9"));
    typeInto(dialog, QStringLiteral("ComboBoxInsCompany"), QStringLiteral("Acme"));
    typeInto(dialog, QStringLiteral("FldPictureFieldInsExpDate"), QStringLiteral("03012024"));
    typeInto(dialog, QStringLiteral("MoneyEditInsCost"), QStringLiteral("450.10"));
    // Answering No to the past-expiry question keeps the dialog open for a new date.
    messages.answer(MsgReply::No);
    clickButton(dialog, QStringLiteral("ButtonInsOK"));
    settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                    "Policy expiration date has already passed.  Is that okay?")});
    EXPECT_TRUE(dialog.isVisible());

    messages.clear();
    dialog.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldInsExpDate"))
        ->SetAsDate(QDate(2024, 7, 19));
    clickButton(dialog, QStringLiteral("ButtonInsOK"));
    // With a valid date, the next check wants at least one vehicle ticked.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please indicate the automobile(s) covered under this "
                                         "policy by checking at least one automobile from the "
                                         "list.")});
    messages.clear();
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    clickButton(dialog, QStringLiteral("ButtonInsOK"));
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_TRUE(dialog.Changed());
    // The caption is company and number joined by a comma, and it opens the to-do's text.
    EXPECT_EQ(dialog.PolicyCaption(), QStringLiteral("Acme, P-9"));
    const QVariantMap policy =
        row(QStringLiteral("vins"), QStringLiteral("InsRecID"), dialog.InsRecID());
    EXPECT_DOUBLE_EQ(policy.value(QStringLiteral("Cost")).toDouble(), 450.10);
    // The frequency combo was never touched, so 6 months is what the dialog saves by default.
    EXPECT_EQ(policy.value(QStringLiteral("RenewalFreqMons")).toInt(), 6);
    EXPECT_EQ(row(QStringLiteral("TODO01"), QStringLiteral("Todoid"),
                  policy.value(QStringLiteral("TodoID")).toInt())
                  .value(QStringLiteral("Description"))
                  .toString(),
              QStringLiteral("Acme, P-9 insurance premium due 7/19/2024."));
    EXPECT_EQ(row(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), car)
                  .value(QStringLiteral("PolNum"))
                  .toString(),
              QStringLiteral("P-9"));
}

TEST_F(VehicleInfoDialogs, TheCompanyIsAddedThroughTheAddressFolderOnce) {
    const int car = addVehicle(QStringLiteral("Ford"));
    TDlgVehIns dialog(db());
    dialog.SetPolicyParams(-1, true, car);
    showActive(dialog);
    typeInto(dialog, QStringLiteral("EditInsPolNum"), QStringLiteral("P-1"));
    typeInto(dialog, QStringLiteral("ComboBoxInsCompany"), QStringLiteral("Acme Insurance"));
    // Each handler given to then() runs on the next modal dialog to open. This one expects the
    // address dialog to receive the typed company name, then accepts it.
    ModalDriver driver;
    driver.then([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditBizName"))->text(),
                  QStringLiteral("Acme Insurance"));
        clickButton(d, QStringLiteral("OKBtn"));
    });
    // The click returns only after the address dialog closes, so the row count can be checked
    // straight away.
    clickButton(dialog, QStringLiteral("SpeedButtonInsCompanyAddr"));
    ASSERT_EQ(folder.countRows(QStringLiteral("BizAddr")), 1);
    auto* company = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsCompany"));
    EXPECT_EQ(company->currentText(), QStringLiteral("Acme Insurance"));
    // The new company is now an entry of the list, at index 0, and not just edit text.
    EXPECT_EQ(company->currentIndex(), 0);

    dialog.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldInsExpDate"))
        ->SetAsDate(QDate(2024, 7, 19));
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    clickButton(dialog, QStringLiteral("ButtonInsOK"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // Saving the policy adds no second BizAddr row for the same company.
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 1);
    const int bizId =
        folder.rowOf(QStringLiteral("vins"), QStringLiteral("InsRecID"), dialog.InsRecID())
            .value(QStringLiteral("CmpyAddrID"))
            .toInt();
    EXPECT_EQ(folder.rowOf(QStringLiteral("BizAddr"), QStringLiteral("BizId"), bizId)
                  .value(QStringLiteral("BusinessName"))
                  .toString(),
              QStringLiteral("Acme Insurance"));
}

// What the dialog holds at the moment it shows.
class ShownState : public QObject {
public:
    // Watches the dialog for its first Show event and records what it holds at that moment.
    explicit ShownState(QWidget& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    int boxes = -1;
    bool waiting = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The boxes < 0 test limits the capture to the first Show, so a later show cannot
        // overwrite it.
        if (watched == &dialog_ && event->type() == QEvent::Show && boxes < 0) {
            // Only children named CheckBox followed by digits are counted, which matches the
            // vehicle boxes and no other check box.
            boxes =
                int(dialog_.findChildren<QCheckBox*>(QRegularExpression("^CheckBox\\d+$")).size());
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waiting = cursor && cursor->shape() == Qt::WaitCursor;
        }
        // Returning false lets the Show event continue to the dialog.
        return false;
    }

private:
    QWidget& dialog_;
};

// The vehicles are listed while the dialog is hidden, under the hour-glass:
// boxes added to a list on screen have it laid out again for each one.
TEST_F(VehicleInfoDialogs, ThePolicyDialogListsItsVehiclesBeforeItShows) {
    const int car = addVehicle(QStringLiteral("Ford"));
    addVehicle(QStringLiteral("Volvo"));
    addVehicle(QStringLiteral("Saab"));
    TDlgVehIns dialog(db());
    dialog.SetPolicyParams(-1, true, car);
    const ShownState shown(dialog);
    showActive(dialog);
    // All three boxes exist by the time the dialog shows, and the wait cursor is still up then.
    EXPECT_EQ(shown.boxes, 3);
    EXPECT_TRUE(shown.waiting);
    // The override cursor is gone once showActive returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The vehicles' boxes stand one under the other in the vehicles' order,
// clear of each other and within the list that scrolls; Tab reaches the
// last, below what the list shows at first, and Space ticks it where it lies.
void expectVehicleBoxesInOrder(QWidget& dialog, const QStringList& captions) {
    // Box geometry is compared with the list's own rectangle, so every box has to sit fully inside
    // it.
    auto* list = dialog.findChild<QWidget*>(QStringLiteral("VehiclesCovered"));
    QRect above;
    for (int n = 1; n <= captions.size(); ++n) {
        SCOPED_TRACE(n);
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), captions.at(n - 1));
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(list->rect().contains(box->geometry()));
        EXPECT_GE(box->height(), box->sizeHint().height());
        EXPECT_GE(box->width(), box->sizeHint().width());
        if (n > 1) {
            // QRect::bottom() is top + height - 1, so bottom() + 1 is the first row below the
            // previous box; equality means touching without overlap.
            EXPECT_GE(box->y(), above.bottom() + 1);
        }
        above = box->geometry();
    }
    const int count = int(captions.size());
    // Starting from the second to last box and pressing Tab reaches the last one by keyboard,
    // which begins below the visible part of the list.
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(count - 1))
        ->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* last = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(count));
    ASSERT_EQ(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Space);
    EXPECT_TRUE(last->isChecked());
    // A non-empty visible region shows the list scrolled to bring the ticked box into view.
    EXPECT_FALSE(last->visibleRegion().isEmpty());
}

// Thirty vehicles, more than the list shows at once, in the order listed.
QStringList addThirtyVehicles(const std::function<int(const QString&)>& addVehicle) {
    QStringList captions;
    for (int i = 0; i < 30; ++i) {
        // Two-digit padding (Make 00 to Make 29) keeps the captions' text order the same as the
        // order they were added in.
        const QString make = QStringLiteral("Make %1").arg(i, 2, 10, QLatin1Char('0'));
        addVehicle(make);
        captions << make + QStringLiteral(", Focus");
    }
    return captions;
}

TEST_F(VehicleInfoDialogs, ThePolicyDialogsVehicleBoxesStandInOrderWhateverTheFont) {
    const QStringList captions =
        addThirtyVehicles([this](const QString& make) { return addVehicle(make); });
    for (const int points : {8, 24}) {
        SCOPED_TRACE(points);
        TDlgVehIns dialog(db());
        QFont font = dialog.font();
        font.setPointSize(points);
        dialog.setFont(font);
        // Fonts of 8 and 24 points are set before SetPolicyParams, so the boxes are listed under
        // each font. Vehicle key 1 is the first vehicle added in the fresh folder.
        dialog.SetPolicyParams(-1, true, 1);
        showActive(dialog);
        expectVehicleBoxesInOrder(dialog, captions);
    }
}

// A number typed that no policy has lists the vehicles again, on screen.
TEST_F(VehicleInfoDialogs, TheInsuranceTabsVehicleBoxesStandInOrderWhenListedAgain) {
    const QStringList captions =
        addThirtyVehicles([this](const QString& make) { return addVehicle(make); });
    const int policy = addPolicy(QStringLiteral("A-1"));
    // Covers the first vehicle, so CheckBox1 starts ticked and its clearing can be observed.
    link(1, policy, QStringLiteral("A-1"));
    TDlgVInfoTab dialog(db(), 1);
    showActive(dialog);
    tabs(dialog)->setCurrentIndex(1);
    auto* numbers = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolNum"));
    numbers->setFocus();
    numbers->lineEdit()->selectAll();
    // Unlike the policy dialog, this relisting happens while the dialog is already on screen.
    QTest::keyClicks(numbers->lineEdit(), QStringLiteral("9"));
    settle();
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
    expectVehicleBoxesInOrder(dialog, captions);
}

// ---- Registration tab -------------------------------------------------------------------

TEST_F(VehicleInfoDialogs, TheRegistrationTabListsAddsAndDeletesFees) {
    const int car = addVehicle(QStringLiteral("Ford"));
    // One fee of 120.50 paid on 2024-01-09.
    folder.insertRow(QStringLiteral("vehrfee"), {{QStringLiteral("VRecKey"), car},
                                                 {QStringLiteral("DatePaid"), QDate(2024, 1, 9)},
                                                 {QStringLiteral("TotalFee"), 120.5}});
    TDlgVInfoTab dialog(db(), car);
    showActive(dialog);
    tabs(dialog)->setCurrentIndex(2);
    auto* fees = dialog.findChild<QTreeView*>(QStringLiteral("ListViewFees"));
    ASSERT_EQ(rowCount(*fees), 1);
    // The date shows as M/D/YY and the fee as dollars with two decimals.
    EXPECT_EQ(rowTexts(*fees, 0).at(0), QStringLiteral("1/9/24"));
    EXPECT_EQ(rowTexts(*fees, 0).at(1), QStringLiteral("$120.50"));
    // With no expiry stored, the label carries its prompt text.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LabelExpDate"))->text(),
              QStringLiteral("Click Here To Enter Expiration Date"));

    // Edit with no row selected only shows a message.
    clickButton(dialog, QStringLiteral("ButtonEditFee"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please first select a line in the payment date column "
                                         "of the registration fee table to edit or delete it.")});
    messages.clear();

    // Two handlers for two modal dialogs in turn: the fee entry, then the prompt for the
    // registration expiry.
    ModalDriver driver;
    driver
        .then([](QDialog& d) {
            typeInto(d, QStringLiteral("FldPictureFieldDatePaid"), QStringLiteral("03012024"));
            typeInto(d, QStringLiteral("MoneyEditTotalFee"), QStringLiteral("80"));
            typeInto(d, QStringLiteral("MoneyEditPropTax"), QStringLiteral("30"));
            typeInto(d, QStringLiteral("MoneyEditLiceFee"), QStringLiteral("50"));
            clickButton(d, QStringLiteral("ButtonOK"));
        })
        .then([](QDialog& d) {
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelPrompt"))->text(),
                      QStringLiteral("&Please update vehicle registration expiration date."));
            typeInto(d, QStringLiteral("EditExpDate"), QStringLiteral("7/19"));
            clickButton(d, QStringLiteral("ButtonSave"));
        });
    clickButton(dialog, QStringLiteral("ButtonAddFee"));
    ASSERT_EQ(rowCount(*fees), 2);
    // The total is the sum of both fees: 120.50 + 80.00 = 200.50, or 20050 cents.
    EXPECT_EQ(dialog.findChild<TMoneyEdit*>(QStringLiteral("EditTotalFee"))->GetMoney(),
              Money::fromCents(20050));

    // Row 0 is the January fee, as the delete prompt's date confirms.
    selectRow(*fees, 0);
    messages.answer(MsgReply::Yes);
    clickButton(dialog, QStringLiteral("ButtonDeleteFee"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Are you sure you want to delete the selected entry dated 1/9/24?")});
    EXPECT_EQ(rowCount(*fees), 1);
    // Deleting removes the table row as well as the list line.
    EXPECT_EQ(folder.countRows(QStringLiteral("vehrfee")), 1);

    // A click on the expiry opens its dialog with the prompt to update it.
    QTest::mouseClick(dialog.findChild<QLabel*>(QStringLiteral("LabelExpDate")), Qt::LeftButton);
    // The label now shows the expiry entered as 7/19 in the second dialog.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LabelExpDate"))->text(),
              QStringLiteral("Jul 19"));
}

TEST_F(VehicleInfoDialogs, TabWalksThePolicyFieldsInOrder) {
    const int car = addVehicle(QStringLiteral("Ford"));
    addVehicle(QStringLiteral("Volvo"));
    TDlgVehIns dialog(db());
    dialog.SetPolicyParams(-1, true, car);
    showActive(dialog);
    // ButtonInsOK is the default button, so Enter saves.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("ButtonInsOK"))->isDefault());
    QStringList walked;
    // Thirteen Tab presses, one for each name expected below; the first name is whatever has focus
    // when the dialog shows.
    for (int i = 0; i < 13; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A combo's edit box stands for its combo.
        QWidget* named = focus->objectName().isEmpty() ? focus->parentWidget() : focus;
        walked << named->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // With two vehicles, CheckBox1 and CheckBox2 are reached between the renewal combo and the
    // note.
    EXPECT_EQ(
        walked,
        (QStringList{
            QStringLiteral("EditInsPolNum"), QStringLiteral("ComboBoxInsCompany"),
            QStringLiteral("SpeedButtonInsCompanyAddr"), QStringLiteral("ComboBoxInsNameAgent"),
            QStringLiteral("SpeedButtonInsAgentAddr"), QStringLiteral("FldPictureFieldInsExpDate"),
            QStringLiteral("MoneyEditInsCost"), QStringLiteral("ComboBoxInsRFreq"),
            QStringLiteral("CheckBox1"), QStringLiteral("CheckBox2"), QStringLiteral("MemoInsNote"),
            QStringLiteral("ButtonInsOK"), QStringLiteral("ButtonInsCancel")}));
}
