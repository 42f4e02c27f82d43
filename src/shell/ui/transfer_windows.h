#pragma once

#include "platform/ui/wait_cursor.h"
#include "shell/data/backup_transfer.h"

#include <QPointer>
#include <memory>
#include <optional>

class QDialogButtonBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mobrivex {

class TDlgProgress;

// The backup and restore runs' messages as message boxes and their copying
// in the progress window, under the hour-glass.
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

private:
    QWidget* owner_;
    QPointer<TDlgProgress> progress_;
    std::optional<WaitCursor> waitCursor_;
};

// A run's message: a database failure as an error with its details, any
// other as a warning; no text, nothing.
void ShowTransferFailure(const Failure& failure);

// The program's folders, as start-up found them.
TransferFolders ProgramTransferFolders();

// The parts the backup and restore forms share.
QLineEdit* NewPasswordEdit(const QString& name);
// The folder box and its "Browse ..." button, which opens the folder picker.
void AddFolderRow(QGridLayout* grid, int row, QLineEdit* edit, QWidget* owner);
QDialogButtonBox* NewOkCancelButtons(const QString& ok, const QString& cancel);
// The first mounted removable medium's folder, "" when there is none.
QString FirstRemovableFolder(const TransferSystem& system);

} // namespace mobrivex
