/*
 * Checks that pressing Enter in a named field of each listed dialog presses that dialog's default
 * button, even after the focus has been moved over the other buttons. Each entry gives a factory
 * for the dialog, the field's object name and the default button's object name.
 * expectDefaultsAfterTabbing takes these entries and does the checking. The test also requires
 * that no message was recorded while it ran.
 */
#include "maintenance_fixture.h"
#include "modal_driver.h"
#include "platform/ui/message_dialogs.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/policy_deletion_dialog.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_info_dialog.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class DefaultButtons : public MaintenanceFixture {
protected:
    MessageRecorder messages;
};

// Enter in a field presses the dialog's default button, also after the focus
// has been on the other buttons.
TEST_F(DefaultButtons, EnterInAFieldPressesTheDefaultAfterTabbingOverTheButtons) {
    // The car and the oil-change item feed the maintenance, repair and edit dialogs below.
    const MaintenanceVehicle car = vehicle();
    const int oil = addItem(QStringLiteral("Oil change"), 3000, 3);
    Database& data = db();
    const int key = vehicleKey;
    const QString add = QStringLiteral("Add");
    // The factories capture locals by reference, which holds only while expectDefaultsAfterTabbing
    // is running here. Where a list drives the dialog (vehicle removal, policy deletion, business
    // use), the default named is ButtonCancel or ButtonClose rather than an action button.
    expectDefaultsAfterTabbing({
        {[&] { return std::make_unique<TDlgAddCar>(data); }, "CBMake", "ButtonNext"},
        {[&] { return std::make_unique<TDlgVInfoTab>(data, key); }, "EditVehName", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehRm>(data); }, "ListBoxCars", "ButtonCancel"},
        {[&] { return std::make_unique<TDlgOdomUpdate>(data, key); }, "EditNewValue", "ButtonSave"},
        {[&] { return std::make_unique<TDlgMDPYUpdate>(data, key); }, "EditNewValue", "ButtonSave"},
        {[&] { return std::make_unique<TDlgOdomUpdtRmndr>(40, car.caption); }, "CheckBoxYes",
         "OKBtn"},
        {[&] { return std::make_unique<TDlgRegExpDate>(data, key); }, "EditExpDate", "ButtonSave"},
        {[&] { return std::make_unique<TDlgAddEditRegisFee>(data, key, add, -1); },
         "MoneyEditLiceFee", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehIns>(data); }, "MoneyEditInsCost", "ButtonInsOK"},
        {[&] { return std::make_unique<TDlgVDelInsPol>(data); }, "ComboBoxInsPolList",
         "ButtonCancel"},
        {[&] { return std::make_unique<TDlgMaintenance>(data, key); }, "ListViewSched",
         "ButtonPrint"},
        {[&] { return std::make_unique<TDlgAddMaint>(data, car, add); }, "FldSimpleFieldCustMiles",
         "ButtonOK"},
        {[&] { return std::make_unique<TDlgEditMaint>(data, car, QStringLiteral("Edit"), oil); },
         "FldSimpleFieldCustMiles", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehUpdateMaint>(data, car, oil); },
         "FldSimpleFieldOdometer", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehAddRprRec>(data, car, add); },
         "FldSimpleFieldOdometer", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehLoanLease>(data, key); }, "MoneyEditLoanAmount",
         "ButtonOK"},
        {[&] { return std::make_unique<TDlgAddFuelCP>(data, key, add, -1); },
         "FldSimpleFieldOdomReading", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehBussUse>(data, key); }, "ListViewDistLog",
         "ButtonClose"},
        {[&] { return std::make_unique<TDlgAddEditBussDistLog>(data, key, add, -1); },
         "FldSimpleFieldORBegin", "ButtonOK"},
        {[&] { return std::make_unique<TDlgAddEditBussExpRec>(data, key, add, -1); },
         "MoneyEditAmount", "ButtonOK"},
        {[&] {
             return std::make_unique<TDlgPrnBussDistLog>(data, key, BusinessReportKind::DistanceLog,
                                                         DistanceLogSort());
         },
         "RadioButtonYTD", "ButtonPrint"},
    });
    // Comparing with an empty list fails on any recorded message and shows its text.
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace
