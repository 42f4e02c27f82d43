#include "app/subsystem_wiring.h"

#include "entryfields/widgets/date_picker.h"
#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/organizer_commands.h"
#include "organizer/ui/todo_list_window.h"
#include "shell/ui/backup_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/restore_dialog.h"
#include "vehicles/ui/page_registration.h"
#include "vehicles/ui/vehicle_commands.h"

namespace mobrivex {

void ConnectSubsystems() {
    // The one date picker, made when first asked for; it asks the main window to hide it.
    mainHooks().createDatePicker = [] {
        return new TFormDate(PostHidePicker, shellWindows().formAutoMain);
    };
    // Backup and restore close and reopen the main window's own connection.
    mainHooks().backup = [] {
        TFormAutoMain* main = shellWindows().formAutoMain;
        ShowBackupDialog(main->database(), main);
    };
    mainHooks().restore = [] {
        TFormAutoMain* main = shellWindows().formAutoMain;
        ShowRestoreDialog(main->database(), main);
    };
    InstallOrganizerCommands();
    RegisterVehiclePages();
    // The vehicle pages' commands whose dialogs other subsystems own, one line each.
    RegisterVehicleCommand(VehicleCommand::InternetResources, [](const VehicleCommandContext& c) {
        OpenInternetResources(c.db, c.parent);
        return VehicleCommandOutcome{};
    });
    RegisterVehicleCommand(VehicleCommand::AddressBook, [](const VehicleCommandContext& c) {
        ShowAddressBook(c.db, c.parent);
        return VehicleCommandOutcome{};
    });
    RegisterVehicleCommand(VehicleCommand::ToDoList, [](const VehicleCommandContext& c) {
        ShowTodoList(c.db, c.parent);
        return VehicleCommandOutcome{};
    });
}

} // namespace mobrivex
