/*
 * Drives the loan and lease dialog the way a user would, against a temporary data folder that
 * holds one vehicle named Blue car. A fixed clock and a recorder stand in for the clock and the
 * message boxes. Each test builds the dialog with open(). It then types, clicks or switches tabs
 * through the fixture helpers, which find widgets by object name. Finally it checks the widgets,
 * the recorded messages, the captured print text or the vloan, vehlease and BizAddr rows. find()
 * and the helpers built on it use dialog, so they only work after open() has run.
 */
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
#include "vehicles/ui/loan_lease_dialog.h"
#include "window_waits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Shared with the fixed clock so that lease projections, which depend on today, give the same
// figures on every run.
const QDate Today(2024, 3, 15);

class LoanLeaseDialog : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the folder exists before vehicle's
    // insertRow runs below.
    TempDataFolder folder;
    FixedClock clock{Today};
    // Collects each message the dialog raises instead of showing it; tests compare texts() with
    // the exact wording, and an empty list means no message appeared.
    MessageRecorder messages;
    // Key of the one vehicle row, which the dialog opens on and which loanRow and leaseRow look up
    // by; MilesDrivenPerYr of 12,000 is the rate the lease projections below drive at.
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("VehName"), QStringLiteral("Blue car")},
                                    {QStringLiteral("COR"), 20000},
                                    {QStringLiteral("MilesDrivenPerYr"), 12000}});
    // Reassigned by each open(), which destroys any earlier dialog; holding it here keeps the
    // dialog alive after the helper returns.
    std::unique_ptr<TDlgVehLoanLease> dialog;

    void SetUp() override {
        // The dialog remembers its last tab under this key; clearing it makes every test start on
        // the loan page, whatever an earlier test left behind.
        FormSettings(QStringLiteral("DlgVehLoanLease")).remove(QStringLiteral("ActivePageIndex"));
    }
    // Builds and shows a fresh dialog for the vehicle and waits until it is exposed, so later key
    // and mouse events reach real widgets; calling it again reopens, as the remembered-page and
    // lessor tests do.
    TDlgVehLoanLease& open() {
        dialog = std::make_unique<TDlgVehLoanLease>(folder.database(), vehicle);
        dialog->show();
        test::waitForExposed(dialog.get());
        return *dialog;
    }
    // Looks a widget up by object name; a wrong name fails the test with that name in the failure
    // message.
    template <typename T> T* find(const char* name) {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Switches tabs directly: index 0 holds the loan fields and index 1 the lease fields, as the
    // tests use them.
    void page(int index) { find<QTabWidget>("PageControlLoanLease")->setCurrentIndex(index); }
    void type(const char* name, const QString& text) {
        typeInto(*dialog, QLatin1String(name), text);
    }
    void click(const char* name) { clickButton(*dialog, QLatin1String(name)); }
    // The loan of the Done-when case: 10,000 at 12 % for a year.
    void typeLoan(const QString& firstPayment = QStringLiteral("04012024")) {
        type("MoneyEditLoanAmount", QStringLiteral("10000"));
        type("FldSimpleFieldLoanIntRate", QStringLiteral("12"));
        // Selecting all before the key click makes the typed 1 replace the spin box's value rather
        // than add a digit to it.
        auto* length = find<QSpinBox>("SpinEditLoanLengthNum");
        length->setFocus();
        length->selectAll();
        QTest::keyClicks(length, QStringLiteral("1"));
        // The date field takes digits as month, day and year: the default 04012024 is saved as
        // 2024-04-01, and callers pass a malformed text to reach the date checks.
        type("FldPictureFieldLoanFirstPymntDate", firstPayment);
    }
    // Gives the cell texts of a schedule row without its first column, or an empty list past the
    // last row, so a test can index a row that may be missing and get a plain mismatch.
    QStringList scheduleRow(int row) {
        const QTreeView& list = *find<QTreeView>("ListViewAmTab");
        return row < rowCount(list) ? rowTexts(list, row).mid(1) : QStringList();
    }
    // The vehicle's stored loan row as a column-to-value map; empty when there is none.
    QVariantMap loanRow() {
        return folder.rowOf(QStringLiteral("vloan"), QStringLiteral("VehRecKey"), vehicle);
    }
    QVariantMap leaseRow() {
        return folder.rowOf(QStringLiteral("vehlease"), QStringLiteral("VRecKey"), vehicle);
    }
};

} // namespace

// A vehicle with no loan or lease opens with its name in the title, the unit at Year(s), an empty
// schedule, the lease result labels disabled until a projection runs, and no message.
TEST_F(LoanLeaseDialog, OpensOnTheVehicleWithoutALoan) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Loan/Lease Information For Blue car"));
    EXPECT_EQ(find<QLabel>("LabelPageTitle")->text(), dialog->windowTitle());
    EXPECT_EQ(find<QComboBox>("ComboBoxLoanLengthUnit")->currentText(), QStringLiteral("Year(s)"));
    EXPECT_EQ(rowCount(*find<QTreeView>("ListViewAmTab")), 0);
    EXPECT_EQ(find<QLabel>("LabelExDistCharge")->text(), QStringLiteral("cents per mile"));
    EXPECT_TRUE(find<QPushButton>("ButtonOK")->isDefault());
    EXPECT_FALSE(find<QLabel>("LabelCalc1")->isEnabled());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LoanLeaseDialog, RefreshShowsTheScheduleAndItsTotals) {
    open();
    // The loan is 10,000 at 12 % for one year with the first payment on April 1, 2024.
    typeLoan();
    click("SpeedButtonLoanCalc");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // Row 0 is the opening balance line, and the first payment is expected at row 2.
    EXPECT_EQ(scheduleRow(0).first(), QStringLiteral("Opening Balance"));
    // 12 % a year is 1 % a month, so the first payment of 888.49 carries 100.00 interest on 10,000
    // and 788.49 principal, leaving 9,211.51.
    EXPECT_EQ(scheduleRow(2),
              (QStringList{QStringLiteral("4/1/24"), QStringLiteral("1"), QStringLiteral("$888.49"),
                           QStringLiteral("$788.49"), QStringLiteral("$100.00"),
                           QStringLiteral("$9,211.51")}));
    // Refreshing also fills the totals: twelve monthly payments starting April 1, 2024 end on
    // March 1, 2025.
    EXPECT_EQ(find<TMoneyEdit>("MoneyEditTotalInterest")->GetValue(), 661.86);
    EXPECT_EQ(find<TFldPictureField>("FldPictureFieldLastPayDate")->GetAsDate(), QDate(2025, 3, 1));
}

TEST_F(LoanLeaseDialog, ARateOfZeroStopsTheSchedule) {
    open();
    typeLoan();
    auto* rate = find<TFldSimpleField>("FldSimpleFieldLoanIntRate");
    // An emptied rate reads as none entered, so the message asks for it instead of calling it not
    // valid; focus moves to the rate and no schedule is drawn.
    rate->ClearWindowText();
    click("SpeedButtonLoanCalc");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter interest rate before "
                                                           "calculating or printing loan "
                                                           "amortization schedule.")});
    EXPECT_TRUE(rate->hasFocus());
    EXPECT_EQ(rowCount(*find<QTreeView>("ListViewAmTab")), 0);
}

// A first payment date typed wrong is not taken for one left empty, whether
// or not the focus left the field.
TEST_F(LoanLeaseDialog, AFirstPaymentDateTypedWrongIsNotValid) {
    open();
    // 0231 is too short to be a full date, so it must not be treated like an empty field. The
    // calculation reports it first, then OK reports it again in the save's wording, and no loan
    // row is written.
    typeLoan(QStringLiteral("0231"));
    click("SpeedButtonLoanCalc");
    click("ButtonOK");
    const QString message =
        QStringLiteral("First payment date is not valid.  Please make correction before "
                       "calculating or printing loan amortization schedule.");
    EXPECT_EQ(messages.texts(),
              (QStringList{message, QStringLiteral("Date of first payment is not valid.  Please "
                                                   "make correction.")}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(folder.countRows(QStringLiteral("vloan")), 0);
}

// The rate keeps its three decimals from the row, on the page and back.
TEST_F(LoanLeaseDialog, TheRateKeepsItsThreeDecimals) {
    // A stored loan of 15,000 at 10.125 % for 4 units of index 1, which the dialog schedules as
    // soon as it opens.
    folder.insertRow(QStringLiteral("vloan"),
                     {{QStringLiteral("VehRecKey"), vehicle},
                      {QStringLiteral("LoanAmount"), 15000.0},
                      {QStringLiteral("InterestRate"), 10.125},
                      {QStringLiteral("LoanLength"), 4},
                      {QStringLiteral("LoanLengthUnit"), 1},
                      {QStringLiteral("FirstPymntDate"), QDate(2024, 1, 31)}});
    open();
    EXPECT_EQ(find<TFldSimpleField>("FldSimpleFieldLoanIntRate")->Model().text().trimmed(),
              QStringLiteral("10.125"));
    // Shown at once, loaded whole: 48 payments.
    EXPECT_EQ(scheduleRow(2).at(2), QStringLiteral("$381.34"));
    // The first payment falls on January 31, 2024, and the next is shown on February 29, the last
    // day of that leap-year month.
    EXPECT_EQ(scheduleRow(3).at(0), QStringLiteral("2/29/24"));
    click("ButtonOK");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK writes back the rate it loaded; the three decimals must survive both the field and the
    // save.
    EXPECT_DOUBLE_EQ(loanRow().value(QStringLiteral("InterestRate")).toDouble(), 10.125);
}

TEST_F(LoanLeaseDialog, OkSavesTheLoanAndTheLease) {
    open();
    typeLoan();
    type("FldSimpleFieldLoanAccntNum", QStringLiteral("AC-1"));
    // Loan and lease fields filled in one dialog are both written by a single OK.
    page(1);
    type("ComboBoxLeaseMons", QStringLiteral("36"));
    type("FldPictureFieldStartDate", QStringLiteral("01012025"));
    // Set on the spin box directly instead of by typing.
    find<QSpinBox>("SpinEditCents")->setValue(15);
    type("FldSimpleFieldStartMi", QStringLiteral("1000"));
    type("FldSimpleYrlyMiAllowed", QStringLiteral("10000"));
    type("MoneyEditMonthlyLeaseAmount", QStringLiteral("300"));
    click("ButtonOK");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QVariantMap loan = loanRow();
    EXPECT_DOUBLE_EQ(loan.value(QStringLiteral("LoanAmount")).toDouble(), 10000);
    // The default unit, shown as Year(s), is stored as 1.
    EXPECT_EQ(loan.value(QStringLiteral("LoanLengthUnit")).toInt(), 1);
    EXPECT_EQ(loan.value(QStringLiteral("LAccntNum")).toString(), QStringLiteral("AC-1"));
    // The first payment date is stored as ISO text, the digits typed being month, day and year.
    EXPECT_EQ(loan.value(QStringLiteral("FirstPymntDate")).toString(),
              QStringLiteral("2024-04-01"));
    const QVariantMap lease = leaseRow();
    EXPECT_EQ(lease.value(QStringLiteral("LeaseMons")).toInt(), 36);
    EXPECT_EQ(lease.value(QStringLiteral("CentsPerMi")).toInt(), 15);
    EXPECT_EQ(lease.value(QStringLiteral("StartMi")).toInt(), 1000);
    EXPECT_DOUBLE_EQ(lease.value(QStringLiteral("MonthlyLeaseAmount")).toDouble(), 300);
}

// The lessor's address link comes with the lease and OK writes it back.
TEST_F(LoanLeaseDialog, OkKeepsTheLessorsAddressLink) {
    // A lease with a lessor name and address key 42 beyond its other terms.
    folder.insertRow(QStringLiteral("vehlease"),
                     {{QStringLiteral("VRecKey"), vehicle},
                      {QStringLiteral("LeaseMons"), 36},
                      {QStringLiteral("LessorCompany"), QStringLiteral("Lease Co")},
                      {QStringLiteral("AddrID"), 42},
                      {QStringLiteral("MonthlyLeaseAmount"), 250.0}});
    open();
    page(1);
    EXPECT_EQ(find<QComboBox>("ComboBoxLessor")->currentText(), QStringLiteral("Lease Co"));
    // Through the lessor's box and out again, name unchanged.
    find<QComboBox>("ComboBoxLessor")->setFocus();
    click("ButtonOK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Focus passing through the lessor box with the name unchanged must not reset the stored key.
    EXPECT_EQ(leaseRow().value(QStringLiteral("AddrID")).toInt(), 42);
}

TEST_F(LoanLeaseDialog, LeaseProjectionFillsTheResults) {
    open();
    page(1);
    // 60 months from 2025-01-01, after Today, so the projection starts from the 1,000 start
    // reading: 1,000 + 5 × 12,000 = 61,000 driven against 1,000 + 5 × 10,000 = 51,000 allowed, and
    // 10,000 over at 20 cents is $2,000.
    type("ComboBoxLeaseMons", QStringLiteral("60"));
    type("FldPictureFieldStartDate", QStringLiteral("01012025"));
    find<QSpinBox>("SpinEditCents")->setValue(20);
    type("FldSimpleFieldStartMi", QStringLiteral("1000"));
    type("FldSimpleYrlyMiAllowed", QStringLiteral("10000"));
    type("MoneyEditCapCostRed", QStringLiteral("5000"));
    type("MoneyEditMonthlyLeaseAmount", QStringLiteral("1800"));
    click("SpeedButtonLeaseCalc");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    const auto shown = [&](const char* name) {
        return find<TFldCustomNumericField>(name)->Model().DisplayText().trimmed();
    };
    EXPECT_EQ(shown("FldNumericFieldOdomReadingEOL"), QStringLiteral("61,000"));
    EXPECT_EQ(shown("FldNumericFieldMiAllowedEOL"), QStringLiteral("51,000"));
    EXPECT_EQ(shown("FldNumericFieldExcessMis"), QStringLiteral("10,000"));
    EXPECT_EQ(shown("FldNumericFieldExcessCharge"), QStringLiteral("$2,000.00"));
    // 60 × 1,800 + 5,000 + 2,000: more than the old mask could hold.
    EXPECT_EQ(shown("FldNumericFieldTotalLeaseCost"), QStringLiteral("$115,000.00"));
    // The result labels become enabled once a projection has filled them.
    EXPECT_TRUE(find<QLabel>("LabelCalc1")->isEnabled());
    EXPECT_TRUE(find<QLabel>("LabelTotalLeaseCost")->isEnabled());
}

// A lease starting next year projects from its start reading; an allowance
// above that gives a negative excess, shown, and no charge.
TEST_F(LoanLeaseDialog, AnExcessBelowZeroIsShownWithNoCharge) {
    open();
    page(1);
    // 36 months: 1,000 + 3 × 12,000 = 37,000 driven against 1,000 + 3 × 15,000 = 46,000 allowed,
    // and the total is 36 × 300 + 1,000 = 11,800.
    type("ComboBoxLeaseMons", QStringLiteral("36"));
    type("FldPictureFieldStartDate", QStringLiteral("01012025"));
    find<QSpinBox>("SpinEditCents")->setValue(20);
    type("FldSimpleFieldStartMi", QStringLiteral("1000"));
    type("FldSimpleYrlyMiAllowed", QStringLiteral("15000"));
    type("MoneyEditCapCostRed", QStringLiteral("1000"));
    type("MoneyEditMonthlyLeaseAmount", QStringLiteral("300"));
    click("SpeedButtonLeaseCalc");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    const auto shown = [&](const char* name) {
        return find<TFldCustomNumericField>(name)->Model().DisplayText().trimmed();
    };
    EXPECT_EQ(shown("FldNumericFieldOdomReadingEOL"), QStringLiteral("37,000"));
    EXPECT_EQ(shown("FldNumericFieldMiAllowedEOL"), QStringLiteral("46,000"));
    EXPECT_EQ(shown("FldNumericFieldExcessMis"), QStringLiteral("-9,000"));
    EXPECT_EQ(shown("FldNumericFieldExcessCharge"), QStringLiteral("$0.00"));
    EXPECT_EQ(shown("FldNumericFieldTotalLeaseCost"), QStringLiteral("$11,800.00"));
}

TEST_F(LoanLeaseDialog, LeaseChecksSelectTheLeasePage) {
    open();
    page(1);
    // A length that is not a number is typed on the lease page, then the loan page is shown, so OK
    // has to switch back to page 1 itself to show the field at fault.
    type("ComboBoxLeaseMons", QStringLiteral("x"));
    page(0);
    click("ButtonOK");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                    "Length of lease is not valid.  Please make correction.")});
    EXPECT_EQ(find<QTabWidget>("PageControlLoanLease")->currentIndex(), 1);
    EXPECT_TRUE(dialog->isVisible());

    // Cleared so that each following check sees only its own message.
    messages.clear();
    click("SpeedButtonLeaseCalc");
    // The calculation treats the length it cannot read as missing and asks for it first.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please enter the length of the lease (months) first.")});
    messages.clear();
    // setEditText puts the text in without key events.
    find<QComboBox>("ComboBoxLeaseMons")->setEditText(QStringLiteral("36"));
    type("FldPictureFieldStartDate", QStringLiteral("01012025"));
    type("FldSimpleFieldStartMi", QStringLiteral("1000"));
    type("FldSimpleYrlyMiAllowed", QStringLiteral("10000"));
    click("SpeedButtonLeaseCalc");
    // A cost reduction of 0 is asked about, and the projection goes on.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The capitalized cost reduction amount "
                                                           "is zero.  Is that okay?")});
    EXPECT_TRUE(find<QLabel>("LabelCalc1")->isEnabled());
}

TEST_F(LoanLeaseDialog, AFailedSaveKeepsTheDialogOpen) {
    open();
    typeLoan();
    // Dropping the loan table makes the save fail inside the database; the failure is reported
    // once, as an error, and the dialog stays open for another try.
    folder.runSql(QStringLiteral("DROP TABLE vloan"));
    click("ButtonOK");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
    EXPECT_TRUE(
        messages.texts().first().startsWith(QStringLiteral("Attempt to update loan info failed.")));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LoanLeaseDialog, ThePageShownLastOpensNextTime) {
    open();
    page(1);
    // The page is remembered even on cancel, and the second open() builds a new dialog that
    // restores it.
    click("ButtoCancel");
    open();
    EXPECT_EQ(find<QTabWidget>("PageControlLoanLease")->currentIndex(), 1);
}

TEST_F(LoanLeaseDialog, PrintsTheScheduleFromItsScratchTable) {
    open();
    typeLoan();
    // The down payment of 500 must appear on the printed schedule.
    type("MoneyEditDownPymnt", QStringLiteral("500"));
    // Captures each printed report as text; it has to exist before the click that prints.
    PreviewPrinter printer;
    click("ButtonPrint");
    ASSERT_EQ(printer.printed().size(), 1);
    const QString text = printer.printed().first();
    for (const char* expected : {"Loan Amortization Schedule", "Blue car", "$500.00", "$10,000.00",
                                 "Interest Rate: 12%", "$888.49", "Grand Total"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << qPrintable(text);
    // The schedule is printed from the vtmplas scratch table, which is gone again once printing
    // ends, and the dialog is enabled again afterwards.
    EXPECT_FALSE(folder.database().tableExists(QStringLiteral("vtmplas")));
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(LoanLeaseDialog, PrintsAnEmptyLease) {
    open();
    // With the lease page current and nothing entered, Print still produces one report with the
    // lease labels and the vehicle name.
    page(1);
    PreviewPrinter printer;
    click("ButtonPrint");
    ASSERT_EQ(printer.printed().size(), 1);
    EXPECT_TRUE(printer.printed().first().contains(QStringLiteral("Lease Length:")));
    EXPECT_TRUE(printer.printed().first().contains(QStringLiteral("Blue car")));
}

// The start date is printed as a date is written, not with the field's
// blanks in front of a one-digit month and day.
TEST_F(LoanLeaseDialog, TheLeaseStartIsPrintedWithoutTheFieldsPadding) {
    open();
    page(1);
    type("ComboBoxLeaseMons", QStringLiteral("36"));
    // Typed as 03012023, which is March 1, 2023 in month, day, year order.
    type("FldPictureFieldStartDate", QStringLiteral("03012023"));
    PreviewPrinter printer;
    click("ButtonPrint");
    ASSERT_EQ(printer.printed().size(), 1) << qPrintable(messages.texts().join('\n'));
    const QString text = printer.printed().first();
    EXPECT_TRUE(text.contains(QStringLiteral("3/1/2023"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("3/ 1/2023"))) << qPrintable(text);
}

// A start date typed wrong is something entered: the lease is checked, not
// printed empty.
TEST_F(LoanLeaseDialog, ALeaseStartTypedWrongIsNotPrintedAsEmpty) {
    open();
    page(1);
    // 02302025 would be February 30, which does not exist; Print checks the lease, reports the
    // date, moves focus to it and prints nothing.
    type("FldPictureFieldStartDate", QStringLiteral("02302025"));
    PreviewPrinter printer;
    click("ButtonPrint");
    EXPECT_TRUE(printer.printed().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                    "Lease start date is not valid.  Please make correction.")});
    EXPECT_TRUE(find<TFldPictureField>("FldPictureFieldStartDate")->hasFocus());
}

// A lessor typed on the lease is in the address book after OK, once.
TEST_F(LoanLeaseDialog, OkAddsANewLessorToTheAddressBook) {
    open();
    page(1);
    type("ComboBoxLeaseMons", QStringLiteral("24"));
    // A lessor name with no business row yet.
    type("ComboBoxLessor", QStringLiteral("Lease Co"));
    click("ButtonOK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK adds one business row for the new lessor.
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 1);
    open();
    page(1);
    // On reopening, the lessor is the first entry in the list, and a second OK with the same name
    // adds no second row.
    EXPECT_EQ(find<QComboBox>("ComboBoxLessor")->findText(QStringLiteral("Lease Co")), 0);
    click("ButtonOK");
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 1);
}

// The lender chosen from the list links the loan to its business.
TEST_F(LoanLeaseDialog, TheLenderChosenIsLinked) {
    // CategoryNo 0 is shown in the lender box and CategoryNo 3 is not, which the count below
    // checks.
    const int bank = folder.insertRow(
        QStringLiteral("BizAddr"), {{QStringLiteral("BusinessName"), QStringLiteral("First Bank")},
                                    {QStringLiteral("CategoryNo"), 0}});
    folder.insertRow(QStringLiteral("BizAddr"),
                     {{QStringLiteral("BusinessName"), QStringLiteral("Elsewhere")},
                      {QStringLiteral("CategoryNo"), 3}});
    open();
    auto* lender = find<QComboBox>("ComboBoxLenderCompany");
    EXPECT_EQ(lender->count(), 1); // the vehicle businesses only
    lender->setFocus();
    // Choosing the entry with focus in the box stores the bank's key as well as its name.
    lender->setCurrentIndex(0);
    click("ButtonOK");
    EXPECT_EQ(loanRow().value(QStringLiteral("LenderCompany")).toString(),
              QStringLiteral("First Bank"));
    EXPECT_EQ(loanRow().value(QStringLiteral("LenderCompanyAddrID")).toInt(), bank);
}

// The address button opens the business of the lender's name; its key becomes
// the link, and a cancelled address dialog leaves the link alone.
TEST_F(LoanLeaseDialog, TheAddressButtonOpensTheLendersEntry) {
    open();
    // A lender name with no business row yet.
    type("ComboBoxLenderCompany", QStringLiteral("Credit Union"));
    {
        // The step given to then receives the modal dialog the click opens; each driver sits in
        // its own braces so it covers only one click.
        ModalDriver driver;
        driver.then([](QDialog& address) {
            EXPECT_EQ(address.findChild<QLineEdit*>(QStringLiteral("EditBizName"))->text(),
                      QStringLiteral("Credit Union"));
            typeInto(address, QStringLiteral("EditCity"), QStringLiteral("Springfield"));
            clickButton(address, QStringLiteral("OKBtn"));
        });
        click("SpeedButtonCompanyAddr");
    }
    // Saving the address dialog leaves the lender name as typed.
    EXPECT_EQ(find<QComboBox>("ComboBoxLenderCompany")->currentText(),
              QStringLiteral("Credit Union"));
    {
        ModalDriver driver;
        // The second address dialog is cancelled, so the key from the first must stay the link.
        driver.then([](QDialog& address) { clickButton(address, QStringLiteral("CancelBtn")); });
        click("SpeedButtonCompanyAddr");
    }
    click("ButtonOK");
    // The stored key points to the business row the first address dialog saved, which holds the
    // city typed there.
    const int key = loanRow().value(QStringLiteral("LenderCompanyAddrID")).toInt();
    EXPECT_GE(key, 1);
    EXPECT_EQ(folder.rowOf(QStringLiteral("BizAddr"), QStringLiteral("BizId"), key)
                  .value(QStringLiteral("City"))
                  .toString(),
              QStringLiteral("Springfield"));
}
