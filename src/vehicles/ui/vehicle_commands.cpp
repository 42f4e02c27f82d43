/*
 * Sends each VehicleCommand to the function that runs its dialog and turns what that dialog
 * reports into a VehicleCommandOutcome. Maintenance reports only whether it wrote. The information
 * and policy commands build their own outcome in vehicle_info_commands. The other dialogs report
 * nothing, so their outcome keeps every default.
 */
#include "vehicles/ui/vehicle_commands.h"

#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/todo_list_window.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/vehicle_info_commands.h"

namespace mobrivex {

namespace {

// Wraps a dialog's written flag as an outcome, with every other field left at 0 or false.
VehicleCommandOutcome changed(bool written) {
    VehicleCommandOutcome outcome;
    outcome.changed = written;
    return outcome;
}

} // namespace

VehicleCommandOutcome RunVehicleCommand(VehicleCommand command, const VehicleCommandContext& c) {
    switch (command) {
    case VehicleCommand::Maintenance:
        return changed(ExecuteMaintenanceDialog(c.db, c.vehicleKey, c.parent));
    case VehicleCommand::VehicleInformation:
        return RunVehicleInformation(c);
    case VehicleCommand::LoanLease:
        ExecuteLoanLeaseDialog(c.db, c.vehicleKey, c.parent);
        // These dialogs return nothing to read, so the outcome stays all defaults and changed is
        // false whatever they did.
        return {};
    case VehicleCommand::BusinessUse:
        ExecuteBusinessUseDialog(c.db, c.vehicleKey, c.parent);
        return {};
    case VehicleCommand::Fuel:
        ExecuteFuelDialog(c.db, c.vehicleKey, c.parent);
        return {};
    case VehicleCommand::NewPolicy:
        // A key of -1 opens the policy dialog in add mode, and only then can RunPolicy fill
        // newKey.
        return RunPolicy(c, -1);
    case VehicleCommand::EditPolicy:
        return RunPolicy(c, c.recordKey);
    case VehicleCommand::DeletePolicy:
        return RunPolicyDeletion(c);
    case VehicleCommand::AddressBook:
        ShowAddressBook(c.db, c.parent);
        return {};
    case VehicleCommand::ToDoList:
        ShowTodoList(c.db, c.parent);
        return {};
    case VehicleCommand::InternetResources:
        OpenInternetResources(c.db, c.parent);
        return {};
    }
    // Reached only for a value outside the named cases; it gives the empty outcome.
    return {};
}

} // namespace mobrivex
