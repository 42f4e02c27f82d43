#include "organizer/ui/organizer_commands.h"

#include "organizer/ui/email_dialog.h"
#include "organizer/ui/internet_resources_page.h"
#include "shell/data/navigation_history.h"
#include "shell/ui/main_window.h"

namespace mobrivex {

void InstallOrganizerCommands(std::function<Database&()> database) {
    mainHooks().emailToDoList = [database] {
        ExecuteEMailTodoList(database(), shellWindows().formAutoMain);
    };
    RegisterPage(PageId::InternetResources, [database](TFormAutoMain&, const TNavigateHistory&) {
        return new TFormInternetInfoResources(database());
    });
}

} // namespace mobrivex
