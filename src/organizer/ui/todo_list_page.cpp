/*
 * Builds the main window's to-do information page. pageContent supplies the page's names, title,
 * artwork and help paragraphs, and the constructor passes them to TInformationPage together with a
 * callback that opens the list window.
 */
#include "organizer/ui/todo_list_page.h"

#include "organizer/ui/todo_list_window.h"

namespace mobrivex {

namespace {

// The fields are brace-initialized by position, so they must stay in the order
// TInformationPage::Content declares them. The two dash lines continue the sentence just before
// them.
TInformationPage::Content pageContent() {
    return {QStringLiteral("FormToDoList"),
            QStringLiteral("To-Do List"),
            Artwork::ToDoList,
            QStringLiteral("ImageToDoList"),
            QStringLiteral("LabelToDoList"),
            {QStringLiteral("Use the To-do List to track all your household to-do tasks.  Many "
                            "tasks are added automatically based on what you entered elsewhere "
                            "in Mobrivex."),
             QStringLiteral("You can add as many additional items to it as you would like."),
             QStringLiteral("By default, you are viewing all tasks due in the next 30 days.  This "
                            "gives you enough advanced notice, should you only check this list "
                            "weekly."),
             QStringLiteral("You can add or edit an item by either:"),
             QStringLiteral("- clicking on a line and then using the buttons, or"),
             QStringLiteral("- double clicking on a line"),
             QStringLiteral("You can also email your to-do list by selecting EMail To-Do List "
                            "from the File menu.")}};
}

} // namespace

// The lambda captures db by reference, so the Database must outlive the page. The page itself
// becomes the parent of the list window it opens.
TFormToDoList::TFormToDoList(Database& db, QWidget* parent)
    : TInformationPage(
          pageContent(), [this, &db] { ShowTodoList(db, this); }, parent) {}

} // namespace mobrivex
