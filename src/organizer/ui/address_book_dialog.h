#pragma once

#include "organizer/data/address_book.h"

#include "organizer/ui/form_parts.h"

class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTreeView;

namespace mobrivex {

class Database;
template <typename Row> class RecordList;

// The address book: the businesses in the columns the user chose, filtered
// by category, a range of initial letters and one field's value, sorted by a
// clicked column; adding, editing, deleting, searching and printing them.
class TDlgBizAddrBook : public TFormDialog {
    Q_OBJECT
public:
    explicit TDlgBizAddrBook(Database& db, QWidget* parent = nullptr);

    // -1 after creation; 0 this program, 5 the sibling program. Set before
    // showing: it chooses the caption and the category shown first.
    int ProductMode() const { return productMode_; }
    void SetProductMode(int mode) { productMode_ = mode; }

    void FillList();
    void LoadColumns();
    // The BizId of the selected line; 0 when none.
    int SelectedBizId() const;

    void BtnAddClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void ListView1ColumnClick(int column);
    void SearchClick();
    void SelectFieldsClick();
    void PrintReportStyleClick();
    void PrintCardStyleClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    QMenuBar* buildMenus();
    void FillCategoryFilterCombo();
    int categoryFilter() const;
    void showRows(const QList<AddressRow>& rows);
    void refreshAll();
    void showSaved(int bizId);
    void updateButtons();
    void ListView1Click();

    Database& db_;
    int productMode_ = -1;
    int sortClicks_ = 0;
    QList<AddressColumn> columns_;
    QTreeView* ListView1 = nullptr;
    RecordList<AddressRow>* rows_ = nullptr;
    QComboBox* CBCategory = nullptr;
    QComboBox* CBNameFrom = nullptr;
    QComboBox* CBNameTo = nullptr;
    QComboBox* CBField = nullptr;
    QLineEdit* FieldEdit = nullptr;
    QPushButton* BtnReset = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* Button1 = nullptr;
    QAction* MenuEdit = nullptr;
    QAction* MenuDelete = nullptr;
};

// Opens the address book as the pages do: under the hour-glass, modally,
// in this program's mode.
void ShowAddressBook(Database& db, QWidget* parent);

} // namespace mobrivex
