#include "organizer/ui/organizer_commands.h"

#include "organizer/ui/address_book_page.h"
#include "organizer/ui/todo_list_page.h"
#include "shell/data/navigation_history.h"
#include "shell/ui/main_window.h"

namespace mobrivex {

void InstallOrganizerCommands() {
    RegisterPage(PageId::ToDoList, [](TFormAutoMain& owner, const TNavigateHistory&) {
        return new TFormToDoList(owner.database());
    });
    RegisterPage(PageId::AddressBook, [](TFormAutoMain& owner, const TNavigateHistory&) {
        return new TFormAddrBook(owner.database());
    });
}

} // namespace mobrivex
