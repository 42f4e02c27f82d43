#pragma once

#include "platform/ui/wait_cursor.h"
#include "shell/backup/data/transfer_context.h"

#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>

class QWidget;

namespace mobrivex {

class TDlgProgress;

// The backup and restore runs' messages as message boxes and their copying
// and checking in the progress window, under the hour-glass. Long steps run
// on a thread of their own while the windows keep painting; the progress
// window, modal, keeps input from the others.
class TransferWindows : public TransferDialogue {
public:
    explicit TransferWindows(QWidget* owner);
    ~TransferWindows() override;

    void warn(const Failure& failure) override;
    void inform(const QString& text) override;
    bool askYesNo(const QString& text) override;
    void showProgress(const QString& label) override;
    void setProgress(int percent) override;
    void hideProgress() override;
    void runLong(const std::function<void()>& step) override;

private:
    void showPercent();

    QWidget* owner_;
    QPointer<TDlgProgress> progress_;
    std::optional<WaitCursor> waitCursor_;
    // The percent last told, from whichever thread; shown on this one.
    std::atomic<int> percent_ = 0;
};

// A run's message: a database failure as an error with its details, any
// other as a warning; no text, nothing.
void ShowTransferFailure(const Failure& failure);

// The program's folders, as start-up found them.
TransferFolders ProgramTransferFolders(const Database& db);

} // namespace mobrivex
