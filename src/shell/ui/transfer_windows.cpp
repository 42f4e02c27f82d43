#include "shell/ui/transfer_windows.h"

#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/ui/directory_dialog.h"
#include "shell/ui/progress_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace mobrivex {

TransferWindows::TransferWindows(QWidget* owner) : owner_(owner) {}

TransferWindows::~TransferWindows() {
    hideProgress();
}

void TransferWindows::warn(const Failure& failure) {
    ShowTransferFailure(failure);
}

void TransferWindows::inform(const QString& text) {
    // The person has to act: no hour-glass over the question.
    const bool waiting = waitCursor_.has_value();
    waitCursor_.reset();
    showInformation(text);
    if (waiting)
        waitCursor_.emplace();
}

bool TransferWindows::askYesNo(const QString& text) {
    return mobrivex::askYesNo(text);
}

void TransferWindows::showProgress(const QString& label) {
    hideProgress();
    waitCursor_.emplace();
    progress_ = new TDlgProgress(owner_);
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    progress_->SetLabel(label);
    progress_->SetPercent(0);
    progress_->show();
    setProgress(0);
}

void TransferWindows::setProgress(int percent) {
    if (!progress_)
        return;
    progress_->SetPercent(percent);
    // The copy runs on this thread: let the window paint, but take no input,
    // since the database is closed meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TransferWindows::hideProgress() {
    if (progress_)
        progress_->close();
    waitCursor_.reset();
}

void ShowTransferFailure(const Failure& failure) {
    if (failure.text.isEmpty())
        return;
    if (failure.detail.isEmpty())
        showWarning(failure.text);
    else
        showFailure(failure);
}

TransferFolders ProgramTransferFolders() {
    return {globals().exeDir, globals().rootDir, globals().dataDir};
}

QLineEdit* NewPasswordEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(10);
    edit->setEchoMode(QLineEdit::Password);
    // Room for the ten characters the box takes.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    return edit;
}

void AddFolderRow(QGridLayout* grid, int row, QLineEdit* edit, QWidget* owner) {
    edit->setObjectName(QStringLiteral("EditStore"));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 48);
    auto* browse = new QPushButton(QStringLiteral("Browse ..."));
    browse->setObjectName(QStringLiteral("BrowseBtn"));
    browse->setAutoDefault(false);
    QObject::connect(browse, &QPushButton::clicked, owner, [edit, owner] {
        const QString chosen = SelectDirectory(owner, edit->text().trimmed());
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    grid->addWidget(edit, row, 0);
    grid->addWidget(browse, row, 1);
}

QDialogButtonBox* NewOkCancelButtons(const QString& ok, const QString& cancel) {
    auto* buttons = new QDialogButtonBox;
    QPushButton* okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    okButton->setDefault(true);
    QPushButton* cancelButton = buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    return buttons;
}

QString FirstRemovableFolder(const TransferSystem& system) {
    for (const QString& folder : DriveFolders()) {
        const Medium medium = system.mediumOf(folder);
        if (medium.removable && medium.mounted)
            return folder;
    }
    return QString();
}

} // namespace mobrivex
