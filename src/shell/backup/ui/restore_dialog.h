#pragma once

#include "shell/backup/ui/transfer_form.h"

namespace mobrivex {

// Replaces the database by a backup from a folder or removable disks; the
// program's connection is open on the restored database afterwards.
class TDlgNPRestore : public TransferForm {
    Q_OBJECT
public:
    TDlgNPRestore(Database& db, TransferSystem& system, QWidget* parent = nullptr);

private:
    void OKBtnClick() override;
};

void ShowRestoreDialog(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
