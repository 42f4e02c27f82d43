#pragma once

namespace mobrivex {

// Gives the main window what the organizer offers it: the to-do list and
// address book pages, on the main window's database.
void InstallOrganizerCommands();

} // namespace mobrivex
