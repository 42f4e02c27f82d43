#pragma once

#include <functional>

namespace mobrivex {

class Database;

// Gives the main window what the organizer offers it: the to-do list and
// address book pages. The database is asked for each time a page opens.
void InstallOrganizerCommands(std::function<Database&()> database);

} // namespace mobrivex
