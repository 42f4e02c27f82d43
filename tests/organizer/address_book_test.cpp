/*
 * Tests the address-book data layer against a fixture database: loading the shown columns from
 * BZSFIELD, reading rows with name-range, category and field filters, sorting by a column,
 * deleting, the field-selection model with its save and load, and the field search. Each fixture
 * test gets its own OrganizerData and its own copy of the shipped category names, so edits to
 * either stay within that test. The helpers reload the columns from the database on every call, so
 * a change made by a script or by SaveFieldSelection shows up at the next read. Cells follow the
 * column order, which puts the business name in the first cell.
 */
#include "organizer/data/address_book.h"
#include "organizer_fixture.h"
#include "platform/core/database.h"
#include "platform/core/query.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class AddressBookData : public ::testing::Test {
protected:
    OrganizerData data;
    CategoryNames names = shippedCategoryNames();

    // Reads BZSFIELD on every call rather than caching, so tests that reorder or save fields see
    // the new columns.
    QList<AddressColumn> columns() {
        const auto loaded = LoadColumns(data.db());
        EXPECT_TRUE(loaded.ok());
        return loaded.value();
    }

    // Reduces each row to its first cell, the Name column, so a whole filtered result compares as
    // one list of business names.
    QStringList namesListed(const AddressFilter& filter) {
        const auto rows = ReadAddressRows(data.db(), columns(), filter, names);
        EXPECT_TRUE(rows.ok());
        QStringList listed;
        for (const AddressRow& row : rows.value())
            listed << row.cells.first();
        return listed;
    }

    // The column argument is a position in columns(), not a SelectID.
    QStringList sorted(int column, bool descending) {
        const auto rows = ReadSortedAddressRows(data.db(), columns(), column, descending, names);
        EXPECT_TRUE(rows.ok());
        QStringList listed;
        for (const AddressRow& row : rows.value())
            listed << row.cells.first();
        return listed;
    }
};

TEST_F(AddressBookData, ShippedColumnsNameFirst) {
    const QList<AddressColumn> shown = columns();
    // Eleven columns are shown by default, with the name first, the category second and the web
    // page last.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown.first(), (AddressColumn{"Name", "BusinessName"}));
    EXPECT_EQ(shown.at(1), (AddressColumn{"Category", "CategoryNo"}));
    EXPECT_EQ(shown.last(), (AddressColumn{"Web page", "WebURL"}));
}

TEST_F(AddressBookData, NameRangeInEitherOrderAndEitherCase) {
    for (const char* name : {"apple farm", "Bob's Tyres", "Carl's Garage", "cobbler", "Mike's",
                             "mango Market", "Mzzzzzzzzz", "Nina Cafe", "nuts"})
        data.addBusiness(QString::fromLatin1(name));
    // The expected order is the order the names were added, and "cobbler" shows that the lower
    // bound matches a lowercase first letter.
    const QStringList cToM{"Carl's Garage", "cobbler", "Mike's", "mango Market"};
    // The bounds are tried reversed and in order, and both must give the same four names.
    for (const auto& [from, to] : {std::pair{"M", "C"}, std::pair{"C", "M"}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        AddressFilter filter;
        filter.nameFrom = QString::fromLatin1(from);
        filter.nameTo = QString::fromLatin1(to);
        EXPECT_EQ(namesListed(filter), cToM);
    }
    // NameRangeOf swaps reversed bounds and pads the upper letter with z's, so "M" to "C" becomes
    // "C" to "Mzzzzzzzz" and any name starting with M up to that length falls inside.
    EXPECT_EQ(NameRangeOf(QStringLiteral("M"), QStringLiteral("C")), (NameRange{"C", "Mzzzzzzzz"}));
    // With an empty upper bound there is no range at all.
    EXPECT_FALSE(NameRangeOf(QStringLiteral("M"), QString()).has_value());
    AddressFilter oneLetter;
    oneLetter.nameFrom = QStringLiteral("M");
    EXPECT_EQ(namesListed(oneLetter).size(), 9); // one letter alone filters nothing
}

TEST_F(AddressBookData, CategoryAndFieldFilters) {
    // The City values differ by surrounding blanks, by case and by a longer value that contains
    // the searched word.
    data.addBusiness(QStringLiteral("Garage"), 0, {{"City", " Springfield "}});
    data.addBusiness(QStringLiteral("Bakery"), 4, {{"City", "SPRINGFIELD"}});
    data.addBusiness(QStringLiteral("Diner"), 4, {{"City", "West Springfield"}});
    data.addBusiness(QStringLiteral("Vet"), 9, {{"City", "Shelbyville"}, {"State", "OR"}});

    AddressFilter filter;
    filter.field = QStringLiteral("City");
    // The searched value has a trailing blank and is lowercase, yet it matches " Springfield " and
    // "SPRINGFIELD" and not "West Springfield": both sides are trimmed and compared ignoring case,
    // as whole values rather than substrings.
    filter.value = QStringLiteral("springfield ");
    EXPECT_EQ(namesListed(filter), (QStringList{"Garage", "Bakery"}));
    // The category filter is combined with the field filter, so only the Bakery in category 4 is
    // left.
    filter.categoryId = 4;
    EXPECT_EQ(namesListed(filter), (QStringList{"Bakery"}));
    // A field of "None" turns off the field filter while keeping the category, so both category 4
    // businesses return.
    filter.field = QStringLiteral("None");
    EXPECT_EQ(namesListed(filter), (QStringList{"Bakery", "Diner"}));
    filter = {};
    filter.field = QStringLiteral("State");
    filter.value = QStringLiteral("or");
    // The case-insensitive match also applies to a short code such as the state.
    EXPECT_EQ(namesListed(filter), (QStringList{"Vet"}));
    filter.value.clear(); // a field without a value filters nothing
    EXPECT_EQ(namesListed(filter).size(), 4);
}

TEST_F(AddressBookData, CellsFollowTheColumns) {
    // The fixture's copy of the category names is extended here only, so category 12 gets a
    // caption for this test.
    names.insert(12, QStringLiteral("Boat club"));
    data.addBusiness(QStringLiteral("Marina"), 12,
                     {{"Contacts", "Ann"}, {"Phone1", "555-0100"}, {"Note", "one\ntwo"}});
    // Category 42 is absent from the name list and exercises the empty-cell case checked below.
    data.addBusiness(QStringLiteral("Nobody"), 42, {{"Contacts", "Bea"}});
    // Show the notes as the third column.
    data.db().executeScript(QStringLiteral("UPDATE BZSFIELD SET OrderNo = 3 WHERE SelectID = 18; "
                                           "UPDATE BZSFIELD SET OrderNo = 0 WHERE SelectID = 3"));
    // The columns are reloaded after the script so that the notes column is at position 2.
    const QList<AddressColumn> shown = columns();
    ASSERT_EQ(shown.at(2).caption, QStringLiteral("Notes"));
    const auto rows = ReadAddressRows(data.db(), shown, {}, names).value();
    ASSERT_EQ(rows.size(), 2);
    // The stored note "one\ntwo" is shown as "one two": line breaks become blanks in a cell.
    EXPECT_EQ(rows.at(0).cells.mid(0, 3), (QStringList{"Marina", "Boat club", "one two"}));
    EXPECT_EQ(rows.at(0).cells.size(), shown.size());
    // A category the list does not hold leaves its cell empty; the cells
    // after it stay under their own columns.
    EXPECT_EQ(rows.at(1).cells.at(1), QString());
    EXPECT_EQ(rows.at(1).cells.size(), shown.size());
}

TEST_F(AddressBookData, SortingByAColumnDropsTheFilters) {
    data.addBusiness(QStringLiteral("beta"), 0, {{"City", "Akron"}});
    data.addBusiness(QStringLiteral("Alpha"), 4, {{"City", "Zion"}});
    data.addBusiness(QStringLiteral("Gamma"), 9, {{"City", "Memphis"}});
    // The lowercase "beta" sits between "Gamma" and "Alpha", so the sort ignores case.
    EXPECT_EQ(sorted(0, true), (QStringList{"Gamma", "beta", "Alpha"}));
    EXPECT_EQ(sorted(0, false), (QStringList{"Alpha", "beta", "Gamma"}));
    // Column 4 is City; Akron, Memphis and Zion give beta, Gamma and Alpha.
    EXPECT_EQ(sorted(4, false), (QStringList{"beta", "Gamma", "Alpha"})); // City
}

TEST(AddressBookSort, ClicksAlternateTheDirectionWhateverTheColumn) {
    // The first click of a dialog sorts descending, the next ascending ...
    const bool expected[] = {true, false, true, false};
    // Only the click count decides the direction: odd clicks sort descending and even clicks
    // ascending.
    for (int click = 1; click <= 4; ++click)
        EXPECT_EQ(SortsDescending(click), expected[click - 1]) << click;
    // Columns with multi-line or free text, such as hours, map directions and notes, cannot be
    // sorted by.
    EXPECT_FALSE(IsSortableColumn(QStringLiteral("Operation Hours")));
    EXPECT_FALSE(IsSortableColumn(QStringLiteral("Map Direction")));
    EXPECT_FALSE(IsSortableColumn(QStringLiteral("Notes")));
    EXPECT_TRUE(IsSortableColumn(QStringLiteral("City")));
}

TEST_F(AddressBookData, AColumnOfAnUnknownFieldIsNeitherReadNorSortedBy) {
    data.addBusiness(QStringLiteral("B"));
    data.addBusiness(QStringLiteral("A"));
    data.db().executeScript(QStringLiteral(
        "UPDATE BZSFIELD SET DBField = 'Zip); DROP TABLE BizAddr; --' WHERE SelectID = 7"));
    // The script changed the column's field text to one that names no BizAddr column; the columns
    // still load.
    const QList<AddressColumn> shown = columns();
    // Position 6 among the shown columns holds the Zip column whose BZSFIELD row was edited, as
    // the ASSERT below confirms.
    const int zip = 6;
    ASSERT_EQ(shown.at(zip).caption, QStringLiteral("Zip"));
    const auto rows = ReadSortedAddressRows(data.db(), shown, zip, false, names);
    ASSERT_TRUE(rows.ok());
    // Both rows are still read and sorted; the altered column only yields an empty cell, and the
    // table is still there afterwards.
    EXPECT_EQ(rows.value().size(), 2);
    EXPECT_EQ(rows.value().at(0).cells.at(zip), QString());
    EXPECT_TRUE(data.db().tableExists(QStringLiteral("BizAddr")));
}

TEST_F(AddressBookData, DeletingABusiness) {
    const int keep = data.addBusiness(QStringLiteral("Keep"));
    const int gone = data.addBusiness(QStringLiteral("Gone"));
    // The id returned by addBusiness is the key passed to DeleteBusiness; the other business must
    // remain.
    ASSERT_TRUE(DeleteBusiness(data.db(), gone).ok());
    const auto rows = ReadAddressRows(data.db(), columns(), {}, names).value();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).bizId, keep);
}

// ---- Field selection --------------------------------------------------------

QStringList fieldsOf(const QList<FieldChoice>& choices) {
    // Collects only the captions so a whole selection compares as one string list.
    QStringList fields;
    for (const FieldChoice& choice : choices)
        fields << choice.field;
    return fields;
}

TEST(FieldSelection, KeepsTheNameFirstWhateverIsMoved) {
    // The first list is the unselected fields and the second is the selected ones; each choice
    // pairs a field id with its caption.
    FieldSelection selection({{8, "Country"}, {10, "Phone 2"}},
                             {{1, "Name"}, {2, "Category"}, {3, "Contact Person"}});
    // Row indexes refer to the selected list; row 0 is the name and stays put, while Contact
    // Person moves to the end of the unselected list.
    selection.unselect({0, 2}); // the name is only deselected
    EXPECT_EQ(fieldsOf(selection.selected()), (QStringList{"Name", "Category"}));
    EXPECT_EQ(fieldsOf(selection.unselected()),
              (QStringList{"Country", "Phone 2", "Contact Person"}));
    // Unselected rows 2 and 0 are appended in row order, not in the order given, so Country comes
    // before Contact Person.
    selection.select({2, 0});
    EXPECT_EQ(fieldsOf(selection.selected()),
              (QStringList{"Name", "Category", "Country", "Contact Person"}));
    // Row 0 is the name and row 1 may not move above it; moveDown on the last row, row 3, fails
    // too.
    EXPECT_FALSE(selection.moveUp(1)); // not above the name
    EXPECT_FALSE(selection.moveUp(0));
    EXPECT_FALSE(selection.moveDown(0));
    EXPECT_FALSE(selection.moveDown(3)); // the last one
    // Moving row 1 down swaps Category with Country, then moving row 3 up swaps Contact Person
    // with Category.
    EXPECT_TRUE(selection.moveDown(1));
    EXPECT_TRUE(selection.moveUp(3));
    EXPECT_EQ(fieldsOf(selection.selected()),
              (QStringList{"Name", "Country", "Contact Person", "Category"}));
    // The ids come in displayed order: Name 1, Country 8, Contact Person 3, Category 2.
    EXPECT_EQ(selection.selectedIds(), (QList<int>{1, 8, 3, 2}));
}

TEST(FieldSelection, RowsRepeatedOrOutsideTheListAreMovedOnceOrNotAtAll) {
    FieldSelection selection({{8, "Country"}, {10, "Phone 2"}, {11, "Fax"}},
                             {{1, "Name"}, {2, "Category"}});
    // Among the unselected rows, index 2 (Fax) is repeated and moves once, -1 and 7 lie outside
    // the list and are ignored, and row 0 (Country) moves ahead of Fax.
    selection.select({2, 2, -1, 7, 0});
    EXPECT_EQ(fieldsOf(selection.selected()), (QStringList{"Name", "Category", "Country", "Fax"}));
    EXPECT_EQ(fieldsOf(selection.unselected()), (QStringList{"Phone 2"}));
    // In the selected list row 3 is Fax and moves once, row 9 does not exist, and row 0, the name,
    // stays selected.
    selection.unselect({3, 9, 3, 0});
    EXPECT_EQ(fieldsOf(selection.selected()), (QStringList{"Name", "Category", "Country"}));
    EXPECT_EQ(fieldsOf(selection.unselected()), (QStringList{"Phone 2", "Fax"}));
}

TEST(FieldSelection, ANameFoundHiddenIsShownFirst) {
    // When the name is in the unselected list, the constructor moves it to the front of the
    // selection.
    const FieldSelection selection({{1, "Name"}, {8, "Country"}}, {{2, "Category"}});
    EXPECT_EQ(selection.selectedIds(), (QList<int>{1, 2}));
}

TEST_F(AddressBookData, SavingTheFieldSelection) {
    auto loaded = LoadFieldSelection(data.db());
    ASSERT_TRUE(loaded.ok());
    // The shipped database has 18 fields: 11 shown and 7 hidden.
    EXPECT_EQ(loaded.value().selected().size(), 11);
    EXPECT_EQ(loaded.value().unselected().size(), 7);

    // The name's id 1 is passed second but is saved first, so the columns read back as Name, Web
    // page (15), City (5), and the other 15 fields become hidden.
    ASSERT_TRUE(SaveFieldSelection(data.db(), {15, 1, 5}).ok());
    const QList<AddressColumn> shown = columns();
    EXPECT_EQ(shown, (QList<AddressColumn>{
                         {"Name", "BusinessName"}, {"Web page", "WebURL"}, {"City", "City"}}));
    EXPECT_EQ(LoadFieldSelection(data.db()).value().unselected().size(), 15);
}

// ---- Search -------------------------------------------------------------------

TEST_F(AddressBookData, SearchByFieldIgnoringCaseAndBlanks) {
    data.addBusiness(QStringLiteral("Corner Garage"), 0, {{"Addr", " 12 Elm Street "}});
    data.addBusiness(QStringLiteral("Bakery"), 4, {{"Addr", "3 Oak Avenue"}});
    data.addBusiness(QStringLiteral("Alder Vet"), 9, {{"Addr", "9 ELM street"}});

    // The members are field caption, search text, a sort choice and a descending flag; the leading
    // blank of " elm st" is ignored.
    SearchRequest request{QStringLiteral("Street Address"), QStringLiteral(" elm st"), 0, false};
    auto hits = SearchBusinesses(data.db(), request);
    ASSERT_TRUE(hits.ok());
    // The text matches as a case-insensitive substring, so both Elm addresses are found and the
    // Oak one is not.
    ASSERT_EQ(hits.value().size(), 2);
    // With sort choice 0 the hits are ordered by name, so Alder Vet comes before Corner Garage.
    EXPECT_EQ(hits.value().at(0).name, QStringLiteral("Alder Vet"));
    // The hit's value is the stored text, unchanged.
    EXPECT_EQ(hits.value().at(0).value, QStringLiteral("9 ELM street"));

    request.descending = true;
    EXPECT_EQ(SearchBusinesses(data.db(), request).value().at(0).name,
              QStringLiteral("Corner Garage"));
    // An empty search text matches every business, and sort choice 1 orders the hits by the field
    // value, where the leading blank puts " 12 Elm Street " before "3 Oak" and "9 ELM".
    request = {QStringLiteral("Street Address"), QString(), 1, false};
    hits = SearchBusinesses(data.db(), request);
    ASSERT_EQ(hits.value().size(), 3);
    EXPECT_EQ(hits.value().at(0).name, QStringLiteral("Corner Garage")); // " 12 Elm ..." first

    request = {QStringLiteral("Name"), QStringLiteral("ERY"), 0, false};
    hits = SearchBusinesses(data.db(), request);
    ASSERT_EQ(hits.value().size(), 1);
    // Only "Bakery" contains "ery"; a hit on the name field gives an empty value.
    EXPECT_EQ(hits.value().at(0).value, QString()); // the name is not repeated
    request.fieldCaption.clear(); // no field chosen: the first of BZSFIELD, the name
    EXPECT_EQ(SearchBusinesses(data.db(), request).value().size(), 1);
}

} // namespace
