#pragma once

namespace mobrivex {

// Registers the car list (120), the vehicle index (122), the vehicle tree
// (124) and the insurance policies (126) pages with the main window's page
// factory.
void RegisterVehiclePages();

} // namespace mobrivex
