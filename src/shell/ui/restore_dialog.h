#pragma once

#include <QDialog>

class QLineEdit;

namespace mobrivex {

class Database;
class TransferSystem;

// Replaces the database by a backup from a folder or removable disks. OK
// runs the restore; the form stays open when it fails.
class TDlgNPRestore : public QDialog {
    Q_OBJECT
public:
    // The database is the program's connection to the data folder, open on
    // the restored database afterwards; the system is where files come from.
    TDlgNPRestore(Database& db, TransferSystem& system, QWidget* parent = nullptr);

private:
    void OKBtnClick();

    Database& db_;
    TransferSystem& system_;
    QLineEdit* EditStore = nullptr;
    QLineEdit* EditPassword1 = nullptr;
    QLineEdit* EditPassword2 = nullptr;
};

void ShowRestoreDialog(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
