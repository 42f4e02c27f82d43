// The registration expiry and fee dialogs, used as a user uses them.
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "test_support.h"
#include "vehicle_rows.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// TestToday is the year into which a month/day expiry is stored, and the day against which a fee's
// payment date is judged to be in the future.
const QDate TestToday(2024, 3, 15);

// Fixture with a temporary folder, a pinned clock and a message recorder; the helpers read stored
// rows back so the tests can check what the dialogs wrote.
class RegistrationDialogs : public ::testing::Test {
protected:
    // Passes any extra column values through to addFordFocus and returns the new vehicle's key.
    int addVehicle(const QVariantMap& more = {}) { return addFordFocus(folder, more); }
    QVariantMap vehicleRow(int key) { return test::vehicleRow(folder, key); }
    // Reads the vehrfee row whose FRecKey equals key.
    QVariantMap feeRow(int key) {
        return folder.rowOf(QStringLiteral("vehrfee"), QStringLiteral("FRecKey"), key);
    }
    Database& database() { return folder.database(); }

    TempDataFolder folder;
    FixedClock clock{TestToday};
    MessageRecorder messages;
};

} // namespace

// "7/19" saved with unit index 1 and frequency 6 is stored in the clock's year as 2024-07-19,
// together with the frequency, the unit and a positive EventID; a second dialog on the same
// vehicle then shows those values.
TEST_F(RegistrationDialogs, MonthAndDayAreStoredInThisYearWithTheirEvent) {
    const int vehicle = addVehicle();
    TDlgRegExpDate dialog(database(), vehicle);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LabelPrompt"))->text(),
              QStringLiteral("&Please enter vehicle registration expiration date."));
    // A new vehicle has no expiry yet, so the field starts empty and the frequency starts at 1.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditExpDate"))->text(), QString());
    EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("SpinEditFreq"))->value(), 1);
    typeInto(dialog, QStringLiteral("EditExpDate"), QStringLiteral("7/19"));
    // Unit index 1 is the one that later reads back as "Month(s)".
    dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxRegFreqUnit"))->setCurrentIndex(1);
    dialog.findChild<QSpinBox*>(QStringLiteral("SpinEditFreq"))->setValue(6);
    clickButton(dialog, QStringLiteral("ButtonSave"));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Saved());
    EXPECT_TRUE(messages.texts().isEmpty());
    const QVariantMap row = vehicleRow(vehicle);
    EXPECT_EQ(row.value(QStringLiteral("LiExpDate")).toString(), QStringLiteral("2024-07-19"));
    EXPECT_EQ(row.value(QStringLiteral("LiRenewalFreq")).toInt(), 6);
    EXPECT_EQ(row.value(QStringLiteral("LiRenewalFreqUnit")).toInt(), 1);
    // A positive EventID shows that the save also linked an event to the vehicle.
    EXPECT_GT(row.value(QStringLiteral("EventID")).toInt(), 0);

    // Opened again it shows what was stored, and the caller's prompt.
    TDlgRegExpDate again(database(), vehicle);
    // The second dialog is never shown, and its fields are read straight after construction, so
    // they are filled from the stored row when the dialog is built.
    again.SetPrompt(QStringLiteral("&Please update vehicle registration expiration date."));
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("EditExpDate"))->text(),
              QStringLiteral("7/19"));
    EXPECT_EQ(again.findChild<QSpinBox*>(QStringLiteral("SpinEditFreq"))->value(), 6);
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("ComboBoxRegFreqUnit"))->currentText(),
              QStringLiteral("Month(s)"));
}

// Although 2024 is a leap year, "2/29" is refused: the message asks for mm/dd again, the dialog
// stays open with focus back on the date, and LiExpDate stays null.
TEST_F(RegistrationDialogs, February29IsRefusedAndTheDialogStays) {
    const int vehicle = addVehicle();
    TDlgRegExpDate dialog(database(), vehicle);
    dialog.show();
    typeInto(dialog, QStringLiteral("EditExpDate"), QStringLiteral("2/29"));
    clickButton(dialog, QStringLiteral("ButtonSave"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Date entered is incorrect.  Please enter it again in "
                                         "mm/dd format.  For example, July 19 is 7/19.")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("EditExpDate"))->hasFocus());
    EXPECT_TRUE(vehicleRow(vehicle).value(QStringLiteral("LiExpDate")).isNull());

    // Cleared so that Cancel is checked on its own; it gives Rejected and leaves Saved() false.
    messages.clear();
    clickButton(dialog, QStringLiteral("ButtonCancel"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Saved());
}

// In "Add" mode with key -1 the dialog gets the adding title. Portions of 0.10 and 0.20 must be
// taken as exactly equal to a total of 0.30, so the save goes through with no message and the row
// is written.
TEST_F(RegistrationDialogs, FeePortionsWithCentsSumExactly) {
    const int vehicle = addVehicle();
    TDlgAddEditRegisFee dialog(database(), vehicle, QStringLiteral("Add"), -1);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Adding Registration Fee Record"));
    // The picture field takes digits only, so "03012024" is stored as 2024-03-01, read as month,
    // day, year.
    typeInto(dialog, QStringLiteral("FldPictureFieldDatePaid"), QStringLiteral("03012024"));
    // 0.10 + 0.20 is not 0.30 in binary floating point.
    typeInto(dialog, QStringLiteral("MoneyEditTotalFee"), QStringLiteral("0.30"));
    typeInto(dialog, QStringLiteral("MoneyEditPropTax"), QStringLiteral("0.10"));
    typeInto(dialog, QStringLiteral("MoneyEditLiceFee"), QStringLiteral("0.20"));
    typeInto(dialog, QStringLiteral("MemoNote"), QStringLiteral("paid online"));
    clickButton(dialog, QStringLiteral("ButtonOK"));

    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join(QLatin1Char('\n')));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Changed());
    ASSERT_EQ(folder.countRows(QStringLiteral("vehrfee")), 1);
    // The first row in an empty vehrfee table has key 1; the ASSERT above makes sure that it
    // exists.
    const QVariantMap fee = feeRow(1);
    EXPECT_EQ(fee.value(QStringLiteral("VRecKey")).toInt(), vehicle);
    EXPECT_EQ(fee.value(QStringLiteral("DatePaid")).toString(), QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(fee.value(QStringLiteral("TotalFee")).toDouble(), 0.30);
    EXPECT_EQ(fee.value(QStringLiteral("FNote")).toString(), QStringLiteral("paid online"));
}

// With a total of 100 and a property tax of 60, tabbing out of the tax fills the license fee with
// the rest, 40.00. Changing the license fee to 30 makes the sum 90, short of 100, so saving is
// refused, focus goes to the property tax and no row is written.
TEST_F(RegistrationDialogs, LeavingAPortionFillsTheOtherAndASumShortIsRefused) {
    const int vehicle = addVehicle();
    TDlgAddEditRegisFee dialog(database(), vehicle, QStringLiteral("Add"), -1);
    dialog.show();
    typeInto(dialog, QStringLiteral("FldPictureFieldDatePaid"), QStringLiteral("03012024"));
    typeInto(dialog, QStringLiteral("MoneyEditTotalFee"), QStringLiteral("100"));
    typeInto(dialog, QStringLiteral("MoneyEditPropTax"), QStringLiteral("60"));
    // Leaving the field with Tab is what makes the dialog fill in the other portion.
    QTest::keyClick(dialog.findChild<QWidget*>(QStringLiteral("MoneyEditPropTax")), Qt::Key_Tab);
    auto* license = dialog.findChild<TMoneyEdit*>(QStringLiteral("MoneyEditLiceFee"));
    EXPECT_EQ(license->GetMoney(), Money::fromCents(4000));

    // Enter on the license fee takes the default button without leaving the
    // field, so nothing fills the property tax in.
    license->setFocus(Qt::TabFocusReason);
    // Selecting all first makes the typed "30" replace 40.00 instead of being appended to it.
    license->selectAll();
    QTest::keyClicks(license, QStringLiteral("30"));
    QTest::keyClick(license, Qt::Key_Return);
    // Lets the default button's click run its checks before the assertions read the result.
    QApplication::processEvents();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Sum of property tax and license fee cannot be less "
                                         "than the total amount. Please make correction.")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("MoneyEditPropTax"))->hasFocus());
    EXPECT_EQ(folder.countRows(QStringLiteral("vehrfee")), 0);
}

// Apply with only a total of 100 asks about each missing portion in turn, and both queued Yes
// answers are used. The row is saved, the dialog stays open with Changed() true, and the date and
// total are cleared for the next fee.
TEST_F(RegistrationDialogs, ApplyKeepsTheDialogOpenForTheNextFee) {
    const int vehicle = addVehicle();
    TDlgAddEditRegisFee dialog(database(), vehicle, QStringLiteral("Add"), -1);
    dialog.show();
    typeInto(dialog, QStringLiteral("FldPictureFieldDatePaid"), QStringLiteral("03012024"));
    typeInto(dialog, QStringLiteral("MoneyEditTotalFee"), QStringLiteral("100"));
    // One queued answer for each question that the Apply click raises.
    messages.answer(MsgReply::Yes);
    messages.answer(MsgReply::Yes);
    clickButton(dialog, QStringLiteral("ButtonApply"));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("You did not enter the property tax portion. Are you "
                                          "sure that is Okay?"),
                           QStringLiteral("You did not enter the license fee portion. Are you "
                                          "sure that is Okay?")}));
    EXPECT_EQ(folder.countRows(QStringLiteral("vehrfee")), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Changed());
    EXPECT_TRUE(
        dialog.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDatePaid"))->IsEmpty());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("MoneyEditTotalFee"))->text(), QString());
}

// In "Edit" mode on an existing row the dialog gets the editing title, Apply is disabled, and the
// fields show the stored values, so a LiceFee of 30.0 reads as 3000 cents.
TEST_F(RegistrationDialogs, EditingShowsTheFeeAndWritesItBack) {
    const int vehicle = addVehicle();
    const int fee = folder.insertRow(QStringLiteral("vehrfee"),
                                     {{QStringLiteral("VRecKey"), vehicle},
                                      {QStringLiteral("DatePaid"), QDate(2024, 2, 1)},
                                      {QStringLiteral("TotalFee"), 50.0},
                                      {QStringLiteral("PropTax"), 20.0},
                                      {QStringLiteral("LiceFee"), 30.0},
                                      {QStringLiteral("FNote"), QStringLiteral("x")}});
    TDlgAddEditRegisFee dialog(database(), vehicle, QStringLiteral("Edit"), fee);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Editing Registration Fee Record"));
    EXPECT_FALSE(dialog.findChild<QAbstractButton*>(QStringLiteral("ButtonApply"))->isEnabled());
    EXPECT_EQ(
        dialog.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDatePaid"))->GetAsDate(),
        QDate(2024, 2, 1));
    EXPECT_EQ(dialog.findChild<TMoneyEdit*>(QStringLiteral("MoneyEditLiceFee"))->GetMoney(),
              Money::fromCents(3000));
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"))->toPlainText(),
              QStringLiteral("x"));

    // A future date is asked about; No keeps the dialog open on the date.
    auto* date = dialog.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldDatePaid"));
    // TestToday plus 3 days is 2024-03-18, which is in the future, so OK asks first; answering No
    // keeps the dialog open with focus on the date.
    date->SetAsDate(TestToday.addDays(3));
    messages.answer(MsgReply::No);
    clickButton(dialog, QStringLiteral("ButtonOK"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Date of payment is a future date.  Is it okay?")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), date);

    messages.clear();
    // Today's date is not in the future, so no question is asked and the same row is updated in
    // place: DatePaid becomes 2024-03-15 and there is still only one row.
    date->SetAsDate(TestToday);
    clickButton(dialog, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(feeRow(fee).value(QStringLiteral("DatePaid")).toString(),
              QStringLiteral("2024-03-15"));
    EXPECT_EQ(folder.countRows(QStringLiteral("vehrfee")), 1);
}
