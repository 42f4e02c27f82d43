/*
 * Builds the dialog that edits one maintenance item of a vehicle: a read-only description in step
 * 1, the fields the base dialog lays out, and OK and Cancel. The constructor finishes the layout
 * first and then loads the item by its key. On OK the entry is checked, saved under the same key,
 * and the dialog accepts with changed_ set.
 */
#include "vehicles/ui/edit_maintenance_dialog.h"

#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/ui/dialog_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mobrivex {

TDlgEditMaint::TDlgEditMaint(Database& db, const MaintenanceVehicle& vehicle, const QString& mode,
                             int mid, QWidget* parent)
    : TMaintItemDialog(db, vehicle, parent), mid_(mid) {
    Q_UNUSED(mode); // this dialog only edits
    setObjectName(QStringLiteral("DlgEditMaint"));
    setWindowTitle(QStringLiteral("Editing Maintenance"));

    EditMaintDesc = NewTextEdit(this, QStringLiteral("EditMaintDesc"), 80);
    MakeReadOnly(EditMaintDesc);
    auto* step1 = new QGridLayout;
    step1->setColumnMinimumWidth(0, 16);
    auto* title = new QLabel(QStringLiteral("1.  Maintenance description."));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    step1->addWidget(title, 0, 0, 1, 2);
    step1->addWidget(EditMaintDesc, 1, 1);
    step1->setColumnStretch(1, 1);

    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    makeDialogDefault(ButtonOK);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    BuildForm(step1, {}, {ButtonOK, ButtonCancel});
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes after BuildForm, so every field the item is shown in already stands in the
    // form.
    LoadItem();
    FldSimpleFieldCustMiles->setFocus();
}

void TDlgEditMaint::LoadItem() {
    const Result<std::optional<EditedItem>> read = ReadEditedItem(db_, vehicle_, mid_);
    // A failed read, shown by showOutcome, or a read that finds no item with this key, leaves the
    // fields as they were built.
    if (!showOutcome(read))
        return;
    if (!read.value())
        return;
    const EditedItem& item = *read.value();
    EditMaintDesc->setText(item.description);
    ShowRecommendation(item.recommended);
    ShowLastPerformed(item.last);
    history_ = item.history;
    if (item.user)
        ShowUserFrequency(*item.user);
    // The recommended date is worked out only after the recommendation, the last performance and
    // any user frequency are shown, and before a stored due date goes into the due field.
    ComputeRecommendedDate();
    if (item.dueDate)
        FldPictureFieldDueDate->SetAsDate(*item.dueDate);
}

void TDlgEditMaint::ButtonOKClick() {
    // An empty result means the entry did not pass its check; the dialog stays open and nothing is
    // saved.
    const std::optional<ItemSettings> settings = CheckEntry(std::nullopt);
    if (!settings)
        return;
    if (!showOutcome(SaveEditedItem(db_, vehicle_, mid_, *settings)))
        return;
    // changed_ is set only once the save has succeeded; a failed save keeps the dialog open.
    changed_ = true;
    accept();
}

} // namespace mobrivex
