// Every vehicle dialog and page answers each access key with one control, and
// each of their menus with one command.
#include "access_keys.h"
#include "maintenance_fixture.h"
#include "platform/ui/message_dialogs.h"
#include "shell/ui/main_window.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/car_list_page.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/insurance_policies_page.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/page_registration.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/policy_deletion_dialog.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "vehicles/ui/vehicle_tree_page.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class VehicleAccessKeys : public MaintenanceFixture {
protected:
    MessageRecorder messages;
};

TEST_F(VehicleAccessKeys, EachKeyOfADialogOrMenuReachesOneControl) {
    // Reminders just answered: showing the vehicle's page asks nothing.
    runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdatedByUser = '2024-03-15', "
                          "DateCORUpdtRmndr = '2024-03-15', DateMDPYUpdated = '2024-03-15', "
                          "DateMDPYUpdtRmndr = '2024-03-15'"));
    const MaintenanceVehicle car = vehicle();
    const int oil = addItem(QStringLiteral("Oil change"), 3000, 3);
    const QString add = QStringLiteral("Add");
    const QString edit = QStringLiteral("Edit");
    const int none = -1;
    const int days = 40;
    const BusinessReportKind log = BusinessReportKind::DistanceLog;
    ListSortOrder& sort = DistanceLogSort();
    Database& data = db();
    expectUniqueAccessKeys({
        opening<TDlgAddCar>(data),
        opening<TDlgVInfoTab>(data, vehicleKey),
        opening<TDlgVehRm>(data),
        opening<TDlgOdomUpdate>(data, vehicleKey),
        opening<TDlgMDPYUpdate>(data, vehicleKey),
        opening<TDlgOdomUpdtRmndr>(days, car.caption),
        opening<TDlgMDPYUpdtRmndr>(days, car.caption),
        opening<TDlgRegExpDate>(data, vehicleKey),
        opening<TDlgAddEditRegisFee>(data, vehicleKey, add, none),
        opening<TDlgVehIns>(data),
        opening<TDlgVDelInsPol>(data),
        opening<TDlgMaintenance>(data, vehicleKey),
        opening<TDlgAddMaint>(data, car, add),
        opening<TDlgEditMaint>(data, car, edit, oil),
        opening<TDlgVehUpdateMaint>(data, car, oil),
        opening<TDlgVehAddRprRec>(data, car, add),
        opening<TDlgVehLoanLease>(data, vehicleKey),
        opening<TDlgVehFuel>(data, vehicleKey),
        opening<TDlgAddFuelCP>(data, vehicleKey, add, none),
        opening<TDlgVehBussUse>(data, vehicleKey),
        opening<TDlgAddEditBussDistLog>(data, vehicleKey, add, none),
        opening<TDlgAddEditBussExpRec>(data, vehicleKey, add, none),
        opening<TDlgPrnBussDistLog>(data, vehicleKey, log, sort),
        opening<TFormVehMainForm>(data),
        opening<TFormMaintIndex>(data, vehicleKey),
        opening<TFormAutoInsu>(data),
        opening<TFormCarList>(data),
    });
    EXPECT_EQ(messages.texts(), QStringList());
}

// The main window with each vehicle page in it: its own controls, the page's
// and the menu bar the two make.
TEST_F(VehicleAccessKeys, EachKeyOfTheMainWindowReachesOneControlOnEveryVehiclePage) {
    runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdatedByUser = '2024-03-15', "
                          "DateCORUpdtRmndr = '2024-03-15', DateMDPYUpdated = '2024-03-15', "
                          "DateMDPYUpdtRmndr = '2024-03-15'"));
    RegisterVehiclePages();
    TFormAutoMain main(db());
    ASSERT_TRUE(main.startedAlone());
    main.show();
    const QList<int> pages{PageId::VehicleTree, PageId::VehicleIndex, PageId::InsurancePolicies,
                           PageId::CarList};
    for (int page : pages) {
        SCOPED_TRACE(page);
        PostNavigate(page, vehicleKey);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        ASSERT_NE(main.page()->objectName(), QStringLiteral("FormAutoHome"));
        QStringList clashes = accessKeyClashes(main);
        for (const QAction* menu : main.menuBar()->actions())
            clashes << accessKeyClashes(*menu->menu());
        EXPECT_EQ(clashes, QStringList());
    }
    main.close();
    for (int page : pages)
        UnregisterPage(page);
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace
