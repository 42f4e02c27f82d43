#include "shell/ui/transfer_windows.h"

#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/ui/directory_dialog.h"
#include "shell/ui/progress_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

QString FirstRemovableFolder(const TransferSystem& system) {
    for (const QString& folder : DriveFolders()) {
        const Medium medium = system.mediumOf(folder);
        if (medium.removable && medium.mounted)
            return folder;
    }
    return QString();
}

namespace {

QLineEdit* folderEdit(const TransferSystem& system) {
    auto* edit = new QLineEdit(FirstRemovableFolder(system));
    edit->setObjectName(QStringLiteral("EditStore"));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 48);
    return edit;
}

QPushButton* browseButton(QDialog* form, QLineEdit* edit) {
    auto* browse = new QPushButton(QStringLiteral("Browse ..."));
    browse->setObjectName(QStringLiteral("BrowseBtn"));
    browse->setAutoDefault(false);
    QObject::connect(browse, &QPushButton::clicked, form, [edit, form] {
        const QString chosen = SelectDirectory(form, edit->text().trimmed());
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return browse;
}

QLineEdit* passwordEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(10);
    edit->setEchoMode(QLineEdit::Password);
    // Room for the ten characters the box takes.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    return edit;
}

QDialogButtonBox* okCancelButtons(const QString& ok, const QString& cancel) {
    auto* buttons = new QDialogButtonBox;
    QPushButton* okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    okButton->setDefault(true);
    QPushButton* cancelButton = buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    return buttons;
}

} // namespace

TransferFormParts BuildTransferForm(QDialog* form, const TransferSystem& system, const QString& ok,
                                    const QString& cancel) {
    form->setWindowFlags(form->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    TransferFormParts parts;
    parts.EditStore = folderEdit(system);
    parts.browse = browseButton(form, parts.EditStore);
    parts.EditPassword1 = passwordEdit(QStringLiteral("EditPassword1"));
    parts.EditPassword2 = passwordEdit(QStringLiteral("EditPassword2"));
    parts.passwordRows = new QFormLayout;
    parts.passwordRows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    parts.passwordRows->addRow(QStringLiteral("Enter password :"), parts.EditPassword1);
    parts.passwordRows->addRow(QStringLiteral("Retype password :"), parts.EditPassword2);
    parts.buttons = okCancelButtons(ok, cancel);
    QObject::connect(parts.buttons, &QDialogButtonBox::rejected, form, &QDialog::reject);
    return parts;
}

void LayOutTransferForm(QDialog* form, const QString& folderCaption, const TransferFormParts& parts,
                        QGroupBox* group) {
    auto* label = new QLabel(folderCaption);
    label->setObjectName(QStringLiteral("LabelStore"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(parts.EditStore, 1);
    folderRow->addWidget(parts.browse);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(label);
    layout->addLayout(folderRow);
    layout->addSpacing(6);
    layout->addWidget(group);
    layout->addWidget(parts.buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace mobrivex
