/*
 * Dialog for one repair log record, built on TLogRecordDialog, which supplies the date, odometer
 * and provider fields. Mode "Edit" keeps mnum. Any other mode stores -1, which adding() treats as
 * a new record. A new record starts with today's date and the vehicle's odometer reading, while an
 * edit loads the stored one. Save combines the base fields with the description, checks them, and
 * adds or updates the record. OK closes on success, and Apply clears the form for the next record.
 */
#include "vehicles/ui/repair_record_dialog.h"

#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/clock.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QLineEdit>
#include <QPushButton>

namespace mobrivex {

namespace {
// The length limit passed to NewTextEdit for the description.
constexpr int DescriptionLimit = 50;
}

TDlgVehAddRprRec::TDlgVehAddRprRec(Database& db, const MaintenanceVehicle& vehicle,
                                   const QString& mode, int mnum, QWidget* parent)
    : TLogRecordDialog(db, vehicle, LogRecordKind::Repair, parent),
      mnum_(mode == QLatin1String("Edit") ? mnum : -1) {
    setObjectName(QStringLiteral("DlgVehAddRprRec"));
    setWindowTitle(adding() ? QStringLiteral("Adding Repair Record")
                            : QStringLiteral("Editing Repair Record"));
    EditDescription = NewTextEdit(this, QStringLiteral("EditDescription"), DescriptionLimit);

    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    makeDialogDefault(ButtonOK);
    ButtonApply = new QPushButton(QStringLiteral("&Apply"), this);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    // Apply is enabled only when adding, since an edit saves one record and closes.
    ButtonApply->setEnabled(adding());
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    BuildForm({QStringLiteral("&Date repair performed:  "),
               QStringLiteral("Odometer &reading at time of repair:  "),
               QStringLiteral("Repair done &by:  ")},
              nullptr, {{QStringLiteral("Re&pair description:  "), EditDescription}},
              {ButtonOK, ButtonApply, ButtonCancel});
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    connect(ButtonApply, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonApplyClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    MakeCancelButton(ButtonCancel);

    FillProviders();
    if (adding()) {
        FldPictureFieldDate->SetAsDate(Clock::today());
        // The starting odometer value is the reading the vehicle record holds.
        ShowNumber(*FldSimpleFieldOdometer, vehicle.odometer);
    } else {
        LoadRecord();
    }
    EditDescription->setFocus();
}

QWidget* TDlgVehAddRprRec::DescriptionInput() const {
    return EditDescription;
}

void TDlgVehAddRprRec::LoadRecord() {
    const Result<std::optional<LogRecordEntry>> record = ReadRepairRecord(db_, mnum_);
    // showOutcome reports a failure and returns false. The fields then stay empty.
    if (!showOutcome(record))
        return;
    // No record exists for mnum, so the form stays blank.
    if (!record.value())
        return;
    EditDescription->setText(record.value()->description);
    ShowEntry(*record.value());
}

bool TDlgVehAddRprRec::Save() {
    LogRecordEntry entry = ReadEntry();
    entry.description = EditDescription->text();
    // A rejected entry writes nothing and keeps the dialog open.
    if (!CheckEntry(entry))
        return false;
    const Result<> saved = adding() ? AddRepairRecord(db_, vehicle_, entry)
                                    : UpdateRepairRecord(db_, vehicle_, mnum_, entry);
    if (!showOutcome(saved))
        return false;
    return true;
}

void TDlgVehAddRprRec::ButtonOKClick() {
    if (Save())
        accept();
}

void TDlgVehAddRprRec::ButtonApplyClick() {
    if (!Save())
        return;
    // Clears the description and the base fields, and lists the providers again, before the next
    // record is typed.
    EditDescription->clear();
    ClearEntry();
    FillProviders();
    EditDescription->setFocus();
}

} // namespace mobrivex
