/*
 * Builds what the backup and restore forms share. The constructor makes the widgets; the
 * subclass's constructor then fills its password group and calls layOut, which places everything
 * in one fixed-size vertical layout. OK calls the subclass's OKBtnClick instead of accept, so the
 * form closes only when the subclass accepts. The folder box starts at the folder that
 * FirstRemovableFolder finds, and Browse replaces it with the picker's choice unless the picker
 * was cancelled.
 */
#include "shell/backup/ui/transfer_form.h"

#include "platform/ui/default_button.h"
#include "platform/ui/field_length.h"
#include "shell/backup/data/transfer_system.h"
#include "shell/backup/ui/directory_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

QLineEdit* passwordEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    setFieldLength(edit, 10);
    edit->setEchoMode(QLineEdit::Password);
    // The style's own mask is a dot; the form shows each character as "*".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Room for the ten characters the box takes.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    return edit;
}

} // namespace

// Goes through DriveFolders in order, so the root and the home folder are tried before mounted
// media; the first folder that mediumOf calls removable and mounted wins, and with none the result
// is empty.
QString FirstRemovableFolder(const TransferSystem& system) {
    for (const QString& folder : DriveFolders()) {
        const Medium medium = system.mediumOf(folder);
        if (medium.removable && medium.mounted)
            return folder;
    }
    return QString();
}

TransferForm::TransferForm(Database& db, TransferSystem& system, QWidget* parent, const QString& ok,
                           const QString& cancel)
    : QDialog(parent), db_(db), system_(system) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Looked up once, when the form is made, not again when OK is pressed.
    EditStore = new QLineEdit(FirstRemovableFolder(system_));
    EditStore->setObjectName(QStringLiteral("EditStore"));
    setSingleLine(EditStore);
    EditStore->setMinimumWidth(EditStore->fontMetrics().averageCharWidth() * 48);
    EditPassword1 = passwordEdit(QStringLiteral("EditPassword1"));
    EditPassword2 = passwordEdit(QStringLiteral("EditPassword2"));
    // Has no owner until a subclass places it: the backup form adds it to its group's layout, and
    // the restore form sets it as the group's layout.
    passwordRows_ = new QFormLayout;
    passwordRows_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    passwordRows_->addRow(QStringLiteral("&Enter password :"), EditPassword1);
    passwordRows_->addRow(QStringLiteral("&Retype password :"), EditPassword2);

    buttons_ = new QDialogButtonBox;
    QPushButton* okButton = buttons_->addButton(ok, QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    makeDialogDefault(okButton);
    buttons_->addButton(cancel, QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelBtn"));
    // Goes to OKBtnClick rather than accept, so a failed run leaves the form open.
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TransferForm::layOut(const QString& folderCaption, QGroupBox* passwordGroup) {
    auto* label = new QLabel(folderCaption);
    label->setObjectName(QStringLiteral("LabelStore"));
    auto* browse = new QPushButton(QStringLiteral("Browse ..."));
    browse->setObjectName(QStringLiteral("BrowseBtn"));
    // Not auto-default, so Enter in the folder box presses OK rather than Browse.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The picker opens at the typed folder, trimmed; with an empty box it opens at the home
        // folder.
        const QString chosen = SelectDirectory(this, EditStore->text().trimmed());
        if (!chosen.isEmpty())
            EditStore->setText(chosen);
    });
    passwordGroup->setObjectName(QStringLiteral("GroupBoxPassword"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EditStore, 1);
    folderRow->addWidget(browse);
    // Becomes the form's layout; a second call would find the form already holding one.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(folderRow);
    layout->addSpacing(6);
    layout->addWidget(passwordGroup);
    layout->addWidget(buttons_);
    // The form keeps its size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace mobrivex
