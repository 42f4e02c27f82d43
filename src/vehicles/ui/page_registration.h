#pragma once

namespace mobrivex {

// Registers the vehicle tree (124), the vehicle index (122) and the insurance
// policies (126) pages with the main window's page factory.
void RegisterVehiclePages();

} // namespace mobrivex
