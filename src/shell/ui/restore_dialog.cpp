/*
 * Builds the restore form, which has a source folder row prefilled from the first removable folder
 * and a password typed twice, and hands them to RunRestore on OK. The dialog holds references to
 * the database and the transfer system. ShowRestoreDialog keeps both alive through the modal exec.
 */
#include "shell/ui/restore_dialog.h"

#include "platform/ui/slot_guard.h"
#include "shell/data/restore_run.h"
#include "shell/ui/transfer_windows.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mobrivex {

TDlgNPRestore::TDlgNPRestore(Database& db, TransferSystem& system, QWidget* parent)
    : QDialog(parent), db_(db), system_(system) {
    setObjectName(QStringLiteral("DlgNPRestore"));
    setWindowTitle(QStringLiteral("Restore Database"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* sourceLabel = new QLabel(QStringLiteral("Restore database from :"));
    sourceLabel->setObjectName(QStringLiteral("LabelStore"));
    // Prefilled from the same transfer system that the restore later reads from.
    EditStore = new QLineEdit(FirstRemovableFolder(system_));
    auto* folderRow = new QGridLayout;
    AddFolderRow(folderRow, 0, EditStore, this);

    auto* group = new QGroupBox(QStringLiteral("Please enter the password for the above data set"));
    group->setObjectName(QStringLiteral("GroupBoxPassword"));
    EditPassword1 = NewPasswordEdit(QStringLiteral("EditPassword1"));
    EditPassword2 = NewPasswordEdit(QStringLiteral("EditPassword2"));
    auto* passwords = new QFormLayout(group);
    passwords->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    passwords->addRow(QStringLiteral("Enter password :"), EditPassword1);
    passwords->addRow(QStringLiteral("Retype password :"), EditPassword2);

    QDialogButtonBox* buttons = NewOkCancelButtons(QStringLiteral("OK"), QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TDlgNPRestore::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel);
    layout->addLayout(folderRow);
    layout->addSpacing(6);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgNPRestore::OKBtnClick() {
    guardSlot(this, [this] {
        // Both password entries go into the request exactly as typed; nothing here compares them.
        const RestoreRequest request{EditStore->text(), EditPassword1->text(),
                                     EditPassword2->text()};
        // The transfer windows are made with this dialog as parent and last only for this run.
        TransferWindows windows(this);
        TransferContext context{db_, ProgramTransferFolders(), system_, windows};
        const Result<> done = RunRestore(context, request);
        // Only success closes the dialog; on failure the reason is shown and the fields keep what
        // was typed for another try.
        if (done)
            accept();
        else
            ShowTransferFailure(done.failure());
    });
}

void ShowRestoreDialog(Database& db, QWidget* parent) {
    // The dialog holds a reference to this local system, and exec blocks until the dialog closes,
    // so the system outlives every use.
    TransferSystem system;
    TDlgNPRestore dialog(db, system, parent);
    dialog.exec();
}

} // namespace mobrivex
