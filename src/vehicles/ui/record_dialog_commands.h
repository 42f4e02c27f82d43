#pragma once

namespace mobrivex {

// Connects the loan and lease, business-use and fuel dialogs to the vehicle
// pages' commands; called once at start-up.
void RegisterRecordDialogCommands();

} // namespace mobrivex
