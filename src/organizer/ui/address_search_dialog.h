/*
 * Declares the business search dialog with its public Find Now, New Search and header-click
 * handlers; it keeps the sort column and a header-click count between searches.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTreeView;

namespace mobrivex {

class Database;
struct SearchHit;
template <typename Row> class RecordList;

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
    // Its parity sets the request's last flag.
    int sortClicks_ = 0;
    QComboBox* CBField = nullptr;
    QLineEdit* ContainEdit = nullptr;
    QTreeView* ListFound = nullptr;
    RecordList<SearchHit>* hits_ = nullptr;
};

} // namespace mobrivex
