#pragma once

namespace mobrivex {

// Gives the main window what the organizer offers it: the command that mails
// the to-do list, and the to-do list, address book and internet resources
// pages, all on the main window's database.
void InstallOrganizerCommands();

} // namespace mobrivex
