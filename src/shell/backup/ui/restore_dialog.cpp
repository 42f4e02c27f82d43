/*
 * The restore form: TransferForm's folder row, with both password boxes set straight into a group
 * box and no choices. OK builds a RestoreRequest from the folder and the two boxes and hands it to
 * RunRestore with a TransferWindows for its messages and progress. Success closes the form; a
 * failure shows its message and keeps the form open. ShowRestoreDialog gives the run the real
 * TransferSystem.
 */
#include "shell/backup/ui/restore_dialog.h"

#include "platform/ui/slot_guard.h"
#include "shell/backup/data/restore_run.h"
#include "shell/backup/ui/transfer_windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace mobrivex {

TDlgNPRestore::TDlgNPRestore(Database& db, TransferSystem& system, QWidget* parent)
    : TransferForm(db, system, parent, QStringLiteral("OK"), QStringLiteral("Cancel")) {
    setObjectName(QStringLiteral("DlgNPRestore"));
    setWindowTitle(QStringLiteral("Restore Database"));
    auto* group = new QGroupBox(QStringLiteral("Please enter the password for the above data set"));
    // The shared rows become the group's whole layout.
    group->setLayout(passwordRows_);
    layOut(QStringLiteral("Restore database from :"), group);
}

void TDlgNPRestore::OKBtnClick() {
    guardSlot(this, [this] {
        const RestoreRequest request{EditStore->text(), EditPassword1->text(),
                                     EditPassword2->text()};
        TransferWindows windows(this);
        TransferContext context{db_, ProgramTransferFolders(db_), system_, windows};
        const Result<> done = RunRestore(context, request);
        if (done)
            accept();
        else
            ShowTransferFailure(done.failure());
    });
}

void ShowRestoreDialog(Database& db, QWidget* parent) {
    TransferSystem system;
    TDlgNPRestore dialog(db, system, parent);
    dialog.exec();
}

} // namespace mobrivex
