/*
 * Builds the backup form on top of TransferForm: three choices for the backup's password, with the
 * shared password rows indented under the third, and two notes below them. Toggling any choice
 * runs updatePasswordBoxes, so the boxes are enabled only while a different password is picked. OK
 * turns the form's fields into a BackupRequest and hands it to RunBackup with a TransferWindows
 * for its messages and progress. Success closes the form; a failure shows its message and leaves
 * the form open. ShowBackupDialog gives the run the real TransferSystem.
 */
#include "shell/backup/ui/backup_dialog.h"

#include "platform/ui/slot_guard.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/backup_run.h"
#include "shell/backup/ui/transfer_windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// A label with its text and object name, owned by nobody until a layout takes it.
QLabel* noteLabel(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

TDlgNPBackup::TDlgNPBackup(Database& db, TransferSystem& system, QWidget* parent)
    : TransferForm(db, system, parent, QStringLiteral("&OK"), QStringLiteral("&Cancel")) {
    setObjectName(QStringLiteral("DlgNPBackup"));
    setWindowTitle(QStringLiteral("Back Up Database"));
    auto* group = new QGroupBox(QStringLiteral("Password protection for the backup"));
    RBNoPasswd = new QRadioButton(QStringLiteral("  Don't need password"));
    RBNoPasswd->setObjectName(QStringLiteral("RBNoPasswd"));
    RBNoPasswd->setChecked(true);
    RBSamePasswd = new QRadioButton(QStringLiteral("  Use the current password"));
    RBSamePasswd->setObjectName(QStringLiteral("RBSamePasswd"));
    RBDiffPasswd = new QRadioButton(QStringLiteral("  Use a different password :"));
    RBDiffPasswd->setObjectName(QStringLiteral("RBDiffPasswd"));
    // The shared rows sit 24 pixels in, below the third choice that they belong to.
    passwordRows_->setContentsMargins(24, 0, 0, 0);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(RBNoPasswd);
    groupLayout->addWidget(RBSamePasswd);
    groupLayout->addWidget(RBDiffPasswd);
    groupLayout->addLayout(passwordRows_);
    groupLayout->addSpacing(6);
    groupLayout->addWidget(noteLabel(QStringLiteral("LabelRemember"),
                                     QStringLiteral("You must remember the password in case you\n"
                                                    "need to restore the backup.")));
    groupLayout->addWidget(
        noteLabel(QStringLiteral("LabelSecurity"),
                  QStringLiteral("For security reason, please keep the password\n"
                                 "and the backup disk in different places.")));
    // No current password to offer when none was ever set; offered when it
    // cannot be read, as the run then tells why. Only the digest that costs
    // nothing to check counts as none: another would keep the form from
    // opening for the better part of a second.
    const Result<QString> stored = ReadStoredBackupPassword(db);
    RBSamePasswd->setVisible(!stored || !IsQuickNoPasswordDigest(stored.value()));
    // A click toggles two buttons, one off and one on, so updatePasswordBoxes may run twice; it
    // reads only the third button, so both runs give the same state.
    for (QRadioButton* choice : {RBNoPasswd, RBSamePasswd, RBDiffPasswd})
        connect(choice, &QRadioButton::toggled, this, &TDlgNPBackup::updatePasswordBoxes);
    // Called by hand because RBNoPasswd was checked before these connections existed, so no
    // toggled signal set the boxes' starting state.
    updatePasswordBoxes();
    // Comes after the group is filled; layOut adds the group and the buttons to the form's own
    // layout.
    layOut(QStringLiteral("Directory to store database backup :"), group);
}

// The boxes take a password only for a different one.
void TDlgNPBackup::updatePasswordBoxes() {
    const bool different = RBDiffPasswd->isChecked();
    EditPassword1->setEnabled(different);
    EditPassword2->setEnabled(different);
}

void TDlgNPBackup::OKBtnClick() {
    guardSlot(this, [this] {
        // Both boxes' text goes into the request whatever the choice, since a disabled box still
        // holds what was typed.
        BackupRequest request{EditStore->text(), BackupPasswordChoice::None, EditPassword1->text(),
                              EditPassword2->text()};
        if (RBSamePasswd->isChecked())
            request.password = BackupPasswordChoice::Current;
        else if (RBDiffPasswd->isChecked())
            request.password = BackupPasswordChoice::Different;
        // Lives for this click only; its destructor hides any progress window the run left up.
        TransferWindows windows(this);
        // Joins the database, the program's folders as start-up found them, the form's system and
        // the windows.
        TransferContext context{db_, ProgramTransferFolders(db_), system_, windows};
        const Result<> done = RunBackup(context, request);
        if (done) {
            accept();
            return;
        }
        ShowTransferFailure(done.failure());
        // Only a failure of the Missing kind moves focus to the first password box; any other
        // leaves focus where it was.
        if (done.failure().kind == FailureKind::Missing)
            EditPassword1->setFocus();
    });
}

void ShowBackupDialog(Database& db, QWidget* parent) {
    // The form only holds a reference to the system, which this local outlives, since exec returns
    // before it goes.
    TransferSystem system;
    TDlgNPBackup dialog(db, system, parent);
    dialog.exec();
}

} // namespace mobrivex
