/*
 * Tests the print settings model: the field list with its chosen and unchosen sides and
 * reordering, the defaults of AddressPrintSettings, font size limits and margin warning texts.
 * PrintFieldList keeps its full field order and a separate chosen order, and the unchosen list is
 * derived in full-list order.
 */
#include "organizer/data/address_print_settings.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Builds a QStringList from Latin-1 literals for whole-list comparisons.
QStringList list(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts)
        result << QString::fromLatin1(text);
    return result;
}

TEST(PrintFieldList, StartsWithTheDefaultChoices) {
    const PrintFieldList business = BusinessPrintFields();
    // Business printing offers 13 fields, of which four are chosen by default.
    EXPECT_EQ(business.fields().size(), 13);
    EXPECT_EQ(business.chosen(), list({"Business Name", "Phone 1", "Fax", "Address"}));
    EXPECT_EQ(business.unchosen(),
              list({"Contact Person", "Phone 2", "Mobile", "Pager", "Email", "Web URL",
                    "Hours of Operation", "Map Direction", "Notes"}));
    const PrintFieldList personal = PersonalPrintFields();
    EXPECT_EQ(personal.fields().size(), 22);
    EXPECT_EQ(personal.chosen(), list({"Last Name", "First Name", "Home Phone 1", "Home Address"}));
}

TEST(PrintFieldList, ChoosingUnchoosingAndMoving) {
    // The first list is every field in its fixed order and the second is the fields chosen at the
    // start.
    PrintFieldList fields(list({"A", "B", "C", "D"}), list({"C"}));
    fields.choose(QStringLiteral("A"));
    fields.choose(QStringLiteral("A")); // chosen once only
    fields.choose(QStringLiteral("Z")); // not a field
    // Choosing appends to the end of the chosen list; a repeat or an unknown name changes nothing.
    EXPECT_EQ(fields.chosen(), list({"C", "A"}));
    EXPECT_EQ(fields.unchosen(), list({"B", "D"}));

    fields.chooseAll();
    // chooseAll appends the remaining fields in their fixed order.
    EXPECT_EQ(fields.chosen(), list({"C", "A", "B", "D"}));

    EXPECT_FALSE(fields.moveUp(0));
    // A move swaps neighbours and returns false at either end or for an index outside the list.
    EXPECT_TRUE(fields.moveUp(2));
    EXPECT_EQ(fields.chosen(), list({"C", "B", "A", "D"}));
    EXPECT_FALSE(fields.moveDown(3));
    EXPECT_TRUE(fields.moveDown(0));
    EXPECT_EQ(fields.chosen(), list({"B", "C", "A", "D"}));
    EXPECT_FALSE(fields.moveDown(-1));
    EXPECT_FALSE(fields.moveUp(4));

    fields.unchoose(QStringLiteral("C"));
    EXPECT_EQ(fields.chosen(), list({"B", "A", "D"}));
    EXPECT_EQ(fields.unchosen(), list({"C"}));
    fields.clear();
    EXPECT_TRUE(fields.chosen().isEmpty());
    // After clear, the unchosen list equals the full field order.
    EXPECT_EQ(fields.unchosen(), fields.fields());
}

TEST(AddressPrintSettings, DefaultsAndFontPanels) {
    const AddressPrintSettings settings;
    EXPECT_EQ(settings.printType, AddressPrintType::Business);
    EXPECT_EQ(settings.range, AddressPrintRange::AllNames);
    EXPECT_EQ(FontPanelText(settings.headingFont), QStringLiteral("12 pt.  Arial"));
    EXPECT_TRUE(settings.headingFont.bold);
    EXPECT_EQ(FontPanelText(settings.bodyFont), QStringLiteral("10 pt.  Times New Roman"));
    EXPECT_EQ(settings.categoryId, -1);
    // With the default business print type, fieldList returns the business list itself, not a
    // copy.
    EXPECT_EQ(&settings.fieldList(), &settings.businessFields);
}

TEST(AddressPrintSettings, FontSizesWithinTheStylesLimits) {
    // The size is clamped into the limits; limits of 0 and 0 leave 36 unchanged.
    EXPECT_EQ(FontSizeWithin(9, 10, 12), 10);
    EXPECT_EQ(FontSizeWithin(14, 10, 12), 12);
    EXPECT_EQ(FontSizeWithin(11, 8, 12), 11);
    EXPECT_EQ(FontSizeWithin(36, 0, 0), 36);
}

TEST(AddressPrintSettings, MarginWarningsOfEachStyle) {
    EXPECT_EQ(ReportMarginWarning(MarginFit::TooWide),
              QStringLiteral("Left/right Margins too wide.  Please make it narrower."));
    EXPECT_EQ(ReportMarginWarning(MarginFit::TooTall),
              QStringLiteral("Top/bottom Margins too wide.  Please make it narrower."));
    EXPECT_EQ(CardMarginWarning(MarginFit::TooWide),
              QStringLiteral("Left/right Margins too wide.  Quilvane Zentor cannot fit the "
                             "selected printout size into the pre-selected page size or page "
                             "orientation."));
    // A card layout that fits gives no warning text.
    EXPECT_TRUE(CardMarginWarning(MarginFit::Fits).isEmpty());
}

} // namespace
