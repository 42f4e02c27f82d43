#pragma once

#include "shell/backup/ui/transfer_form.h"

class QRadioButton;

namespace mobrivex {

// Backs up the data folder into a folder or onto removable disks, with an
// optional password.
class TDlgNPBackup : public TransferForm {
    Q_OBJECT
public:
    TDlgNPBackup(Database& db, TransferSystem& system, QWidget* parent = nullptr);

private:
    void OKBtnClick() override;
    void updatePasswordBoxes();

    QRadioButton* RBNoPasswd = nullptr;
    QRadioButton* RBSamePasswd = nullptr;
    QRadioButton* RBDiffPasswd = nullptr;
};

void ShowBackupDialog(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
