#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace mobrivex {

class Database;

// What the vehicle pages open. The vehicle records' own dialogs are opened
// by RunVehicleCommand directly (vehicle_commands.cpp, one case each); the
// dialogs of other subsystems are connected at start-up (src/app), each by
// one registration:
//
//   RegisterVehicleCommand(VehicleCommand::AddressBook, [](const VehicleCommandContext& c) {
//       ShowAddressBook(c.db, c.parent);
//       return VehicleCommandOutcome{};
//   });
//
// A page's command whose dialog is not connected is disabled.
enum class VehicleCommand {
    Maintenance,        // the vehicle's maintenance dialog
    VehicleInformation, // the vehicle information dialog: identityChanged, typeChanged, policyKey
    LoanLease,          // the loan and lease dialog
    BusinessUse,        // the business use dialog
    Fuel,               // the fuel purchases dialog
    NewPolicy,          // the insurance policy dialog in add mode: newKey
    EditPolicy,         // the policy dialog for recordKey: changed
    DeletePolicy,       // the policy deletion dialog: changed
    // Other subsystems' dialogs, connected at start-up:
    AddressBook,       // the address book dialog
    ToDoList,          // the to-do list dialog
    InternetResources, // the internet resources dialog on InternetResourcesTable
};

// The internet resources of the vehicle pages: their table and caption.
inline const QString InternetResourcesTable = QStringLiteral("viir");
inline const QString InternetResourcesCaption = QStringLiteral("Internet Vehicle Info Resources");

struct VehicleCommandContext {
    Database& db;
    QWidget* parent = nullptr;
    int vehicleKey = 0; // the vehicle the command is for: the page's, or the node's key
    int recordKey = 0;  // the record a node or icon stands for (a policy)
};

// What the dialog reports back; each command fills what its line above names.
struct VehicleCommandOutcome {
    bool changed = false;         // something was written
    int newKey = 0;               // the key of a record added, 0 none
    bool identityChanged = false; // make, model, year or name of the vehicle
    bool typeChanged = false;     // the vehicle's type
    int policyKey = 0;            // a policy saved with the vehicle, 0 none
};

using VehicleCommandHandler = std::function<VehicleCommandOutcome(const VehicleCommandContext&)>;

// Connects (or, with no handler, disconnects) another subsystem's dialog;
// the vehicle records' own commands are not replaced.
void RegisterVehicleCommand(VehicleCommand command, VehicleCommandHandler handler);
void UnregisterVehicleCommand(VehicleCommand command);
bool VehicleCommandAvailable(VehicleCommand command);
// Runs the command's dialog; nothing happens for a command not connected.
VehicleCommandOutcome RunVehicleCommand(VehicleCommand command,
                                        const VehicleCommandContext& context);

} // namespace mobrivex
