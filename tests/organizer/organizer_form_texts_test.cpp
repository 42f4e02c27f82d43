/*
 * Checks that each organizer form, built over the test database, shows exactly the expected texts.
 * The texts helper collects a form's caption, its non-empty label and button texts, its group
 * titles, its menu bar titles and its non-separator menu entries, then sorts them. The test sorts
 * each expected list the same way before comparing. Widget order therefore never matters, but
 * every duplicate must be present as often as it appears on the form. Google Test builds a new
 * fixture for each test, so every test gets its own OrganizerData and MessageRecorder.
 */
#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "organizer/ui/todo_dialog.h"
#include "organizer/ui/todo_list_window.h"
#include "organizer_fixture.h"
#include "platform/ui/message_dialogs.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Every text a form shows: its caption, labels, buttons, group titles and
// menus, sorted.
QStringList texts(QWidget& form) {
    QStringList found;
    if (!form.windowTitle().isEmpty()) // the to-do dialog names itself on showing
        found << form.windowTitle();
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            found << label->text();
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            found << button->text();
    // Group titles are taken even when empty, unlike labels and buttons, so an untitled group box
    // adds an empty string that an expected list would have to hold.
    for (const QGroupBox* group : form.findChildren<QGroupBox*>())
        found << group->title();
    // A menu bar's own actions are its menu titles, such as "&File" and "&Edit". The entries under
    // them come from the QMenu loop below.
    for (const QMenuBar* bar : form.findChildren<QMenuBar*>())
        for (const QAction* menu : bar->actions())
            found << menu->text();
    for (const QMenu* menu : form.findChildren<QMenu*>())
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                found << action->text();
    // Sorting makes the comparison independent of child order. Repeats such as "&Close" from both
    // a button and a menu entry are kept, so the expected lists repeat them too.
    found.sort();
    return found;
}

class OrganizerFormTexts : public ::testing::Test {
protected:
    OrganizerData data;
    MessageRecorder messages;
};

TEST_F(OrganizerFormTexts, EveryFormShowsItsTextsAsWritten) {
    // Both style settings are reset to default-constructed values, so the style dialogs open over
    // the same settings whatever an earlier test stored.
    ReportStyleSettings() = AddressPrintSettings();
    CardStyleSettings() = AddressPrintSettings();
    TTodoListForm todoList(data.db(), -1);
    TDlgATodoForm todo(data.db(), 0);
    TDlgBizAddrBook book(data.db());
    TDlgBizAddrSearch search(data.db());
    TDlgSelectFields fields(data.db());
    // Opened with no product mode, the style dialogs keep their design headings.
    const TAddrStyleDlg::Opening noMode{AddressPrintType::Business, -1};
    TAddrRptStyleDlg report(data.db(), noMode);
    TAddrCardStyleDlg cards(data.db(), noMode);
    // Shared by the report and card style dialogs. Because the comparison keeps repeats, "Font
    // ..." must appear twice and "inch" four times, once per margin box.
    const QStringList rangeTexts{"Print Range", "Current Name", "All Names", "Select Category"};
    const QStringList fontAndMarginTexts{
        "Fonts", "Heading:", "Body:",  "Font ...", "Font ...",  "Margins",
        "&Top:", "&Right:",  "&Left:", "&Bottom:", "inch",      "inch",
        "inch",  "inch",     "OK",     "Pre&view", "Setup ...", "Cancel"};
    struct Case {
        QWidget* form;
        QStringList texts;
    } cases[] = {
        {&todoList,
         {"To-do's List", "To-Do List", "D&ue date :", "Ca&tegory :", "&Add...", "Ed&it...",
          "&Delete", "&Close", "&File", "&Print", "&Close", "&Edit", "&Add...", "Ed&it...",
          "De&lete"}},
        {&todo, {"&Category:", "Task &description:", "D&ue date:", "...", "OK", "Cancel"}},
        {&book,
         {"Address Book",  "Address Book", " Filter ", "Ca&tegory :", "&Name     From :",
          "T&o :",         "&By field :",  "Va&lue:",  "Reset",       "&Add...",
          "Ed&it...",      "&Delete",      "&Close",   "&File",       "&Print",
          "&Report Style", "&Card Style",  "&Close",   "&Edit",       "&Add...",
          "E&dit...",      "D&elete",      "&View",    "&Search",     "Select Fields to D&isplay"}},
        {&search,
         {"Search", "&Search for field", "C&ontaining ", "&Item(s) found:", "Find Now",
          "New Search", "Close"}},
        {&fields,
         {"Select Fields to Display", "&Unselected fields:", "Display fields in this &order:", ">>",
          "<<", "Move Up", "Move Down", "OK", "Cancel"}},
        {&report, QStringList{"Print Address - Report Style", "Sanovex", "Address Book printing",
                              "From", "To", "Print Fields", "&Address book fields",
                              "&Select Fields to print", ">>", "<<", "All -->", "<-- All", "Up",
                              "Down", "Use \"Up\" and \"Down\" to adjust field sequence"} +
                      rangeTexts + fontAndMarginTexts},
        {&cards, QStringList{"Print Address - Card Style", "Sanovex Address Book Printing", "From:",
                             "To:", "Printout", "Printout si&ze:", "Each entry:", "Continuous",
                             "Start on a new page"} +
                     rangeTexts + fontAndMarginTexts},
    };
    // Taken by non-const reference so each expected list can be sorted in place to match the
    // sorted output of texts(). The form's objectName is streamed into any failure to show which
    // form differed.
    for (Case& c : cases) {
        c.texts.sort();
        EXPECT_EQ(texts(*c.form), c.texts) << c.form->objectName().toStdString();
    }
}

} // namespace
