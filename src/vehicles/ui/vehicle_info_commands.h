#pragma once

#include "vehicles/ui/vehicle_commands.h"

namespace mobrivex {

// The vehicle information dialog, the insurance policy dialog (a new policy
// for a policyKey of -1, else that policy) and the policy deletion dialog, run
// for the pages' commands with what each reports back.
VehicleCommandOutcome RunVehicleInformation(const VehicleCommandContext& c);
VehicleCommandOutcome RunPolicy(const VehicleCommandContext& c, int policyKey);
VehicleCommandOutcome RunPolicyDeletion(const VehicleCommandContext& c);

} // namespace mobrivex
