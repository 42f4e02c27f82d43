/*
 * Registers the organizer with the main window shell: a hook that mails the to-do list, and
 * factories for three pages. Each page is created anew on the owning main window's database.
 */
#include "organizer/ui/organizer_commands.h"

#include "organizer/ui/address_book_page.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/internet_resources_page.h"
#include "organizer/ui/todo_list_page.h"
#include "shell/data/navigation_history.h"
#include "shell/ui/main_window.h"

namespace mobrivex {

void InstallOrganizerCommands() {
    mainHooks().emailToDoList = [] {
        // When no main window exists yet, the hook does nothing.
        if (TFormAutoMain* main = shellWindows().formAutoMain)
            ExecuteEMailTodoList(main->database(), main);
    };
    // The navigation history argument is ignored. Every call returns a fresh page with no parent.
    RegisterPage(PageId::InternetResources, [](TFormAutoMain& owner, const TNavigateHistory&) {
        return new TFormInternetInfoResources(owner.database());
    });
    RegisterPage(PageId::ToDoList, [](TFormAutoMain& owner, const TNavigateHistory&) {
        return new TFormToDoList(owner.database());
    });
    RegisterPage(PageId::AddressBook, [](TFormAutoMain& owner, const TNavigateHistory&) {
        return new TFormAddrBook(owner.database());
    });
}

} // namespace mobrivex
