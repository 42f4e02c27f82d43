/*
 * Lists the stored insurance policies in a combo box, shows the chosen one's company, number and
 * expiry in read-only fields, and deletes it when Delete is pressed. FormCreate fills the combo
 * during construction and then leaves no item current. Each pick then goes through
 * ComboBoxInsPolListChange, which stores the record key in key_; ButtonDeleteClick passes that key
 * to DeletePolicy. Cancel clears deleted_ and rejects. Delete, once a policy is chosen, closes
 * with accept even when the deletion fails, so callers read Deleted() rather than the dialog's
 * result.
 */
#include "vehicles/ui/policy_deletion_dialog.h"

#include "platform/core/locale_provider.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/page_parts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {
// A line edit that only echoes the chosen policy: it is named so it can be found by object name,
// and MakeReadOnly stops the user from typing into it.
QLineEdit* readOnlyEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    MakeReadOnly(edit);
    return edit;
}
} // namespace

TDlgVDelInsPol::TDlgVDelInsPol(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgVDelInsPol"));
    setWindowTitle(QStringLiteral("Deleting Insurance Policy"));
    ComboBoxInsPolList = new QComboBox;
    ComboBoxInsPolList->setObjectName(QStringLiteral("ComboBoxInsPolList"));
    ComboBoxInsPolList->setMinimumContentsLength(30);
    EditCompany = readOnlyEdit(QStringLiteral("EditCompany"));
    EditPolNum = readOnlyEdit(QStringLiteral("EditPolNum"));
    EditExpDate = readOnlyEdit(QStringLiteral("EditExpDate"));
    ButtonDelete = newButton(QStringLiteral("&Delete"), QStringLiteral("ButtonDelete"));
    ButtonDelete->setAutoDefault(false);
    ButtonCancel = newButton(QStringLiteral("&Cancel"), QStringLiteral("ButtonCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Insurance policy to delete:"), ComboBoxInsPolList);
    form->addRow(QStringLiteral("Insurance Company:"), EditCompany);
    form->addRow(QStringLiteral("Policy Number:"), EditPolNum);
    form->addRow(QStringLiteral("Expiration Date:"), EditExpDate);
    // Delete asks nothing first, so Enter does not delete: Cancel is the default.
    QDialogButtonBox* buttons = newButtonRow({{ButtonCancel, QDialogButtonBox::RejectRole},
                                              {ButtonDelete, QDialogButtonBox::AcceptRole}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);

    // This fires for every change of the current item, including the changes FormCreate makes
    // while filling the list; ComboBoxInsPolListChange ignores indices outside policies_.
    connect(ComboBoxInsPolList, &QComboBox::currentIndexChanged, this,
            [this](int index) { ComboBoxInsPolListChange(index); });
    connect(ButtonDelete, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonDeleteClick(); }); });
    // Cancel always reports that nothing was deleted, whatever an earlier click may have set.
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        deleted_ = false;
        reject();
    });
    FormCreate();
}

void TDlgVDelInsPol::FormCreate() {
    const Result<QList<PolicySummary>> policies = ListPolicySummaries(db_);
    if (!policies) {
        showFailure(policies.failure());
        return;
    }
    // policies_ must be filled before the items are added: adding the first item to an empty combo
    // makes it current and emits currentIndexChanged, and the handler indexes policies_ with that
    // index.
    policies_ = policies.value();
    for (const PolicySummary& policy : std::as_const(policies_))
        ComboBoxInsPolList->addItem(policy.caption(), policy.InsRecID);
    // With no item current the combo's text is empty, which ButtonDeleteClick takes to mean that
    // nothing was chosen.
    ComboBoxInsPolList->setCurrentIndex(-1);
}

void TDlgVDelInsPol::ComboBoxInsPolListChange(int index) {
    if (index < 0 || index >= policies_.size())
        return;
    const PolicySummary& policy = policies_.at(index);
    key_ = policy.InsRecID;
    EditCompany->setText(policy.Company);
    EditPolNum->setText(policy.PolNum);
    EditExpDate->setText(shortDateText(policy.ExpDate));
}

void TDlgVDelInsPol::ButtonDeleteClick() {
    // The list is not editable, so empty text can only mean that no item is current.
    if (ComboBoxInsPolList->currentText().isEmpty()) {
        showWarning(QStringLiteral(
            "Please select an insurance policy to remove before clicking the Delete button."));
        ComboBoxInsPolList->setFocus();
        return;
    }
    // The wait cursor lives only inside the lambda, so it is restored before any failure message
    // appears.
    const Result<> deleted = [&] {
        WaitCursor wait;
        return DeletePolicy(db_, key_);
    }();
    deleted_ = deleted.ok();
    if (!deleted)
        showFailure(deleted.failure());
    // The dialog closes even after a failure; deleted_ records the outcome.
    accept();
}

} // namespace mobrivex
