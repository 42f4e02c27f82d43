/*
 * Wraps a TPolicyEditor in a dialog. The caller gives the policy, the mode and the vehicle through
 * SetPolicyParams before showing it. The first show runs FormShow, which sets the title, passes
 * those values on to the editor and loads the policy. OK checks the money edits and the editor,
 * saves through SavePolicy and tells the editor the saved key. After closing, Changed, InsRecID
 * and PolicyCaption report the outcome.
 */
#include "vehicles/ui/insurance_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/money_edit.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/ui/artwork.h"
#include "vehicles/data/insurance_policies.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/page_parts.h"
#include "vehicles/ui/policy_editor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

TDlgVehIns::TDlgVehIns(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgVehIns"));
    setWindowTitle(QStringLiteral("Vehicle Insurance"));
    // The controller exists before the editor, because the editor is given it, and the Cancel
    // button is registered with it below.
    controller_ = new TFldController(this);

    auto* icon = new QLabel;
    icon->setPixmap(drawArtwork(Artwork::Insurance, 32));
    LabelPageTitle = newFormTitle();
    editor_ = new TPolicyEditor(
        db_, controller_, QStringLiteral("Vehicle(s) covered by this policy are checked below:"));
    ButtonInsOK = newButton(QStringLiteral("&OK"), QStringLiteral("ButtonInsOK"));
    ButtonInsCancel = newButton(QStringLiteral("&Cancel"), QStringLiteral("ButtonInsCancel"));
    controller_->SetBtnCancel(ButtonInsCancel);

    auto* heading = new QHBoxLayout;
    heading->addWidget(icon);
    heading->addWidget(LabelPageTitle, 1);
    QDialogButtonBox* buttons = newButtonRow({{ButtonInsOK, QDialogButtonBox::AcceptRole},
                                              {ButtonInsCancel, QDialogButtonBox::RejectRole}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);

    connect(ButtonInsOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonInsOKClick(); }); });
    connect(ButtonInsCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgVehIns::SetPolicyParams(int key, bool policyMode, int vehicleKey) {
    key_ = key;
    policyMode_ = policyMode;
    vehicleKey_ = vehicleKey;
}

int TDlgVehIns::InsRecID() const {
    return editor_->InsRecID();
}

QString TDlgVehIns::PolicyCaption() const {
    return editor_->PolicyCaption();
}

// The form is filled before it shows, so that its first frame holds every
// vehicle and the hour-glass stays up while the vehicles' boxes are laid out.
void TDlgVehIns::setVisible(bool visible) {
    // Hiding, and any show after the first, go straight to QDialog. Only the first show loads the
    // form.
    if (!visible || shown_) {
        QDialog::setVisible(visible);
        return;
    }
    // This is set before loading, so a show requested while FormShow runs does not load a second
    // time.
    shown_ = true;
    WaitCursor wait;
    guardSlot(this, [this] { FormShow(); });
    QDialog::setVisible(true);
}

void TDlgVehIns::FormShow() {
    LabelPageTitle->setText(policyMode_ ? QStringLiteral("Insurance Policy")
                                        : QStringLiteral("Insurance Information For ") +
                                              VehicleCaption(db_, vehicleKey_).valueOr(QString()));
    editor_->SetPolicyParams(key_, policyMode_, vehicleKey_);
    editor_->LoadPolicy();
}

void TDlgVehIns::ButtonInsOKClick() {
    // If either the money read or the editor's checks fail, nothing is saved and the dialog stays
    // open.
    if (!MoneyEditsRead(this) || !editor_->ValidatePolicy())
        return;
    const Result<int> saved = [&] {
        WaitCursor wait;
        return SavePolicy(db_, editor_->policySave());
    }();
    if (saved) {
        editor_->SetSaved(saved.value());
        // changed_ is set only after a successful save, so callers that read Changed() refresh
        // only when something was written.
        changed_ = true;
    } else {
        showFailure(saved.failure());
    }
    // This runs after a failed save too, so the dialog closes with Changed() false once the
    // failure has been shown.
    accept();
}

} // namespace mobrivex
