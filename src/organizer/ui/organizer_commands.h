#pragma once

#include <functional>

namespace mobrivex {

class Database;

// Gives the main window what the organizer offers it: the command that mails
// the to-do list and the internet resources page. The database is asked for
// each time a command runs or a page opens.
void InstallOrganizerCommands(std::function<Database&()> database);

} // namespace mobrivex
