#pragma once

namespace mobrivex {

// Connects the vehicle information dialog, the insurance policy dialog (new
// and existing policies) and the policy deletion dialog to the pages'
// commands. Called once at start-up.
void RegisterVehicleInfoCommands();

} // namespace mobrivex
