/*
 * Lists every vehicle dialog and page as an OpenWindow, each built by opening<T> with the
 * arguments that window needs. The arguments come from the members set in the constructor, so one
 * object describes all windows over one vehicle and one maintenance item. all() can be called more
 * than once; each call builds a new vector in the same order.
 */
#include "vehicle_windows.h"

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

namespace mobrivex::test {

// The database is held by reference, so it must outlive this object and every window built from
// all(). The vehicle is copied into vehicle_. item_ is the maintenance item key handed to the edit
// and update maintenance dialogs.
VehicleWindows::VehicleWindows(Database& db, int vehicleKey, const MaintenanceVehicle& vehicle,
                               int item)
    : db_(db), vehicleKey_(vehicleKey), vehicle_(vehicle), item_(item), sort_(DistanceLogSort()) {}

// Add-or-edit dialogs get add_ ("Add") with none_ (-1) in place of a record key. The edit
// maintenance dialog gets edit_ ("Edit") with item_. The two reminder dialogs take days_ (40) and
// the vehicle's caption instead of the database.
std::vector<OpenWindow> VehicleWindows::all() {
    // The print dialog is opened for the distance log report, in the order held by sort_.
    static const BusinessReportKind log = BusinessReportKind::DistanceLog;
    return {
        opening<TDlgAddCar>(db_),
        opening<TDlgVInfoTab>(db_, vehicleKey_),
        opening<TDlgVehRm>(db_),
        opening<TDlgOdomUpdate>(db_, vehicleKey_),
        opening<TDlgMDPYUpdate>(db_, vehicleKey_),
        opening<TDlgOdomUpdtRmndr>(days_, vehicle_.caption),
        opening<TDlgMDPYUpdtRmndr>(days_, vehicle_.caption),
        opening<TDlgRegExpDate>(db_, vehicleKey_),
        opening<TDlgAddEditRegisFee>(db_, vehicleKey_, add_, none_),
        opening<TDlgVehIns>(db_),
        opening<TDlgVDelInsPol>(db_),
        opening<TDlgMaintenance>(db_, vehicleKey_),
        opening<TDlgAddMaint>(db_, vehicle_, add_),
        opening<TDlgEditMaint>(db_, vehicle_, edit_, item_),
        opening<TDlgVehUpdateMaint>(db_, vehicle_, item_),
        opening<TDlgVehAddRprRec>(db_, vehicle_, add_),
        opening<TDlgVehLoanLease>(db_, vehicleKey_),
        opening<TDlgVehFuel>(db_, vehicleKey_),
        opening<TDlgAddFuelCP>(db_, vehicleKey_, add_, none_),
        opening<TDlgVehBussUse>(db_, vehicleKey_),
        opening<TDlgAddEditBussDistLog>(db_, vehicleKey_, add_, none_),
        opening<TDlgAddEditBussExpRec>(db_, vehicleKey_, add_, none_),
        opening<TDlgPrnBussDistLog>(db_, vehicleKey_, log, sort_),
        opening<TFormVehMainForm>(db_),
        opening<TFormMaintIndex>(db_, vehicleKey_),
        opening<TFormAutoInsu>(db_),
        opening<TFormCarList>(db_),
    };
}

} // namespace mobrivex::test
