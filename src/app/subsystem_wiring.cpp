/*
 * Installs the organizer's commands first, then registers the vehicle pages.
 */
#include "app/subsystem_wiring.h"

#include "organizer/ui/organizer_commands.h"
#include "vehicles/ui/page_registration.h"

namespace mobrivex {

void ConnectSubsystems() {
    InstallOrganizerCommands();
    RegisterVehiclePages();
}

} // namespace mobrivex
