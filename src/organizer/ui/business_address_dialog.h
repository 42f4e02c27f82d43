#pragma once

#include "organizer/data/business_address.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mobrivex {

class Database;

// Adds or edits one business of the address book. The vehicle dialogs open it
// from the "..." button beside a service provider, insurer, agent, lender or
// lessor; the address book opens it for Add and Edit.
//
// Opens the dialog on the business the caller names (its key, else the first
// business of that name in the category, else a new entry of that name) and
// answers whether a row was written; bizId then holds its key, and is left
// alone otherwise. A category of 0 or more fixes the category; -1 lets the
// user choose. The vehicle dialogs pass VehicleBusinessCategory and refill
// their combo with ReloadBusinessNameCombo and SelectBusinessInCombo after true.
bool ExecuteBusinessAddrDialog(Database& db, const QString& name, int category, int& bizId,
                               QWidget* parent = nullptr);

class TDlgBusinessAddr : public QDialog {
    Q_OBJECT
public:
    TDlgBusinessAddr(Database& db, const BusinessAddrRequest& request, QWidget* parent = nullptr);

    // True once a row was written; BizId() is then its key.
    bool Written() const { return written_; }
    int BizId() const { return bizId_; }

private:
    void buildForm();
    QWidget* buildPhoneTab();
    QWidget* buildAddressTab();
    QWidget* buildNotesTab();
    void FormCreate(const BusinessAddrRequest& request);
    void showRow(const BusinessRecord& row);
    void showNewEntry(const QString& name);
    void refreshSlotEdits();
    BusinessRecord businessOfForm() const;

    void OKBtnClick();
    void CancelBtnClick();
    void CBOneChange(int slot, int index);
    void EditOneExit(int slot);
    bool EditOneKeyPress(int slot, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Database& db_;
    bool written_ = false;
    int bizId_ = 0;
    ContactSlots slots_;

    QLineEdit* EditBizName = nullptr;
    QComboBox* CBCategory = nullptr;
    QLineEdit* EditContact = nullptr;
    std::array<QComboBox*, ContactSlots::SlotCount> slotCombos_{};
    std::array<QLineEdit*, ContactSlots::SlotCount> slotEdits_{};
    QLineEdit* EditAddr = nullptr;
    QLineEdit* EditAddr2 = nullptr;
    QLineEdit* EditCity = nullptr;
    QLineEdit* EditState = nullptr;
    QLineEdit* EditZip = nullptr;
    QLineEdit* EditCountry = nullptr;
    QPlainTextEdit* MemoHours = nullptr;
    QPlainTextEdit* MemoDirection = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace mobrivex
