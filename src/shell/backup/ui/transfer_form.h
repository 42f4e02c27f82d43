#pragma once

#include <QDialog>

class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;

namespace mobrivex {

class Database;
class TransferSystem;

// What the backup and restore forms share: the folder's label, its box
// (preset to a mounted removable medium's folder) and "Browse ..." button,
// the two password boxes of at most ten characters shown as "*", and the OK
// and Cancel buttons. OK runs the form's work; the form stays open when it
// fails.
class TransferForm : public QDialog {
    Q_OBJECT
protected:
    // The database is the program's connection to the data folder; the
    // system is where files go and come from (tests give their own).
    TransferForm(Database& db, TransferSystem& system, QWidget* parent, const QString& ok,
                 const QString& cancel);
    // Lays the form out: the folder's label and row, the password group, the buttons.
    void layOut(const QString& folderCaption, QGroupBox* passwordGroup);
    virtual void OKBtnClick() = 0;

    Database& db_;
    TransferSystem& system_;
    QLineEdit* EditStore = nullptr;
    QLineEdit* EditPassword1 = nullptr;
    QLineEdit* EditPassword2 = nullptr;
    QFormLayout* passwordRows_ = nullptr; // the two password boxes with their labels

private:
    QDialogButtonBox* buttons_ = nullptr;
};

// The first mounted removable medium's folder, "" when there is none.
QString FirstRemovableFolder(const TransferSystem& system);

} // namespace mobrivex
