#pragma once

#include "vehicles/data/expense_records.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TMoneyEdit;

// Adds a business expense, or edits one: its date, to whom it was paid, its
// type (one of the list or a new one), its amount and a note.
class TDlgAddEditBussExpRec : public QDialog {
    Q_OBJECT
public:
    // Mode "Add" with key -1, or "Edit" with the expense's key.
    TDlgAddEditBussExpRec(Database& db, int vehicleKey, const QString& mode, int key,
                          QWidget* parent = nullptr);

    bool Changed() const { return changed_; }

private:
    void FormCreate();
    void FormShow();
    void FillExpenseTypeCombo();
    void FillExpenseDescCombo();
    void LoadExpense();
    void ButtonOKClick();
    ExpenseEntry currentExpense() const;

    Database& db_;
    int vehicleKey_;
    QString mode_;
    int key_ = -1;
    bool changed_ = false;
    QList<ExpenseType> types_;

    TFldPictureField* FldPictureFieldExpDate = nullptr;
    QToolButton* SpeedButtonExpDate = nullptr;
    QComboBox* ComboBoxExDesc = nullptr;
    QComboBox* ComboBoxExType = nullptr;
    TMoneyEdit* MoneyEditAmount = nullptr;
    QPlainTextEdit* MemoExNote = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
