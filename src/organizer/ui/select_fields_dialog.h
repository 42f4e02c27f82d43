#pragma once

#include "organizer/data/address_book.h"

#include <QDialog>

class QListWidget;

namespace mobrivex {

class Database;

// Chooses the address book's columns and their order; the business name
// stays the first.
class TDlgSelectFields : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSelectFields(Database& db, QWidget* parent = nullptr);

    void MoveRightClick();
    void MoveLeftClick();
    void MoveUpClick();
    void MoveDownClick();
    void OKBtnClick();

private:
    void buildForm();
    void showSelection(const QList<int>& selectedRows = {});
    int singleSelectedRow();

    Database& db_;
    FieldSelection selection_;
    QListWidget* UnSelectedLB = nullptr;
    QListWidget* SelectedLB = nullptr;
};

} // namespace mobrivex
