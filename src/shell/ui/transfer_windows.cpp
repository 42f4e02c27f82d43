#include "shell/ui/transfer_windows.h"

#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/ui/progress_dialog.h"

#include <QCoreApplication>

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
    // The one question of a run is whether to replace the database: a question.
    return showMessage(MsgKind::Confirmation, text, MsgButtons::YesNo) == MsgReply::Yes;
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

TransferFolders ProgramTransferFolders(const Database& db) {
    return {globals().exeDir, globals().rootDir, db.folder()};
}

} // namespace mobrivex
