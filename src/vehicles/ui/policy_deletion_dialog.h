#pragma once

#include "vehicles/data/insurance_policies.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mobrivex {

class Database;

// Picks one insurance policy and deletes it with its premium to-do and its
// links to the vehicles it covered. There is no question first.
class TDlgVDelInsPol : public QDialog {
    Q_OBJECT
public:
    explicit TDlgVDelInsPol(Database& db, QWidget* parent = nullptr);

    // After closing: the policy chosen (-1 none) and whether it was deleted.
    int SelectedKey() const { return key_; }
    bool Deleted() const { return deleted_; }

private:
    void FormCreate();
    void ComboBoxInsPolListChange(int index);
    void ButtonDeleteClick();

    Database& db_;
    int key_ = -1;
    bool deleted_ = false;
    QList<PolicySummary> policies_;

    QComboBox* ComboBoxInsPolList = nullptr;
    QLineEdit* EditCompany = nullptr;
    QLineEdit* EditPolNum = nullptr;
    QLineEdit* EditExpDate = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
