/*
 * Declares the modal editor of one vehicle's loan and lease, opened through ExecuteLoanLeaseDialog
 * with the database and the vehicle's key. Loan and lease each have their own build, load,
 * calculate, print and refuse members, while showEvent, done and the active-page load and save
 * members are shared by both pages. CurrentLoan and CurrentLease turn what the pages hold into
 * LoanEntry and LeaseEntry values. refuseLoan and refuseLease take a reported problem, and the two
 * fieldOf overloads map a loan or lease field to the widget it concerns. Every widget pointer
 * starts null.
 */
#pragma once

#include "vehicles/data/loan_lease.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace mobrivex {

class Database;
class TFldCustomNumericField;
class TFldPictureField;
class TFldSimpleField;
class TMoneyEdit;

// The vehicle's loan and lease: the monthly payment and the amortisation
// schedule of the loan, the projection of the lease to its end, both saved
// by OK and each printed from its page.
class TDlgVehLoanLease : public QDialog {
    Q_OBJECT
public:
    // Keeps db by reference, so the Database must outlive the dialog; vehicleKey names the vehicle
    // whose loan and lease are handled.
    TDlgVehLoanLease(Database& db, int vehicleKey, QWidget* parent = nullptr);
    ~TDlgVehLoanLease() override;

    // What the pages hold now, as their checks and the save read it.
    LoanEntry CurrentLoan();
    LeaseEntry CurrentLease();

protected:
    // Qt calls this on every showing of the dialog, not only the first.
    void showEvent(QShowEvent* event) override;
    // QDialog routes accept and reject through done, so every way of closing the dialog passes
    // here.
    void done(int result) override;

private:
    void buildLoanPage(QWidget* page);
    void buildLeasePage(QWidget* page);
    void buildLeaseResults(QWidget* page, QGridLayout* grid, int row);
    void FormCreate();
    void LoadLoan();
    void LoadLease();
    void LoadActivePage();
    void SaveActivePage();

    void ButtonOKClick();
    void ButtonPrintClick();
    void SpeedButtonLoanCalcClick();
    void SpeedButtonLeaseCalcClick();
    void SpeedButtonCompanyAddrClick();
    void SpeedButtonLessorAddrClick();
    void ComboBoxLenderCompanyExit();
    // addrId and lookedUp are taken by reference, so the one method can update either the lender's
    // or the lessor's key and text, whichever pair the caller passes.
    void openBusiness(QComboBox* combo, int& addrId, QString& lookedUp);
    void ComboBoxLessorExit();

    // The flag lets the same loan checks run either with messages or silently.
    bool ValidateLoanInput(bool withMessages);
    void ShowLoanSchedule();
    void CalcLease();
    void PrintLoanSchedule();
    void PrintLeaseInfo();
    void refuseLoan(const LoanProblem& problem);
    void refuseLease(const LeaseProblem& problem);
    // The two overloads let a loan or lease problem be tied to the input it concerns.
    QWidget* fieldOf(LoanField field) const;
    QWidget* fieldOf(LeaseField field) const;

    // A reference member: the dialog holds no copy of the database and cannot be reassigned to
    // another one.
    Database& db_;
    int vehicleKey_;
    QString caption_;
    int storedPage_ = 0; // the page the settings hold
    int LenderAddrID = 0;
    int LessorAddrID = 0;
    // The combo texts the address keys above were found for.
    QString lenderLookedUp_;
    QString lessorLookedUp_;

    QLabel* LabelPageTitle = nullptr;
    QTabWidget* PageControlLoanLease = nullptr;
    QWidget* TabSheetLoan = nullptr;
    QWidget* TabSheetLease = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtoCancel = nullptr;
    QPushButton* ButtonPrint = nullptr;

    TMoneyEdit* MoneyEditDownPymnt = nullptr;
    TMoneyEdit* MoneyEditLoanAmount = nullptr;
    TFldSimpleField* FldSimpleFieldLoanIntRate = nullptr;
    QSpinBox* SpinEditLoanLengthNum = nullptr;
    QComboBox* ComboBoxLoanLengthUnit = nullptr;
    QComboBox* ComboBoxLenderCompany = nullptr;
    QToolButton* SpeedButtonCompanyAddr = nullptr;
    TFldSimpleField* FldSimpleFieldLoanAccntNum = nullptr;
    TFldPictureField* FldPictureFieldLoanFirstPymntDate = nullptr;
    QToolButton* SpeedButtonLoanFirstPymntDate = nullptr;
    QToolButton* SpeedButtonLoanCalc = nullptr;
    TFldPictureField* FldPictureFieldLastPayDate = nullptr;
    TMoneyEdit* MoneyEditTotalInterest = nullptr;
    QTreeView* ListViewAmTab = nullptr;
    QCheckBox* CheckBoxInsLoanSetReminder = nullptr;
    QSpinBox* SpinEditInLoanAlarmDays = nullptr;
    QComboBox* ComboBoxPymntFreq = nullptr;

    QComboBox* ComboBoxLeaseMons = nullptr;
    TFldPictureField* FldPictureFieldStartDate = nullptr;
    QToolButton* SpeedButtonDate = nullptr;
    QSpinBox* SpinEditCents = nullptr;
    QLabel* LabelExDistCharge = nullptr;
    TFldSimpleField* FldSimpleFieldStartMi = nullptr;
    TFldSimpleField* FldSimpleYrlyMiAllowed = nullptr;
    TMoneyEdit* MoneyEditCapCostRed = nullptr;
    TMoneyEdit* MoneyEditMonthlyLeaseAmount = nullptr;
    QToolButton* SpeedButtonLeaseCalc = nullptr;
    TFldCustomNumericField* FldNumericFieldOdomReadingEOL = nullptr;
    TFldCustomNumericField* FldNumericFieldMiAllowedEOL = nullptr;
    TFldCustomNumericField* FldNumericFieldExcessMis = nullptr;
    TFldCustomNumericField* FldNumericFieldExcessCharge = nullptr;
    TFldCustomNumericField* FldNumericFieldTotalLeaseCost = nullptr;
    QList<QLabel*> calcLabels_; // LabelCalc1 .. LabelCalc5, LabelTotalLeaseCost
    QComboBox* ComboBoxLessor = nullptr;
    QToolButton* SpeedButtonLessorAddr = nullptr;
    TFldSimpleField* FldSimpleFieldAccntNum = nullptr;
};

// Opens the loan and lease dialog of the vehicle, modally.
void ExecuteLoanLeaseDialog(Database& db, int vehicleKey, QWidget* parent = nullptr);

} // namespace mobrivex
