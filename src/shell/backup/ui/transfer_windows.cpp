/*
 * Shows a backup or restore run's messages and progress. The progress window is made on the first
 * showProgress and reused until hideProgress, and a wait cursor is held while it is up.
 * setProgress may be called from the long step's thread; there it only stores the percent, which
 * reaches the window on the application's thread. The destructor hides whatever is still shown.
 */
#include "shell/backup/ui/transfer_windows.h"

#include "platform/ui/message_dialogs.h"
#include "platform/ui/window_wait.h"
#include "shell/data/program_state.h"
#include "shell/ui/progress_dialog.h"

#include <QCoreApplication>
#include <QThread>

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
    // The cursor is put back afterwards only if it was there before.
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
    if (!waitCursor_)
        waitCursor_.emplace();
    if (!progress_) {
        progress_ = new TDlgProgress(owner_);
        progress_->show();
    }
    progress_->SetLabel(label);
    percent_ = 0;
    showPercent();
}

void TransferWindows::setProgress(int percent) {
    percent_ = percent;
    // Only the application's thread touches the window; a percent from another thread waits in
    // percent_ until showPercent runs.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        showPercent();
}

void TransferWindows::showPercent() {
    if (progress_)
        progress_->SetPercent(percent_);
}

void TransferWindows::hideProgress() {
    if (progress_) {
        progress_->hide();
        // Deleted later rather than at once, and the QPointer clears itself when it goes.
        progress_->deleteLater();
    }
    progress_ = nullptr;
    waitCursor_.reset();
}

void TransferWindows::runLong(const std::function<void()>& step) {
    // Passes showPercent along with the step, so the stored percent is drawn from this thread.
    runOffThread(step, [this] { showPercent(); });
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
