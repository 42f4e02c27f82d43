/*
 * Two dialogs share one base: each shows a vehicle's recorded odometer reading or yearly distance,
 * takes a new value, saves it and may then recompute the maintenance schedule. The base
 * constructor reads the recorded value and the vehicle's caption, builds a read-only field and an
 * entry field, adds the buttons, and leaves an options box where a subclass adds its own controls.
 * Each subclass's Save checks the value and writes it. Save returns false only to keep the dialog
 * open after a refused entry. ExecuteOdometerUpdate and ExecuteMDPYUpdate run a dialog modally and
 * return dialog.Saved(); saved_ is set only after the new value was written.
 */
#include "vehicles/ui/quantity_update_dialogs.h"

#include "entryfields/widgets/simple_field.h"
#include "platform/ui/default_button.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/program_state.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/digit_field.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mobrivex {

namespace {

// Both digit fields take at most this many digits.
constexpr int QuantityDigits = 7;

// Recomputes the vehicle's schedule from a saved value, under the hour-glass.
void recomputeSchedule(Database& db, int milesPerYear, int reading, int vehicleKey) {
    Result<> recomputed;
    {
        WaitCursor wait;
        // The recompute is given the distance unit that usesMiles() reports.
        recomputed = RecomputeMaintenanceDue(db, milesPerYear, reading, vehicleKey, usesMiles());
    }
    // The cursor's scope has already closed, so the outcome message appears with the normal
    // cursor.
    showOutcome(recomputed);
}

} // namespace

TDlgQuantityUpdate::TDlgQuantityUpdate(Database& db, int vehicleKey, UpdatedQuantity quantity,
                                       const QString& caption, const QString& recordedLabel,
                                       QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey) {
    setWindowTitle(caption);
    auto* controller = new TFldController(this);

    // If the read fails, the dialog still opens, with an empty caption and a default-constructed
    // value.
    const Result<RecordedQuantity> recorded = ReadRecordedQuantity(db, vehicleKey, quantity);
    if (!recorded)
        showFailure(recorded.failure());
    RecordedQuantity shown = recorded ? recorded.value() : RecordedQuantity{};
    recorded_ = shown.value;

    LabelVehicle = new QLabel;
    LabelVehicle->setObjectName(QStringLiteral("LabelVehicle"));
    LabelVehicle->setTextFormat(Qt::PlainText); // the vehicle's name as written
    LabelVehicle->setText(shown.caption);
    QFont bold = LabelVehicle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    LabelVehicle->setFont(bold);

    EditRecorded = newDigitField(controller, QStringLiteral("EditRecorded"), QuantityDigits);
    // Marked as set so that the recorded number is shown.
    EditRecorded->SetAsInteger(recorded_);
    EditRecorded->SetUninitialized(false);
    MakeReadOnly(EditRecorded);
    EditNewValue = newDigitField(controller, QStringLiteral("EditNewValue"), QuantityDigits);
    // Empty, not a selected "0": the user types the new value into a blank field.
    EditNewValue->SetUninitialized(false);
    EditNewValue->ClearWindowText();

    auto* fields = new QFormLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(8);
    fields->addRow(recordedLabel, WithUnitWord(EditRecorded));
    fields->addRow(NewBuddyLabel(QStringLiteral("&Update it to:"), EditNewValue),
                   WithUnitWord(EditNewValue));

    ButtonSave = new QPushButton(QStringLiteral("&Save"));
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    makeDialogDefault(ButtonSave);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ButtonSave, QDialogButtonBox::AcceptRole);
    buttons->addButton(ButtonCancel, QDialogButtonBox::RejectRole);
    connect(ButtonSave, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonSaveClick(); }); });
    // Cancel closes the dialog without touching saved_.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Stays empty unless a subclass calls addOption, as TDlgMDPYUpdate does with its check box.
    options_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(LabelVehicle);
    layout->addLayout(fields);
    layout->addLayout(options_);
    layout->addStretch();
    layout->addWidget(buttons);
    // Wide enough for the caption in the title bar, whose font is often larger.
    setMinimumWidth(std::max(layout->sizeHint().width(),
                             fontMetrics().horizontalAdvance(caption) * 3 / 2 + 160));
    EditNewValue->setFocus();
}

void TDlgQuantityUpdate::addOption(QWidget* option) {
    options_->addWidget(option);
}

void TDlgQuantityUpdate::refuse(const QString& message) {
    // As though tabbed into: the field selects its text, so typing replaces it.
    passCheck(message, false, EditNewValue, Qt::TabFocusReason);
}

void TDlgQuantityUpdate::ButtonSaveClick() {
    // A false result keeps the dialog open, with the focus back in the new value's field.
    if (Save())
        accept();
}

TDlgOdomUpdate::TDlgOdomUpdate(Database& db, int vehicleKey, QWidget* parent)
    : TDlgQuantityUpdate(db, vehicleKey, UpdatedQuantity::Odometer,
                         QStringLiteral("Updating Odometer Reading"),
                         QStringLiteral("Current recorded odometer reading:"), parent) {
    setObjectName(QStringLiteral("DlgOdomUpdate"));
}

bool TDlgOdomUpdate::Save() {
    const int reading = EditNewValue->GetAsInteger();
    // The entry is checked against the recorded reading; a non-empty message means it is refused.
    if (const QString problem = CheckOdometerEntry(reading, recorded_); !problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    const Result<int> milesPerYear = SaveOdometerReading(db_, vehicleKey_, reading);
    if (!milesPerYear) {
        // The schedule stays as it was: it is never moved by a reading not saved.
        showFailure(milesPerYear.failure());
        // A failed write still closes the dialog, but saved_ stays false.
        return true;
    }
    saved_ = true;
    // The miles per year returned by the save decide whether the schedule should follow the new
    // reading.
    const Result<bool> follows = ScheduleFollowsReading(db_, vehicleKey_, milesPerYear.value());
    if (!follows)
        showFailure(follows.failure());
    else if (follows.value())
        recomputeSchedule(db_, milesPerYear.value(), reading, vehicleKey_);
    return true;
}

TDlgMDPYUpdate::TDlgMDPYUpdate(Database& db, int vehicleKey, QWidget* parent)
    : TDlgQuantityUpdate(db, vehicleKey, UpdatedQuantity::MilesPerYear,
                         QStringLiteral("Updating Distance Driven Per Year"),
                         QStringLiteral("Distance driven per year previously registered:"),
                         parent) {
    setObjectName(QStringLiteral("DlgMDPYUpdate"));
    CheckBoxUpdateSchedule =
        new QCheckBox(QStringLiteral(" Update the maintenance schedule accordingly"));
    CheckBoxUpdateSchedule->setObjectName(QStringLiteral("CheckBoxUpdateSchedule"));
    CheckBoxUpdateSchedule->setChecked(true);
    addOption(CheckBoxUpdateSchedule);
}

bool TDlgMDPYUpdate::Save() {
    const int milesPerYear = EditNewValue->GetAsInteger();
    if (const QString problem = CheckMilesPerYearEntry(milesPerYear); !problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    // An unchanged value closes the dialog without writing anything, so Saved() stays false.
    if (milesPerYear == recorded_)
        return true;
    // The save returns the odometer reading, which the recompute needs together with the new
    // yearly distance.
    const Result<int> reading = SaveMilesPerYear(db_, vehicleKey_, milesPerYear);
    if (!reading) {
        showFailure(reading.failure());
        return true;
    }
    saved_ = true;
    // The schedule is recomputed only if the user left the option ticked.
    if (CheckBoxUpdateSchedule->isChecked())
        recomputeSchedule(db_, milesPerYear, reading.value(), vehicleKey_);
    return true;
}

bool ExecuteOdometerUpdate(Database& db, int vehicleKey, QWidget* parent) {
    TDlgOdomUpdate dialog(db, vehicleKey, parent);
    // The exec result is not used; only whether a value was written matters.
    dialog.exec();
    return dialog.Saved();
}

bool ExecuteMDPYUpdate(Database& db, int vehicleKey, QWidget* parent) {
    TDlgMDPYUpdate dialog(db, vehicleKey, parent);
    dialog.exec();
    return dialog.Saved();
}

} // namespace mobrivex
