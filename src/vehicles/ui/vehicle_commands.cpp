#include "vehicles/ui/vehicle_commands.h"

#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/vehicle_info_commands.h"

#include <QHash>

namespace mobrivex {

namespace {

// The commands whose dialogs another subsystem owns.
bool connectedAtStartUp(VehicleCommand command) {
    return command == VehicleCommand::AddressBook || command == VehicleCommand::ToDoList ||
           command == VehicleCommand::InternetResources;
}

QHash<int, VehicleCommandHandler>& handlers() {
    static QHash<int, VehicleCommandHandler> all;
    return all;
}

VehicleCommandOutcome runConnected(VehicleCommand command, const VehicleCommandContext& c) {
    const auto it = handlers().constFind(static_cast<int>(command));
    if (it == handlers().constEnd())
        return {};
    // A copy: the handler may re-register commands while its dialog is open.
    const VehicleCommandHandler handler = *it;
    return handler(c);
}

VehicleCommandOutcome changed(bool written) {
    VehicleCommandOutcome outcome;
    outcome.changed = written;
    return outcome;
}

} // namespace

void RegisterVehicleCommand(VehicleCommand command, VehicleCommandHandler handler) {
    if (!connectedAtStartUp(command))
        return;
    if (handler)
        handlers().insert(static_cast<int>(command), std::move(handler));
    else
        handlers().remove(static_cast<int>(command));
}

void UnregisterVehicleCommand(VehicleCommand command) {
    handlers().remove(static_cast<int>(command));
}

bool VehicleCommandAvailable(VehicleCommand command) {
    return !connectedAtStartUp(command) || handlers().contains(static_cast<int>(command));
}

VehicleCommandOutcome RunVehicleCommand(VehicleCommand command, const VehicleCommandContext& c) {
    switch (command) {
    case VehicleCommand::Maintenance:
        return changed(ExecuteMaintenanceDialog(c.db, c.vehicleKey, c.parent));
    case VehicleCommand::VehicleInformation:
        return RunVehicleInformation(c);
    case VehicleCommand::LoanLease:
        ExecuteLoanLeaseDialog(c.db, c.vehicleKey, c.parent);
        return {};
    case VehicleCommand::BusinessUse:
        ExecuteBusinessUseDialog(c.db, c.vehicleKey, c.parent);
        return {};
    case VehicleCommand::Fuel:
        ExecuteFuelDialog(c.db, c.vehicleKey, c.parent);
        return {};
    case VehicleCommand::NewPolicy:
        return RunPolicy(c, -1);
    case VehicleCommand::EditPolicy:
        return RunPolicy(c, c.recordKey);
    case VehicleCommand::DeletePolicy:
        return RunPolicyDeletion(c);
    case VehicleCommand::AddressBook:
    case VehicleCommand::ToDoList:
    case VehicleCommand::InternetResources:
        return runConnected(command, c);
    }
    return {};
}

} // namespace mobrivex
