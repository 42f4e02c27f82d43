#pragma once

#include "vehicles/data/expense_records.h"

#include "vehicles/ui/record_edit_dialog.h"

class QComboBox;
class QPlainTextEdit;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TMoneyEdit;

// Adds a business expense, or edits one: its date, to whom it was paid, its
// type (one of the list or a new one), its amount and a note.
class TDlgAddEditBussExpRec : public RecordEditDialog {
    Q_OBJECT
public:
    // Mode "Add" with key -1, or "Edit" with the expense's key.
    TDlgAddEditBussExpRec(Database& db, int vehicleKey, const QString& mode, int key,
                          QWidget* parent = nullptr);

private:
    void FormCreate();
    void FormShow();
    void FillExpenseTypeCombo();
    void FillExpenseDescCombo();
    void LoadExpense();
    void ButtonOKClick() override;
    ExpenseEntry currentExpense() const;

    QList<ExpenseType> types_;

    TFldPictureField* FldPictureFieldExpDate = nullptr;
    QToolButton* SpeedButtonExpDate = nullptr;
    QComboBox* ComboBoxExDesc = nullptr;
    QComboBox* ComboBoxExType = nullptr;
    TMoneyEdit* MoneyEditAmount = nullptr;
    QPlainTextEdit* MemoExNote = nullptr;
};

} // namespace mobrivex
