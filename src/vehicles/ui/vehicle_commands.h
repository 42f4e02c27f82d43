#pragma once

class QWidget;

namespace mobrivex {

class Database;

// What the vehicle pages open: RunVehicleCommand opens each dialog directly,
// one case each in vehicle_commands.cpp, the organizer's among them.
enum class VehicleCommand {
    Maintenance,        // the vehicle's maintenance dialog
    VehicleInformation, // the vehicle information dialog: identityChanged, typeChanged, policyKey
    LoanLease,          // the loan and lease dialog
    BusinessUse,        // the business use dialog
    Fuel,               // the fuel purchases dialog
    NewPolicy,          // the insurance policy dialog in add mode: newKey
    EditPolicy,         // the policy dialog for recordKey: changed
    DeletePolicy,       // the policy deletion dialog: changed
    // The organizer's dialogs:
    AddressBook,       // the address book dialog
    ToDoList,          // the to-do list dialog
    InternetResources, // the internet resources dialog
};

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

// Runs the command's dialog.
VehicleCommandOutcome RunVehicleCommand(VehicleCommand command,
                                        const VehicleCommandContext& context);

} // namespace mobrivex
