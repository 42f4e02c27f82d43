#pragma once

#include "platform/ui/wait_cursor.h"
#include "shell/data/backup_transfer.h"

#include <QPointer>
#include <memory>
#include <optional>

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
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

// The parts the backup and restore forms share: the folder's label, box
// ("EditStore", preset to a removable medium's folder) and "Browse ..."
// button, the two password boxes of at most ten characters shown as "*" in
// their rows, and the OK and Cancel buttons.
struct TransferFormParts {
    QLineEdit* EditStore = nullptr;
    QPushButton* browse = nullptr;
    QLineEdit* EditPassword1 = nullptr;
    QLineEdit* EditPassword2 = nullptr;
    QFormLayout* passwordRows = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
TransferFormParts BuildTransferForm(QDialog* form, const TransferSystem& system, const QString& ok,
                                    const QString& cancel);
// Lays the form out: the folder's label and row, the password group, the buttons.
void LayOutTransferForm(QDialog* form, const QString& folderCaption, const TransferFormParts& parts,
                        QGroupBox* group);

} // namespace mobrivex
