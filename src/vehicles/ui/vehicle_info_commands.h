#pragma once

namespace mobrivex {

// Connects the vehicle information dialog, the insurance policy dialog (new
// and existing policies) and the policy deletion dialog to the pages'
// commands, and the car list to the main window's page factory. Called once
// at start-up.
void RegisterVehicleInfoCommands();

} // namespace mobrivex
