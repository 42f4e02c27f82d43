/*
 * Registers three vehicle commands, for loan and lease, business use and fuel. Each handler opens
 * its dialog for the context's database, vehicle and parent, and returns a default-made outcome
 * whatever the dialog did.
 */
#include "vehicles/ui/record_dialog_commands.h"

#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/vehicle_commands.h"

namespace mobrivex {

void RegisterRecordDialogCommands() {
    RegisterVehicleCommand(VehicleCommand::LoanLease, [](const VehicleCommandContext& c) {
        ExecuteLoanLeaseDialog(c.db, c.vehicleKey, c.parent);
        // The dialog's own result is not read; the outcome is the same whether or not anything was
        // saved.
        return VehicleCommandOutcome{};
    });
    RegisterVehicleCommand(VehicleCommand::BusinessUse, [](const VehicleCommandContext& c) {
        ExecuteBusinessUseDialog(c.db, c.vehicleKey, c.parent);
        return VehicleCommandOutcome{};
    });
    RegisterVehicleCommand(VehicleCommand::Fuel, [](const VehicleCommandContext& c) {
        ExecuteFuelDialog(c.db, c.vehicleKey, c.parent);
        return VehicleCommandOutcome{};
    });
}

} // namespace mobrivex
