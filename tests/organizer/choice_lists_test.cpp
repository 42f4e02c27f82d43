/*
 * Tests the drop-down choice lists and the business-address lookups against the database of a
 * temporary data folder. The tests cover user items added to a list, turning a typed or selected
 * category into an item ID, and finding or adding a business by name. They also cover the failure
 * texts each call returns once its table is dropped, the contact slots behind the business dialog,
 * and how OpenBusinessAddr picks its starting record from a request. Row counts are always
 * compared against a baseline taken inside the same test.
 */
#include "organizer/data/business_address.h"
#include "organizer/data/choice_lists.h"
#include "platform/core/database.h"
#include "qt_print.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Fixture giving each test its own TempDataFolder; db() and choiceCount() both read that folder,
// so nothing added in one test is seen by the next.
class ChoiceLists : public ::testing::Test {
protected:
    Database& db() { return folder.database(); }

    // Counts the rows of every list in Choices, not just one, so an unchanged count proves that no
    // list gained an item.
    int choiceCount() { return folder.countRows(QStringLiteral("Choices")); }

    TempDataFolder folder;
};

// Keeps the items' order, so a list's sorting can be compared as plain strings.
QStringList namesOf(const QList<ChoiceItem>& items) {
    QStringList names;
    for (const ChoiceItem& item : items)
        names << item.name;
    return names;
}

} // namespace

TEST_F(ChoiceLists, UserItemsTakeTheNextIdOfTheirListAndSortByName) {
    // The returned ID follows the highest ID already in that list, and the new row is flagged
    // UserDefined = 1.
    const Result<int> added = AddUserChoice(db(), BusinessCategoryList, QStringLiteral("Bakery"));
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added.value(), 12); // the shipped list ends at 11
    EXPECT_EQ(folder.rowOf(QStringLiteral("Choices"), QStringLiteral("ChoiceID"), 12)
                  .value(QStringLiteral("UserDefined"))
                  .toInt(),
              1);
    const auto items = ListChoices(db(), BusinessCategoryList);
    ASSERT_TRUE(items.ok());
    // Bakery sorts between Automobile and Clothing although its ID is the highest, so the list is
    // ordered by name rather than by ID.
    EXPECT_EQ(namesOf(items.value()).mid(0, 3),
              (QStringList{QStringLiteral("Automobile"), QStringLiteral("Bakery"),
                           QStringLiteral("Clothing & personal care")}));

    // A list of its own starts at 1.
    EXPECT_EQ(AddUserChoice(db(), 99, QStringLiteral("First")).value(), 1);
    // The prompt and an empty text are never items.
    const int before = choiceCount();
    // -1 means no item; the unchanged count after these two calls shows neither of them inserted a
    // row.
    EXPECT_EQ(AddUserChoice(db(), BusinessCategoryList, ChoicePrompt).value(), -1);
    EXPECT_EQ(AddUserChoice(db(), BusinessCategoryList, QString()).value(), -1);
    EXPECT_EQ(choiceCount(), before);
}

TEST_F(ChoiceLists, ACategoryEntryIsTrimmedAndMatchedBeforeAnythingIsAdded) {
    const QList<ChoiceItem> items = ListChoices(db(), BusinessCategoryList).value();
    // Food's ID is looked up by name, so the test does not depend on its number.
    const int food = items.at(namesOf(items).indexOf(QStringLiteral("Food"))).id;
    const int before = choiceCount();
    struct Case {
        int selected;
        QString text;
        int expected; // -2: a new item
    };
    // Each case gives a selected index into items (-1 for none), the box's text and the expected
    // ID. Empty, blank and prompt texts give -1. A text matching an item, once trimmed, gives that
    // item whatever index is selected: index 0 with the text Food still yields Food's ID.
    const QList<Case> cases{
        {-1, QString(), -1},
        {-1, ChoicePrompt, -1},
        {-1, QStringLiteral("   "), -1},
        {-1, QStringLiteral("Food"), food},
        {-1, QStringLiteral("  Food "), food},
        // A chosen item whose text was edited to another item's name is that item.
        {0, QStringLiteral("Food"), food},
        {static_cast<int>(namesOf(items).indexOf(QStringLiteral("Food"))), QStringLiteral("Food"),
         food},
    };
    for (const Case& c : cases) {
        const Result<int> id =
            GetCategoryChoiceID(db(), BusinessCategoryList, {items, c.selected, c.text});
        ASSERT_TRUE(id.ok());
        EXPECT_EQ(id.value(), c.expected) << c.text.toStdString();
    }
    // None of the cases above may insert a row, including the ones that matched an existing name.
    EXPECT_EQ(choiceCount(), before);

    // An unknown text is trimmed from " Garage  " to "Garage" before it is stored, and exactly one
    // row is added.
    const Result<int> added =
        GetCategoryChoiceID(db(), BusinessCategoryList, {items, 0, QStringLiteral(" Garage  ")});
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(folder.rowOf(QStringLiteral("Choices"), QStringLiteral("ChoiceID"), added.value())
                  .value(QStringLiteral("ItemName")),
              QStringLiteral("Garage"));
    EXPECT_EQ(choiceCount(), before + 1);
}

TEST_F(ChoiceLists, FindOrAddBusinessLooksInTheVehicleCategoryOnly) {
    // A business with the same name but category 4, which FindOrAddBusiness must not return.
    BusinessRecord elsewhere;
    elsewhere.BusinessName = QStringLiteral("Quick Lube");
    elsewhere.CategoryNo = 4;
    const int other = AppendBizAddr(db(), elsewhere).value();

    // An empty name returns 0 and adds nothing, so BizAddr still holds only the category 4 record.
    EXPECT_EQ(FindOrAddBusiness(db(), QString()).value(), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 1);

    // The name is not found in the searched category, so a second record is added under category
    // 0. The repeated call then finds that record, and the total stays at 2.
    const Result<int> added = FindOrAddBusiness(db(), QStringLiteral("Quick Lube"));
    ASSERT_TRUE(added.ok());
    EXPECT_NE(added.value(), other);
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr"), QStringLiteral("CategoryNo"), 0), 1);
    EXPECT_EQ(FindOrAddBusiness(db(), QStringLiteral("Quick Lube")).value(), added.value());
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 2);

    // Only the record added through FindOrAddBusiness is listed; the category 4 record with the
    // same name is left out.
    const auto names = ListBusinessNames(db(), VehicleBusinessCategory);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.value(), (QList<ChoiceItem>{{added.value(), QStringLiteral("Quick Lube")}}));
}

TEST_F(ChoiceLists, FailuresCarryTheirOwnTexts) {
    // With both tables dropped, every call fails with its own fixed text. Only AddUserChoice is
    // also checked for a non-empty detail.
    db().dropTable(QStringLiteral("Choices"));
    db().dropTable(QStringLiteral("BizAddr"));
    EXPECT_EQ(ListChoices(db(), BusinessCategoryList).failure().text,
              QStringLiteral("Fail to get category list."));
    EXPECT_EQ(ListBusinessNames(db(), 0).failure().text, QStringLiteral("Fail to get name list."));
    const auto added = AddUserChoice(db(), BusinessCategoryList, QStringLiteral("X"));
    EXPECT_EQ(added.failure().text,
              QStringLiteral("Fail to add a user-defined item to the drop-down list"));
    EXPECT_FALSE(added.failure().detail.isEmpty());
    EXPECT_EQ(FindOrAddBusiness(db(), QStringLiteral("X")).failure().text,
              QStringLiteral("Fail to add address record."));
}

// ---- The business dialog's data ---------------------------------------------

TEST(ContactSlots, KindsShareTheirValuesAndLimits) {
    // load() copies the record's values and setDefaultKinds() assigns a kind to each slot. Slots 0
    // to 2 then show Phone1, Fax and Email, with edit limits of 30 for the fax slot and 50 for the
    // email slot.
    ContactSlots contacts;
    BusinessRecord row;
    row.Phone1 = QStringLiteral("555-0100");
    row.Fax = QStringLiteral("555-0199");
    row.Email = QStringLiteral("desk@example.com");
    contacts.load(row);
    contacts.setDefaultKinds();
    EXPECT_EQ(contacts.slotText(0), QStringLiteral("555-0100"));
    EXPECT_EQ(contacts.slotText(1), QStringLiteral("555-0199"));
    EXPECT_EQ(contacts.slotText(2), QStringLiteral("desk@example.com"));
    EXPECT_EQ(contacts.slotMaxLength(1), 30);
    EXPECT_EQ(contacts.slotMaxLength(2), 50);

    // Slot 2 shows Email: its edit takes 50; back on Fax the limit is 30 and
    // the address typed is kept under Email.
    contacts.changeKind(1, 5, QStringLiteral("555-0199"));
    // The limit follows the slot's kind: kind 5, whose value slot 2 shows, allows 50.
    EXPECT_EQ(contacts.slotMaxLength(1), 50);
    // leave() stores the typed text under the slot's current kind. Switching slot 1 back to kind 2
    // then shows the fax value again, while kind 5 keeps the long address, which slot 2 also
    // shows.
    contacts.leave(1, QStringLiteral("a-much-longer-address-than-thirty@example.com"));
    contacts.changeKind(1, 2, QStringLiteral("a-much-longer-address-than-thirty@example.com"));
    EXPECT_EQ(contacts.slotMaxLength(1), 30);
    EXPECT_EQ(contacts.slotText(1), QStringLiteral("555-0199"));
    EXPECT_EQ(contacts.value(5), QStringLiteral("a-much-longer-address-than-thirty@example.com"));
    EXPECT_EQ(contacts.slotText(2), contacts.value(5));

    // Switching a slot to NoKind leaves it empty. storeInto() writes each kind's value back into
    // the record, so Email receives the address typed in slot 1.
    contacts.changeKind(3, ContactSlots::NoKind, contacts.slotText(3));
    EXPECT_EQ(contacts.slotText(3), QString());
    BusinessRecord stored;
    contacts.storeInto(stored);
    EXPECT_EQ(stored.Phone1, row.Phone1);
    EXPECT_EQ(stored.Email, contacts.value(5));
}

TEST_F(ChoiceLists, TheCallersKeyHoldsOnlyForItsNameAndCategory) {
    BusinessRecord garage;
    garage.BusinessName = QStringLiteral("Main St Garage");
    garage.CategoryNo = 0;
    const int key = AppendBizAddr(db(), garage).value();
    BusinessRecord other = garage;
    other.CategoryNo = 3;
    const int otherKey = AppendBizAddr(db(), other).value();

    // Each request holds a name, a second value that selects a category (-1 for any) and the
    // caller's key. The key is kept only when its record matches the name and the category.
    // Otherwise the name is searched in that category, then in any category if the key is gone. A
    // name found nowhere gives 0, a new entry, and an empty name with a missing key gives category
    // -1.
    struct Case {
        BusinessAddrRequest request;
        int bizId;
        int category;
    };
    const QList<Case> cases{
        {{QString(), -1, key}, key, 0},
        {{QStringLiteral("Main St Garage"), 0, key}, key, 0},
        {{QStringLiteral("Main St Garage"), 3, key}, otherKey, 3}, // found by name there
        {{QStringLiteral("Another"), 0, key}, 0, 0},               // a new entry
        {{QStringLiteral("Main St Garage"), -1, 0}, key, 0},       // found in any category
        {{QStringLiteral("Main St Garage"), -1, 999}, key, 0},     // a key that is gone
        {{QString(), -1, 999}, 0, -1},
    };
    for (const Case& c : cases) {
        const BusinessAddrStart start = OpenBusinessAddr(db(), c.request);
        EXPECT_EQ(start.bizId, c.bizId) << c.request.name.toStdString() << c.request.bizId;
        EXPECT_EQ(start.category, c.category);
        // A starting row is loaded exactly when an existing record was chosen, that is when bizId
        // is not 0.
        EXPECT_EQ(start.row.has_value(), c.bizId != 0);
    }
}
