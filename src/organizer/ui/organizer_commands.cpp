#include "organizer/ui/organizer_commands.h"

#include "organizer/ui/address_book_page.h"
#include "organizer/ui/todo_list_page.h"
#include "shell/data/navigation_history.h"
#include "shell/ui/main_window.h"

namespace mobrivex {

void InstallOrganizerCommands(std::function<Database&()> database) {
    RegisterPage(PageId::ToDoList, [database](TFormAutoMain&, const TNavigateHistory&) {
        return new TFormToDoList(database());
    });
    RegisterPage(PageId::AddressBook, [database](TFormAutoMain&, const TNavigateHistory&) {
        return new TFormAddrBook(database());
    });
}

} // namespace mobrivex
