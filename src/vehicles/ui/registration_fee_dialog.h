#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldController;
class TFldPictureField;
class TMoneyEdit;

// Adds or edits one registration fee paid, split into a property-tax portion
// and a license-fee portion. In the mode "Add", Apply saves one fee and keeps
// the dialog open for the next.
class TDlgAddEditRegisFee : public QDialog {
    Q_OBJECT
public:
    // mode "Add" for a new fee; any other mode edits the fee of fRecKey.
    TDlgAddEditRegisFee(Database& db, int vehicleKey, const QString& mode, int fRecKey,
                        QWidget* parent = nullptr);

    // True once a fee was written.
    bool Changed() const { return changed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void FormShow();
    void ButtonOKClick();
    void ButtonApplyClick();
    enum class SaveOutcome { Saved, Refused, Failed };
    // Checks the fields and writes the fee.
    SaveOutcome SaveFee();
    bool CheckFee();
    void clearFields();
    void fillOtherPortion(TMoneyEdit* left);

    Database& db_;
    const int vehicleKey_;
    const bool adding_;
    const int fRecKey_;
    bool changed_ = false;

    TFldController* controller_ = nullptr;
    TFldPictureField* FldPictureFieldDatePaid = nullptr;
    QToolButton* SpeedButtonDatePaid = nullptr;
    TMoneyEdit* MoneyEditTotalFee = nullptr;
    TMoneyEdit* MoneyEditPropTax = nullptr;
    TMoneyEdit* MoneyEditLiceFee = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
