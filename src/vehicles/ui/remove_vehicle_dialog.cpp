/*
 * Lists every vehicle by key and removes the one the user selects. Selecting a row makes it the
 * program's current vehicle and shows its make, model and year. Remove deletes the vehicle under a
 * wait cursor, clears the current vehicle key, stores the removed key and accepts the dialog.
 * ExecuteRemoveVehicle runs the dialog modally and hands back RemovedKey, which is empty after
 * Cancel or a failed removal.
 */
#include "vehicles/ui/remove_vehicle_dialog.h"

#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/program_state.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/ui/dialog_fields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Each list item carries its vehicle's key in this role, so later steps never depend on the
// caption text.
constexpr int KeyRole = Qt::UserRole; // CarRecKeyObj: the vehicle's key

QLineEdit* readOnlyEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    MakeReadOnly(edit);
    // A minimum of about 22 average characters, so typical make and model names fit.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 22);
    return edit;
}

} // namespace

std::optional<int> ExecuteRemoveVehicle(Database& db, QWidget* parent) {
    TDlgVehRm dialog(db, parent);
    dialog.exec();
    // Empty unless ButtonRemoveClick reached accept.
    return dialog.RemovedKey();
}

TDlgVehRm::TDlgVehRm(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgVehRm"));
    setWindowTitle(QStringLiteral("Removing Car"));

    ListBoxCars = new QListWidget;
    ListBoxCars->setObjectName(QStringLiteral("ListBoxCars"));
    // Chosen means selected: the list makes its first row current when it takes the focus.
    connect(ListBoxCars, &QListWidget::itemSelectionChanged, this,
            [this] { guardSlot(this, [this] { ListBoxCarsClick(); }); });
    auto* prompt = new QLabel(QStringLiteral("Please &select car to be removed:"));
    prompt->setBuddy(ListBoxCars);

    EditMake = readOnlyEdit(QStringLiteral("EditMake"));
    EditModel = readOnlyEdit(QStringLiteral("EditModel"));
    EditYear = readOnlyEdit(QStringLiteral("EditYear"));
    auto* identity = new QGroupBox(QStringLiteral(" Vehicle Identification "));
    identity->setObjectName(QStringLiteral("GroupBoxIdentification"));
    auto* form = new QFormLayout(identity);
    form->addRow(QStringLiteral("Make:  "), EditMake);
    form->addRow(QStringLiteral("Model:  "), EditModel);
    form->addRow(QStringLiteral("Year:  "), EditYear);

    ButtonRemove = new QPushButton(QStringLiteral("&Remove"));
    ButtonRemove->setObjectName(QStringLiteral("ButtonRemove"));
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Removing takes every record of the vehicle: Enter alone never does it.
    ButtonRemove->setAutoDefault(false);
    // Cancel is the default button.
    makeDialogDefault(ButtonCancel);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ButtonRemove, QDialogButtonBox::ActionRole);
    buttons->addButton(ButtonCancel, QDialogButtonBox::RejectRole);
    connect(ButtonRemove, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonRemoveClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(ListBoxCars);
    layout->addWidget(identity);
    layout->addWidget(buttons);
    fillList();
}

void TDlgVehRm::fillList() {
    // Vehicles come in key order. On a read failure the list stays empty, and Remove then only
    // warns.
    const auto vehicles = ListVehicles(db_, VehicleOrder::ByKey);
    if (!vehicles) {
        showFailure(vehicles.failure());
        return;
    }
    for (const VehicleHeader& vehicle : vehicles.value()) {
        // Passing ListBoxCars as parent adds the item to the list, which then owns it.
        auto* item = new QListWidgetItem(vehicle.caption, ListBoxCars);
        item->setData(KeyRole, vehicle.key);
    }
    // Setting no current row keeps the list unselected until the user picks a vehicle.
    ListBoxCars->setCurrentRow(-1);
}

QListWidgetItem* TDlgVehRm::chosenItem() const {
    const QList<QListWidgetItem*> chosen = ListBoxCars->selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.first();
}

void TDlgVehRm::ListBoxCarsClick() {
    const QListWidgetItem* item = chosenItem();
    if (!item)
        return;
    // The current vehicle key is set before the header is read, so it changes even when that read
    // fails.
    const int key = item->data(KeyRole).toInt();
    globals().currentVehicleKey = key;
    const auto header = ReadVehicleHeader(db_, key);
    if (!header) {
        showFailure(header.failure());
        return;
    }
    // A key with no stored vehicle shows the fields of a default-constructed VehicleHeader.
    const VehicleHeader shown = header.value().value_or(VehicleHeader{});
    EditMake->setText(shown.make);
    EditModel->setText(shown.model);
    EditYear->setText(QString::number(shown.year));
}

void TDlgVehRm::ButtonRemoveClick() {
    const QListWidgetItem* chosen = chosenItem();
    if (!chosen) {
        showWarning(
            QStringLiteral("Please select a car to remove before clicking the Remove button."));
        return;
    }
    const int key = chosen->data(KeyRole).toInt();
    Result<> removed;
    {
        // The wait cursor lasts only for the removal, so it is gone before any message box
        // appears.
        WaitCursor wait;
        removed = RemoveVehicle(db_, key);
    }
    // A removal that failed left everything in place, and the caller is told so.
    if (!removed) {
        showFailure(removed.failure());
        // Rejecting leaves removedKey_ empty, so the caller sees that nothing was removed.
        reject();
        return;
    }
    // The File menu's commands run for the current vehicle: never a removed one.
    globals().currentVehicleKey = -1;
    // The key is stored before accept, so RemovedKey has it once exec returns.
    removedKey_ = key;
    accept();
}

} // namespace mobrivex
