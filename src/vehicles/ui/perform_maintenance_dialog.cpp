/*
 * Dialog for recording that a scheduled item was performed. It shows the item template's
 * description read-only and fills in today's date and the vehicle's odometer. The form layout and
 * the entry reading and checks come from TLogRecordDialog. On OK it checks the entry, writes it
 * with RecordPerformedMaintenance, and closes only when the write succeeds.
 */
#include "vehicles/ui/perform_maintenance_dialog.h"

#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/clock.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mobrivex {

TDlgVehUpdateMaint::TDlgVehUpdateMaint(Database& db, const MaintenanceVehicle& vehicle, int mid,
                                       QWidget* parent)
    : TLogRecordDialog(db, vehicle, LogRecordKind::Maintenance, parent), mid_(mid) {
    setObjectName(QStringLiteral("DlgVehUpdateMaint"));
    setWindowTitle(QStringLiteral("Updating Maintenance Record"));
    const Result<QString> description = TemplateDescription(db, mid);
    // When the description cannot be read, the outcome is shown and description_ keeps its empty
    // value, so the dialog still opens.
    if (showOutcome(description))
        description_ = description.value();

    auto* help = new QLabel(
        QStringLiteral("If this maintenance has been performed, please fill in the following"
                       " information.  Mobrivex will keep this record in the repair and"
                       " maintenance log section for this automobile and also track the warranty"
                       " expiration."),
        this);
    help->setObjectName(QStringLiteral("LabelHelp"));
    help->setWordWrap(true);
    EditWhat = NewTextEdit(this, QStringLiteral("EditWhat"), 80);
    EditWhat->setText(description_);
    MakeReadOnly(EditWhat);

    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    makeDialogDefault(ButtonOK);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Three captions for the shared rows, the help text, a "What" row holding the description, and
    // the two buttons.
    BuildForm({QStringLiteral("&Date maintenance performed:  "),
               QStringLiteral("Odometer &reading at time of maintenance:  "),
               QStringLiteral("&Maintenance done by:  ")},
              help, {{QStringLiteral("What:  "), EditWhat}}, {ButtonOK, ButtonCancel});
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    MakeCancelButton(ButtonCancel);

    FillProviders();
    FldPictureFieldDate->SetAsDate(Clock::today());
    // Starts from the odometer reading stored for the vehicle; the user corrects it if the service
    // was at another reading.
    ShowNumber(*FldSimpleFieldOdometer, vehicle.odometer);
    FldPictureFieldDate->setFocus();
}

void TDlgVehUpdateMaint::ButtonOKClick() {
    // The entry is read once, so the check and the write see the same values.
    const LogRecordEntry entry = ReadEntry();
    if (!CheckEntry(entry))
        return;
    // Nothing was written when it failed: the dialog stays for another try.
    if (!showOutcome(RecordPerformedMaintenance(db_, vehicle_, mid_, entry)))
        return;
    // Set only after a successful write, so Changed tells the caller whether to refresh.
    changed_ = true;
    accept();
}

} // namespace mobrivex
