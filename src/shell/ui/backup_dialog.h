#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace mobrivex {

class Database;
class TransferSystem;

// Backs up the data folder into a folder or onto removable disks, with an
// optional password. OK runs the backup; the form stays open when it fails.
class TDlgNPBackup : public QDialog {
    Q_OBJECT
public:
    // The database is the program's connection to the data folder; the
    // system is where files go (tests give their own).
    TDlgNPBackup(Database& db, TransferSystem& system, QWidget* parent = nullptr);

private:
    void OKBtnClick();
    void updatePasswordBoxes();

    Database& db_;
    TransferSystem& system_;
    QLineEdit* EditStore = nullptr;
    QRadioButton* RBNoPasswd = nullptr;
    QRadioButton* RBSamePasswd = nullptr;
    QRadioButton* RBDiffPasswd = nullptr;
    QLineEdit* EditPassword1 = nullptr;
    QLineEdit* EditPassword2 = nullptr;
};

void ShowBackupDialog(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
