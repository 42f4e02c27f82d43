#pragma once

namespace mobrivex {

// What the program connects across its subsystems before the main window is
// made: the date picker, backup and restore of the shell, the organizer's
// commands and pages, the vehicle pages, and the vehicle pages' commands whose
// dialogs the organizer owns. The programs that render the forms connect the
// same, so their pages show what a user sees.
void ConnectSubsystems();

} // namespace mobrivex
