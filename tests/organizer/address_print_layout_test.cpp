/*
 * Tests print geometry: the measures derived from the resolution and font heights, the list layout
 * that splits records into rows and fields into column sheets, the card layout that flows headings
 * and body lines down the pages, word-wise text fitting, and the footer text. Every layout here is
 * built from the shared measures constant, so the expected pixel numbers follow from its gap,
 * inset and card gap. A list page is addressed by record group and field sheet, while a card
 * placement records entry, line (-1 for the heading), page, top and height.
 */
#include "organizer/data/address_print_layout.h"
#include "organizer_fixture.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// At 600 dpi: G = 56, I = 39, g = 38. A heading line is 100 + 56 = 156
// pixels, a card body line 80 + 38 = 118, a list row round(84 + 160) = 244.
const PrintMeasures measures{600, 100, 80, 60};

TEST(ListLayout, MeasuresFromTheResolutionAndFonts) {
    EXPECT_EQ(measures.gap(), 56);
    EXPECT_EQ(measures.inset(), 39);
    EXPECT_EQ(measures.cardGap(), 38);
    const ListLayout layout({0, 0, 4000, 1100}, measures, 4, 1);
    // Four gaps are taken from the width: (4000 - 224) / 4 = 944.
    EXPECT_EQ(layout.columnWidth(), (4000 - 4 * 56) / 4);
    EXPECT_EQ(layout.rowHeight(), 244);
    // (1100 - 100 - 84 - 60 - 78) / 244
    EXPECT_EQ(layout.rowsPerPage(), 3);
    // The frame is inset by 39 on each side (4000 - 78 wide), and its height is one heading line
    // of 156 plus three rows of 244.
    EXPECT_EQ(layout.frame(), QRect(39, 39, 4000 - 78, 100 + 56 + 3 * 244));
    // Rules fall under the heading and under each row: 39 + 156 = 195, then 244 further each time.
    EXPECT_EQ(layout.ruleTops(), (QList<int>{195, 439, 683}));
}

TEST(ListLayout, FiveFieldsTakeTwoSheetsPerRecordGroup) {
    const ListLayout layout({0, 0, 4000, 1100}, measures, 5, 7);
    // One sheet carries four fields, so the fifth field goes onto a second sheet.
    EXPECT_EQ(layout.sheetsPerGroup(), 2);
    ASSERT_EQ(layout.pageCount(), 6); // three groups of at most three records
    const struct {
        int page, group, sheet, firstRecord, recordCount, firstField, fieldCount;
    } pages[] = {
        {0, 0, 0, 0, 3, 0, 4}, {1, 0, 1, 0, 3, 4, 1}, {2, 1, 0, 3, 3, 0, 4},
        {3, 1, 1, 3, 3, 4, 1}, {4, 2, 0, 6, 1, 0, 4}, {5, 2, 1, 6, 1, 4, 1},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const ListPage page = layout.page(p.page);
        EXPECT_EQ(page.group, p.group);
        EXPECT_EQ(page.sheet, p.sheet);
        EXPECT_EQ(page.firstRecord, p.firstRecord);
        EXPECT_EQ(page.recordCount, p.recordCount);
        EXPECT_EQ(page.firstField, p.firstField);
        EXPECT_EQ(page.fieldCount, p.fieldCount);
    }
}

TEST(ListLayout, PageCounts) {
    const struct {
        int fields, records, pages;
    } cases[] = {{4, 0, 0}, {1, 1, 1}, {4, 3, 1}, {4, 4, 2}, {8, 3, 2}, {9, 3, 3}, {13, 10, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " fields, " << c.records << " records");
        EXPECT_EQ(ListLayout({0, 0, 4000, 1100}, measures, c.fields, c.records).pageCount(),
                  c.pages);
    }
}

TEST(ListLayout, AnAreaTooShortForOneRowStillPrintsOnePerPage) {
    const ListLayout layout({0, 0, 4000, 100}, measures, 4, 3);
    // The row count has a floor of one, so three records still make three pages.
    EXPECT_EQ(layout.rowsPerPage(), 1);
    EXPECT_EQ(layout.pageCount(), 3);
}

TEST(ListLayout, CellsStayInsideTheirColumns) {
    // The area is offset so the cell checks show that positions are taken from the frame, not from
    // zero.
    const ListLayout layout({100, 200, 4000, 1100}, measures, 4, 3);
    const int C = layout.columnWidth();
    const QRect frame = layout.frame();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QRect heading = layout.headingCell(k);
        EXPECT_EQ(heading.left(), frame.left() + k * C + 56);
        EXPECT_EQ(heading.left() + heading.width(), frame.left() + (k + 1) * C - 39);
        EXPECT_EQ(heading.top(), frame.top() + 36);                               // 0.65 G
        EXPECT_EQ(layout.singleLineCell(1, k).left(), frame.left() + k * C + 50); // 0.9 G
    }
    EXPECT_EQ(layout.singleLineCell(0, 0).top(), frame.top() + 156 + 96); // G + 0.5 B
    EXPECT_EQ(layout.firstLineCell(0, 0).top(), frame.top() + 156 + 28);
    EXPECT_EQ(layout.secondLineCell(0, 0).top(), frame.top() + 156 + 136);
    EXPECT_EQ(layout.columnRuleLefts(),
              (QList<int>{frame.left() + C, frame.left() + 2 * C, frame.left() + 3 * C}));
    // The footer starts one inset plus one gap below the frame: 39 + 56 = 95.
    EXPECT_EQ(layout.footer().top(), frame.top() + frame.height() + 39 + 56);
}

// Card pages 1000 pixels high: area height 1000 + footer 60 + round(0.5 G) 28.
const PrintRect cardArea{0, 0, 3000, 1088};

QList<CardPlacement> placed(const CardLayout& layout) {
    return layout.placements();
}

TEST(CardLayout, EntriesFlowDownThePages) {
    const CardLayout layout(cardArea, measures, {2, 3, 1}, CardSections::Continuous);
    EXPECT_EQ(layout.usableHeight(), 1000);
    // Heading 0 to 156, lines at 156 and 274, the next heading at 392 and its lines down to 902;
    // the third heading would need 468 with only 98 left, so it opens page 1.
    EXPECT_EQ(placed(layout), (QList<CardPlacement>{
                                  {0, -1, 0, 0, 156},
                                  {0, 0, 0, 156, 118},
                                  {0, 1, 0, 274, 118},
                                  {1, -1, 0, 392, 156},
                                  {1, 0, 0, 548, 118},
                                  {1, 1, 0, 666, 118},
                                  {1, 2, 0, 784, 118},
                                  {2, -1, 1, 0, 156},
                                  {2, 0, 1, 156, 118},
                              }));
    EXPECT_EQ(layout.pageCount(), 2);
    // A bookmark is added for each heading that starts a page, as its entry with line -1.
    EXPECT_EQ(layout.bookmarks(), (QList<CardBookmark>{{0, -1}, {2, -1}}));
    EXPECT_EQ(layout.placementsOn(1).size(), 2);
}

TEST(CardLayout, AHeadingWantsRoomForThreeHeadingLines) {
    // After two entries 334 pixels are left: the heading (156) would fit, but
    // less than three heading lines (468) remain, so it starts the next page.
    const CardLayout layout(cardArea, measures, {2, 1, 1}, CardSections::Continuous);
    ASSERT_EQ(layout.pageCount(), 2);
    // Placement 5 is the third entry's heading, after 1 + 2 placements for the first entry and 1 +
    // 1 for the second.
    const CardPlacement third = layout.placements().at(5);
    EXPECT_EQ(third, (CardPlacement{2, -1, 1, 0, 156}));
}

TEST(CardLayout, BodyLinesBreakWhereTheyNoLongerFit) {
    const CardLayout layout(cardArea, measures, {9}, CardSections::Continuous);
    // 156 + 7 x 118 = 982: the eighth line starts page 2.
    ASSERT_EQ(layout.pageCount(), 2);
    // The seventh line sits at 156 + 6 × 118 = 864 and ends at 982, within 1000.
    EXPECT_EQ(layout.placements().at(7), (CardPlacement{0, 6, 0, 864, 118}));
    EXPECT_EQ(layout.placements().at(8), (CardPlacement{0, 7, 1, 0, 118}));
    // A page break inside an entry bookmarks the first line carried onto the new page.
    EXPECT_EQ(layout.bookmarks().at(1), (CardBookmark{0, 7}));
}

TEST(CardLayout, StartOnANewPageGivesEachEntryItsOwnPage) {
    // An entry with no body lines still gets its own page.
    const CardLayout layout(cardArea, measures, {1, 0, 2}, CardSections::NewPagePerEntry);
    ASSERT_EQ(layout.pageCount(), 3);
    EXPECT_EQ(layout.bookmarks(), (QList<CardBookmark>{{0, -1}, {1, -1}, {2, -1}}));
    // The second page's heading stands at the top: no rule above it.
    EXPECT_FALSE(layout.headingTopRule(layout.placementsOn(1).first()));
    // In continuous mode the second heading follows text, so it gets a rule above it.
    EXPECT_TRUE(layout.headingTopRule(
        CardLayout(cardArea, measures, {1, 1}, CardSections::Continuous).placements().at(2)));
}

TEST(CardLayout, ALineTallerThanAPageIsPlacedClippedAndPaginationEnds) {
    // 112 usable pixels: no heading (156) nor body line (118) fits a page.
    const CardLayout layout({0, 0, 3000, 200}, measures, {1, 0}, CardSections::Continuous);
    // 200 less the footer 60 and half a gap 28 leaves 112.
    EXPECT_EQ(layout.usableHeight(), 112);
    // The heading, the line and the second heading each take their own page at top 0, so
    // pagination stops after three pages.
    EXPECT_EQ(layout.pageCount(), 3);
    for (const CardPlacement& placement : layout.placements())
        EXPECT_EQ(placement.top, 0);
}

TEST(CardLayout, NothingToPrint) {
    EXPECT_EQ(CardLayout(cardArea, measures, {}, CardSections::Continuous).pageCount(), 0);
}

TEST(FitTextToWidth, CutsAtAWordAndSaysSo) {
    // Widths are measured at ten pixels per character, so width / 10 characters fit, including the
    // " ..." marker.
    const auto tenPerCharacter = [](const QString& text) { return 10 * int(text.size()); };
    const struct {
        const char* text;
        int width;
        const char* fitted;
    } cases[] = {
        {"123 Main Street Springfield", 300, "123 Main Street Springfield"},
        {"123 Main Street Springfield", 160, "123 Main ..."},
        {"123 Main Street Springfield", 100, "123 ..."},
        {"Supercalifragilistic", 50, "Supercalifragilistic"},
        {"Supercalifragilistic word", 50, "Supercalifragilistic ..."},
        {"two   blanks  ", 200, "two blanks"},
        {"     Sat 9-12", 200, "     Sat 9-12"},
        {"     Sat 9-12 and Sun 10-11", 180, "     Sat 9-12 ..."},
        {"", 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FitTextToWidth(QString::fromLatin1(c.text), c.width, tenPerCharacter),
                  QString::fromLatin1(c.fitted));
    }
}

TEST(PrintedOnText, DateAndTimeInTheFooter) {
    // The time uses a 12-hour clock with a two-digit hour and lowercase am or pm, and a time just
    // after midnight reads as 12.
    EXPECT_EQ(PrintedOnText(QDateTime(QDate(2025, 6, 7), QTime(14, 30))),
              QStringLiteral("Printed by Quilvane on Saturday, June 7, 2025 at 02:30 pm."));
    EXPECT_EQ(PrintedOnText(QDateTime(QDate(2024, 12, 29), QTime(0, 5))),
              QStringLiteral("Printed by Quilvane on Sunday, December 29, 2024 at 12:05 am."));
}

} // namespace
