#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace mobrivex {

class Database;

// Finds the businesses whose chosen field contains a text.
class TDlgBizAddrSearch : public QDialog {
    Q_OBJECT
public:
    explicit TDlgBizAddrSearch(Database& db, QWidget* parent = nullptr);

    void FindNowClick();
    void NewSearchClick();
    void ResultColumnClick(int column);

private:
    void buildForm();

    Database& db_;
    int sortColumn_ = 0;
    int sortClicks_ = 0;
    QComboBox* CBField = nullptr;
    QLineEdit* ContainEdit = nullptr;
    QTreeWidget* ListFound = nullptr;
};

} // namespace mobrivex
