#pragma once

namespace mobrivex {

// What the subsystems above the shell give the main window before it is made,
// since the shell cannot call up: the organizer's command that mails the
// to-do list and its pages, and the vehicle pages. The programs that render
// the forms connect the same, so their pages show what a user sees.
void ConnectSubsystems();

} // namespace mobrivex
