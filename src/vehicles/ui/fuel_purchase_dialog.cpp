/*
 * Edits one fuel purchase in the RecordEditDialog frame. The constructor builds the date, cost,
 * odometer and fuel-amount fields, hands the grid to setForm, and then fills it through FormShow.
 * OK reads every field into a FuelPurchaseEntry and runs CheckFuelPurchase against today's date.
 * Only when passCheck lets the checks through does SaveFuelPurchase run, and finishSave deals with
 * its result.
 */
#include "vehicles/ui/fuel_purchase_dialog.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/clock.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/data/fuel_purchases.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace mobrivex {

TDlgAddFuelCP::TDlgAddFuelCP(Database& db, int vehicleKey, const QString& mode, int key,
                             QWidget* parent)
    : RecordEditDialog(db, vehicleKey, mode, key, QStringLiteral("DlgAddFuelCP"),
                       QStringLiteral("Adding/Editing Fuel Info"), parent) {
    FldPictureFieldDate = NewDateField(this, QStringLiteral("FldPictureFieldDate"));
    SpeedButtonDate =
        NewCalendarButton(this, QStringLiteral("SpeedButtonDate"), FldPictureFieldDate);
    MoneyEditCost = NewMoneyEdit(this, QStringLiteral("MoneyEditCost"));
    FldSimpleFieldOdomReading = NewCountField(this, QStringLiteral("FldSimpleFieldOdomReading"));
    FldSimpleFieldFuelAmount =
        NewDecimalField(this, QStringLiteral("FldSimpleFieldFuelAmount"), 2, 14);

    auto* grid = new QGridLayout;
    grid->addWidget(NewBuddyLabel(QStringLiteral("Date of &purchase: "), FldPictureFieldDate), 0,
                    0);
    auto* date = new QHBoxLayout;
    date->addWidget(FldPictureFieldDate);
    date->addWidget(SpeedButtonDate);
    date->addStretch();
    grid->addLayout(date, 0, 1);
    grid->addWidget(NewBuddyLabel(QStringLiteral("Cos&t:"), MoneyEditCost), 1, 0);
    grid->addWidget(MoneyEditCost, 1, 1, Qt::AlignLeft);
    grid->addWidget(
        NewBuddyLabel(QStringLiteral("Odometer &Reading (optional):"), FldSimpleFieldOdomReading),
        2, 0);
    grid->addWidget(FldSimpleFieldOdomReading, 2, 1, Qt::AlignLeft);
    grid->addWidget(
        NewBuddyLabel(QStringLiteral("&Fuel Amount (optional):"), FldSimpleFieldFuelAmount), 3, 0);
    grid->addWidget(FldSimpleFieldFuelAmount, 3, 1, Qt::AlignLeft);

    setForm(grid);
    // This runs last in the constructor because it writes into the fields built above.
    FormShow();
}

void TDlgAddFuelCP::FormShow() {
    // The wait cursor lives until the function returns, so it also covers the database read when
    // editing.
    WaitCursor wait;
    if (adding()) {
        setWindowTitle(QStringLiteral("Adding fuel record"));
        FldPictureFieldDate->SetAsDate(Clock::today());
    } else {
        setWindowTitle(QStringLiteral("Editing fuel record"));
        LoadFuelPurchase();
    }
}

void TDlgAddFuelCP::LoadFuelPurchase() {
    const auto loaded = mobrivex::LoadFuelPurchase(db_, vehicleKey_, key_);
    // On a failed read the failure is shown and every field stays blank, including the date, which
    // is set only when adding.
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    // The read worked but found no purchase for the key, so the form stays blank without a
    // message.
    if (!loaded.value())
        return;
    const FuelPurchase& p = *loaded.value();
    FldPictureFieldDate->SetAsDate(p.date);
    ShowMoney(*MoneyEditCost, p.cost);
    ShowNumber(*FldSimpleFieldOdomReading, p.odometer);
    // A zero or negative stored amount leaves the optional field empty instead of showing a
    // figure.
    if (p.fuel > 0)
        FldSimpleFieldFuelAmount->SetAsFloat(p.fuel);
}

void TDlgAddFuelCP::ButtonOKClick() {
    FuelPurchaseEntry entry;
    const DateEntry date = ReadDateEntry(*FldPictureFieldDate);
    entry.purchase.date = date.date;
    entry.purchase.cost = MoneyOf(*MoneyEditCost);
    const NumberEntry odometer = ReadNumberEntry(*FldSimpleFieldOdomReading);
    entry.purchase.odometer = odometer.valueOrZero();
    // Any state other than Invalid is accepted here. valueOrZero above makes the stored reading
    // zero whenever the entry holds no number.
    entry.odometerValid = odometer.state != EntryState::Invalid;
    const DecimalEntry fuel = ReadDecimalEntry(*FldSimpleFieldFuelAmount);
    entry.purchase.fuel = fuel.value;
    entry.fuelValid = fuel.valid;
    // The lambda below indexes this array by the integer value of FuelPurchaseField. Its order
    // must therefore follow that enum's order, or the focus lands on the wrong field after a
    // refused check.
    QWidget* const fields[] = {FldPictureFieldDate, MoneyEditCost, FldSimpleFieldOdomReading,
                               FldSimpleFieldFuelAmount};
    // A false result from passCheck means a check was refused. Returning keeps the dialog open
    // with what the user typed.
    if (!passCheck(CheckFuelPurchase(entry, Clock::today()),
                   [&fields](FuelPurchaseField field) { return fields[static_cast<int>(field)]; }))
        return;
    WaitCursor wait;
    finishSave(SaveFuelPurchase(db_, vehicleKey_, key_, entry.purchase));
}

} // namespace mobrivex
