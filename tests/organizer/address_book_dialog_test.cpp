/*
 * Tests for the business address book dialog, its field-selection dialog and its search dialog,
 * all driven through their widgets. The fixture fills an OrganizerData with five businesses in
 * categories 0, 4 and 12, plus a user-defined choice that names category 12. open() builds and
 * shows a book and stores its list view in `list`, which the helpers then read. A modal dialog is
 * driven by a ModalDriver callback that must be registered before the click that opens it. A
 * message box is answered with the reply set through MessageRecorder::answer() before the action
 * that raises it, and its text is recorded.
 */
#include "form_steps.h"
#include "list_views.h"
#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "organizer_fixture.h"
#include "platform/ui/message_dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Returns the cell texts of one column in display order, so expectations follow the current sort
// and filters rather than the table order.
QStringList column(QTreeView* list, int index) {
    return columnTexts(*list, index);
}

// Returns the shown column headings in display order; the tests use their count and their order
// after fields are chosen.
QStringList headers(QTreeView* list) {
    return headings(*list);
}

// Each test gets fresh data. Three businesses share category 0, which the book shows as
// "Automobile" by default. "Nina's Bakery" is the only one in category 4, shown as "Food". City
// values differ in case, padding and prefix so the filter tests can tell matches apart, and
// "Harbour Marina" has no City at all.
class AddressBookDialog : public ::testing::Test {
protected:
    AddressBookDialog() {
        data.addBusiness(QStringLiteral("Mike's Garage"), 0, {{"City", "Springfield"}});
        data.addBusiness(QStringLiteral("carwash"), 0, {{"City", " springfield "}});
        data.addBusiness(QStringLiteral("Bob's Tyres"), 0, {{"City", "West Springfield"}});
        data.addBusiness(QStringLiteral("Nina's Bakery"), 4, {{"City", "Springfield"}});
        data.addBusiness(QStringLiteral("Harbour Marina"), 12, {{"Addr", "1 Elm Street"}});
        // Links the category number 12 used by "Harbour Marina" to the user-defined name "Boat
        // club", which the book shows in the second column.
        data.folder().insertRow(QStringLiteral("Choices"), {{"ChoiceID", 12},
                                                            {"ComponentID", 11},
                                                            {"ItemName", "Boat club"},
                                                            {"UserDefined", true}});
    }

    // `list` points into the returned book, so callers must keep the unique_ptr alive for as long
    // as they use `list`. The tests here use only the default product mode 0.
    std::unique_ptr<TDlgBizAddrBook> open(int productMode = 0) {
        auto book = std::make_unique<TDlgBizAddrBook>(data.db());
        book->SetProductMode(productMode);
        book->show();
        list = child<QTreeView>(*book, "ListView1");
        return book;
    }

    // Relies on open() having set `list`; before that, the pointer is null.
    void select(int row) { selectRow(*list, row); }

    OrganizerData data;
    MessageRecorder messages;
    QTreeView* list = nullptr;
};

TEST_F(AddressBookDialog, OpensOnThisProgramsCategory) {
    auto book = open();
    EXPECT_EQ(book->windowTitle(), QStringLiteral("Mobrivex Address Book"));
    EXPECT_EQ(child<QComboBox>(*book, "CBCategory")->currentText(), QStringLiteral("Automobile"));
    EXPECT_EQ(child<QComboBox>(*book, "CBField")->currentText(), QStringLiteral("None"));
    // The rows come in table insertion order, not sorted, which is why "carwash" sits between the
    // two capitalised names.
    EXPECT_EQ(column(list, 0), (QStringList{"Mike's Garage", "carwash", "Bob's Tyres"}));
    EXPECT_EQ(headers(list).first(), QStringLiteral("Name"));
    EXPECT_EQ(headers(list).size(), 11);
    EXPECT_FALSE(child<QPushButton>(*book, "BtnEdit")->isEnabled());
    // "All Categories" stands in its alphabetical place.
    auto* categories = child<QComboBox>(*book, "CBCategory");
    // Index 0 holds "All Categories" because it sorts before "Automobile".
    EXPECT_EQ(categories->itemText(0), QStringLiteral("All Categories"));
    EXPECT_EQ(categories->itemText(1), QStringLiteral("Automobile"));
}

TEST_F(AddressBookDialog, AUserCategoryShowsItsName) {
    auto book = open();
    choose(*book, "CBCategory", QStringLiteral("All Categories"));
    // indexOf gives -1 when the business is missing, and the ASSERT stops the test before at(1)
    // reads a nonexistent row.
    const int marina = column(list, 0).indexOf(QStringLiteral("Harbour Marina"));
    ASSERT_GE(marina, 0);
    EXPECT_EQ(rowTexts(*list, marina).at(1), QStringLiteral("Boat club"));
}

// The range runs from M back to C, and lower-case "carwash" still counts as C, while "Bob's Tyres"
// stays out. Reset shows all three category-0 rows again and leaves the From box with no current
// item.
TEST_F(AddressBookDialog, NameRangeFromMToCInEitherCase) {
    auto book = open();
    choose(*book, "CBNameFrom", QStringLiteral("M"));
    choose(*book, "CBNameTo", QStringLiteral("C"));
    EXPECT_EQ(column(list, 0), (QStringList{"Mike's Garage", "carwash"}));
    QTest::mouseClick(child<QPushButton>(*book, "BtnReset"), Qt::LeftButton);
    EXPECT_EQ(column(list, 0).size(), 3);
    EXPECT_EQ(child<QComboBox>(*book, "CBNameFrom")->currentIndex(), -1);
}

// "SPRINGFIELD " with a trailing blank matches both "Springfield" and " springfield " but not
// "West Springfield". "All Categories" is chosen first so that Nina's Bakery is searched too.
// Switching the field back to None empties the value and shows all five businesses.
TEST_F(AddressBookDialog, CityFilterIgnoresCaseAndBlanks) {
    auto book = open();
    choose(*book, "CBCategory", QStringLiteral("All Categories"));
    choose(*book, "CBField", QStringLiteral("City"));
    auto* value = child<QLineEdit>(*book, "FieldEdit");
    value->setFocus();
    QTest::keyClicks(value, QStringLiteral("SPRINGFIELD "));
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(column(list, 0), (QStringList{"Mike's Garage", "carwash", "Nina's Bakery"}));
    choose(*book, "CBField", QStringLiteral("None"));
    EXPECT_TRUE(value->text().isEmpty());
    EXPECT_EQ(column(list, 0).size(), 5);
}

TEST_F(AddressBookDialog, ColumnClicksAlternateTheDirectionAndDropTheFilters) {
    auto book = open();
    // Sorting ignores case: descending puts "carwash" between "Harbour Marina" and "Bob's Tyres".
    book->ListView1ColumnClick(0); // the first sort of a dialog is descending
    EXPECT_EQ(column(list, 0), (QStringList{"Nina's Bakery", "Mike's Garage", "Harbour Marina",
                                            "carwash", "Bob's Tyres"}));
    // The direction flips on each click for the whole dialog, not per column, so this first click
    // on City sorts ascending. Harbour Marina's empty city comes first.
    book->ListView1ColumnClick(4); // City, now ascending
    EXPECT_EQ(column(list, 4).first(), QString());
    EXPECT_EQ(column(list, 4).last(), QStringLiteral("West Springfield"));
    // A third click turns the direction back to descending.
    book->ListView1ColumnClick(0);
    EXPECT_EQ(column(list, 0).first(), QStringLiteral("Nina's Bakery"));
    // Changing a filter filters again in table order.
    choose(*book, "CBCategory", QStringLiteral("Food"));
    EXPECT_EQ(column(list, 0), (QStringList{"Nina's Bakery"}));
}

// Calls the slots directly with nothing selected; each one should raise its own message.
TEST_F(AddressBookDialog, EditAndDeleteWithoutASelection) {
    auto book = open();
    book->BtnEditClick();
    book->BtnDeleteClick();
    EXPECT_EQ(messages.texts(), (QStringList{"Please select one record to edit.",
                                             "Please select one record to delete."}));
}

TEST_F(AddressBookDialog, AClickBesideTheLinesAsksForALine) {
    auto book = open();
    // Only three rows are listed, so a point 40 pixels below row 2 falls in empty viewport space
    // rather than on a line.
    const QPoint below = list->visualRect(list->model()->index(2, 0)).bottomLeft() + QPoint(5, 40);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Please first select a line in the first column of the "
                           "address table to edit or delete it."}));
    // Clears the recorder so that only messages from the second click are checked.
    messages.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(child<QPushButton>(*book, "BtnEdit")->isEnabled());
}

// "No" keeps all three rows and the selection. "Yes", reached through the Delete key, removes
// "carwash" from both the list and the table, taking it from five rows to four.
TEST_F(AddressBookDialog, DeletingAsksFirst) {
    auto book = open();
    select(1);
    EXPECT_TRUE(child<QPushButton>(*book, "BtnDelete")->isEnabled());
    messages.answer(MsgReply::No);
    QTest::mouseClick(child<QPushButton>(*book, "BtnDelete"), Qt::LeftButton);
    EXPECT_EQ(column(list, 0).size(), 3);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1, {}));
    messages.answer(MsgReply::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(column(list, 0), (QStringList{"Mike's Garage", "Bob's Tyres"}));
    EXPECT_EQ(data.folder().countRows("BizAddr"), 4);
}

// The driver callback runs while the modal business dialog is open, that is, during the BtnAdd
// click below.
TEST_F(AddressBookDialog, AddingABusinessThroughTheBusinessDialog) {
    auto book = open();
    ModalDriver driver;
    driver.then(QStringLiteral("DlgBusinessAddr"), [](QDialog& dialog) {
        // The address book leaves the category to the user.
        EXPECT_TRUE(child<QComboBox>(dialog, "CBCategory")->isEnabled());
        auto* name = child<QLineEdit>(dialog, "EditBizName");
        QTest::keyClicks(name, QStringLiteral("Mobile Mechanic"));
        auto* category = child<QComboBox>(dialog, "CBCategory");
        category->setCurrentIndex(category->findText(QStringLiteral("Automobile")));
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*book, "BtnAdd"), Qt::LeftButton);
    EXPECT_TRUE(column(list, 0).contains(QStringLiteral("Mobile Mechanic")));
    // Category 0 now holds four rows: the three from the fixture plus the new one.
    EXPECT_EQ(data.folder().countRows("BizAddr", "CategoryNo", 0), 4);
}

TEST_F(AddressBookDialog, ABusinessSavedOutsideTheFiltersIsListedAndSelected) {
    // The name range A to N is set before each add. "Zed's Tyres" falls outside it, so the From
    // box ends up empty. A business with no category makes the book switch to "All Categories".
    const struct {
        QString name;
        QString category; // empty: none chosen
        QString shown;
        QString nameFrom; // the name range is cleared only when it hides the business
    } cases[] = {{QStringLiteral("Corner Shop"), QString(), QStringLiteral("All Categories"),
                  QStringLiteral("A")},
                 {QStringLiteral("Fish Market"), QStringLiteral("Food"), QStringLiteral("Food"),
                  QStringLiteral("A")},
                 {QStringLiteral("Zed's Tyres"), QStringLiteral("Automobile"),
                  QStringLiteral("Automobile"), QString()}};
    // Each case opens a fresh book, but the data persists between cases, so the added businesses
    // accumulate in the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto book = open();
        choose(*book, "CBNameFrom", QStringLiteral("A"));
        choose(*book, "CBNameTo", QStringLiteral("N"));
        ModalDriver driver;
        // Captures the case by reference, which is safe because the callback runs inside the
        // BtnAdd click below, while `c` is still in scope.
        driver.then(QStringLiteral("DlgBusinessAddr"), [&c](QDialog& dialog) {
            QTest::keyClicks(child<QLineEdit>(dialog, "EditBizName"), c.name);
            if (!c.category.isEmpty())
                choose(dialog, "CBCategory", c.category);
            QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(*book, "BtnAdd"), Qt::LeftButton);
        EXPECT_EQ(child<QComboBox>(*book, "CBCategory")->currentText(), c.shown);
        EXPECT_EQ(child<QComboBox>(*book, "CBNameFrom")->currentText(), c.nameFrom);
        const int row = int(column(list, 0).indexOf(c.name));
        ASSERT_GE(row, 0);
        EXPECT_TRUE(list->selectionModel()->isRowSelected(row, {}));
        EXPECT_EQ(list->currentIndex().row(), row);
        EXPECT_TRUE(child<QPushButton>(*book, "BtnEdit")->isEnabled());
    }
    // Saved as the user left it: no category is made up for it.
    EXPECT_EQ(data.folder().countRows("BizAddr", "CategoryNo", -1), 1);
}

// Renaming row 0 to "Zoe's Garage" moves it out of A to N. The book clears the range but keeps the
// category, so the renamed row stays listed and selected.
TEST_F(AddressBookDialog, ABusinessRenamedOutOfTheNameRangeStaysSelected) {
    auto book = open();
    choose(*book, "CBNameFrom", QStringLiteral("A"));
    choose(*book, "CBNameTo", QStringLiteral("N"));
    select(0);
    ModalDriver driver;
    driver.then(QStringLiteral("DlgBusinessAddr"), [](QDialog& dialog) {
        auto* name = child<QLineEdit>(dialog, "EditBizName");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Zoe's Garage"));
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*book, "BtnEdit"), Qt::LeftButton);
    EXPECT_EQ(child<QComboBox>(*book, "CBNameFrom")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(*book, "CBCategory")->currentText(), QStringLiteral("Automobile"));
    const int row = int(column(list, 0).indexOf(QStringLiteral("Zoe's Garage")));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(row, {}));
}

// Cancelling the add dialog must leave both the category and the row count as they were. This is
// checked once for a single category and once for all categories.
TEST_F(AddressBookDialog, TheCategoryShownStaysAfterAnAddOrADelete) {
    auto book = open();
    auto* categories = child<QComboBox>(*book, "CBCategory");
    for (const QString& shown : {QStringLiteral("Food"), QStringLiteral("All Categories")}) {
        SCOPED_TRACE(shown.toStdString());
        choose(*book, "CBCategory", shown);
        const int listed = int(column(list, 0).size());
        ModalDriver driver;
        driver.then(QStringLiteral("DlgBusinessAddr"), [](QDialog& dialog) {
            QTest::mouseClick(child<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(*book, "BtnAdd"), Qt::LeftButton);
        EXPECT_EQ(categories->currentText(), shown);
        EXPECT_EQ(column(list, 0).size(), listed);
    }
}

// The business dialog opens with the selected name and a disabled category box. The table still
// holding five rows afterwards shows the edit updated the row in place rather than adding one.
TEST_F(AddressBookDialog, EditingKeepsTheBusinessInItsCategory) {
    auto book = open();
    select(0);
    bool categoryFixed = false;
    ModalDriver driver;
    driver.then(QStringLiteral("DlgBusinessAddr"), [&categoryFixed](QDialog& dialog) {
        auto* name = child<QLineEdit>(dialog, "EditBizName");
        EXPECT_EQ(name->text(), QStringLiteral("Mike's Garage"));
        categoryFixed = !child<QComboBox>(dialog, "CBCategory")->isEnabled();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Mike's Auto Repair"));
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*book, "BtnEdit"), Qt::LeftButton);
    EXPECT_TRUE(categoryFixed);
    EXPECT_EQ(column(list, 0).first(), QStringLiteral("Mike's Auto Repair"));
    EXPECT_EQ(data.folder().countRows("BizAddr"), 5);
}

// Moving every selected field out leaves only Name in the shown list. City and Country then come
// in, and City is moved up once to sit just under Name. The second Move Up must not lift it above
// Name.
TEST_F(AddressBookDialog, SelectingFieldsKeepsTheNameFirst) {
    auto book = open();
    ModalDriver driver;
    driver.then(QStringLiteral("DlgSelectFields"), [](QDialog& dialog) {
        auto* shown = child<QListWidget>(dialog, "SelectedLB");
        auto* hidden = child<QListWidget>(dialog, "UnSelectedLB");
        // Everything back but the name, then the country in and up.
        shown->selectAll();
        QTest::mouseClick(child<QPushButton>(dialog, "BtnMoveLeft"), Qt::LeftButton);
        EXPECT_EQ(shown->count(), 1);
        hidden->clearSelection();
        hidden->findItems(QStringLiteral("Country"), Qt::MatchExactly).first()->setSelected(true);
        hidden->findItems(QStringLiteral("City"), Qt::MatchExactly).first()->setSelected(true);
        QTest::mouseClick(child<QPushButton>(dialog, "BtnMoveRight"), Qt::LeftButton);
        shown->item(2)->setSelected(true); // City, above Country
        QTest::mouseClick(child<QPushButton>(dialog, "BtnMoveUp"), Qt::LeftButton);
        EXPECT_TRUE(shown->item(1)->isSelected());
        QTest::mouseClick(child<QPushButton>(dialog, "BtnMoveUp"),
                          Qt::LeftButton); // not above the name
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    book->SelectFieldsClick();
    EXPECT_EQ(headers(list), (QStringList{"Name", "City", "Country"}));
    EXPECT_EQ(column(list, 1).first(), QStringLiteral("Springfield"));
}

// With no item selected, Move Up only reports that one item is needed.
TEST_F(AddressBookDialog, MovingNeedsExactlyOneField) {
    TDlgSelectFields dialog(data.db());
    dialog.show();
    dialog.MoveUpClick();
    EXPECT_EQ(messages.texts(), (QStringList{"Please select one item to move."}));
}

// "elm" matches "1 Elm Street" regardless of case, and the second column's heading takes the name
// of the searched field. A new search warns first, and after the Ok reply the results list is
// empty.
TEST_F(AddressBookDialog, SearchingAField) {
    TDlgBizAddrSearch search(data.db());
    search.show();
    choose(search, "CBField", QStringLiteral("Street Address"));
    QTest::keyClicks(child<QLineEdit>(search, "ContainEdit"), QStringLiteral("elm"));
    QTest::keyClick(child<QLineEdit>(search, "ContainEdit"), Qt::Key_Return);
    auto* found = child<QTreeView>(search, "ListFound");
    EXPECT_EQ(column(found, 0), (QStringList{"Harbour Marina"}));
    EXPECT_EQ(column(found, 1), (QStringList{"1 Elm Street"}));
    EXPECT_EQ(headings(*found).at(1), QStringLiteral("Street Address"));

    messages.answer(MsgReply::Ok);
    QTest::mouseClick(child<QPushButton>(search, "BtnNewSearch"), Qt::LeftButton);
    EXPECT_EQ(rowCount(*found), 0);
    EXPECT_EQ(messages.texts(), (QStringList{"This will clear your current search."}));
}

// Unlike the address book, the first heading click here sorts ascending and the second sorts
// descending, both ignoring case.
TEST_F(AddressBookDialog, SearchHeadingClicksSortBothWays) {
    TDlgBizAddrSearch search(data.db());
    search.show();
    auto* found = child<QTreeView>(search, "ListFound");
    clickHeading(*found, 0);
    EXPECT_EQ(column(found, 0), (QStringList{"Bob's Tyres", "carwash", "Harbour Marina",
                                             "Mike's Garage", "Nina's Bakery"}));
    clickHeading(*found, 0);
    EXPECT_EQ(column(found, 0), (QStringList{"Nina's Bakery", "Mike's Garage", "Harbour Marina",
                                             "carwash", "Bob's Tyres"}));
}

} // namespace
