/*
 * Checks the printing geometry used by address printing against fixed printer metrics. It covers
 * the report and card rectangles, the conversion from inches to pixels, the margin checks against
 * content sizes, the parsing of margin texts and their warnings, the reading of all four margins
 * from settings, and the table of card printout sizes. Two printers are used: Letter paper at 600
 * dpi with a 100-pixel unprintable border on each side, and a borderless PDF printer at 1200 dpi.
 */
#include "organizer/data/address_print_settings.h"
#include "organizer/data/print_geometry.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Letter paper at 600 dpi with a sixth of an inch the printer cannot reach.
const PrinterMetrics letter600{600, 4900, 6400, 100, 100};
// The PDF printer: the whole sheet printable, at 1200 dpi.
const PrinterMetrics pdfLetter{1200, 10200, 13200, 0, 0};

// All four margins are converted with the vertical resolution, even left and right. For example,
// half an inch at 600 dpi gives 300 pixels on every side.
Margins inches(const PrinterMetrics& p, double top, double right, double left, double bottom) {
    return {InchesToPixels(top, p.logPixelsY), InchesToPixels(right, p.logPixelsY),
            InchesToPixels(left, p.logPixelsY), InchesToPixels(bottom, p.logPixelsY)};
}

struct RectCase {
    const char* name;
    PrinterMetrics printer;
    Margins margins;
    PrintRect report;
    int cardSize; // index in the printout sizes
    PrintRect card;
};

TEST(PrintGeometry, RectanglesFromPrinterMetricsAndMargins) {
    // The expected rectangles follow from the numbers. Each margin is reduced by the 100-pixel
    // border, and the last two values are the printable size less both reduced margins, less 2.
    // With the uneven margins, left is 1200−100=1100 and top is 600−100=500; the third value is
    // 4900−1100−50−2=3748 and the fourth is 6400−500−350−2=5548.
    const RectCase cases[] = {
        {"half-inch margins",
         letter600,
         inches(letter600, 0.5, 0.5, 0.5, 0.5),
         {200, 200, 4498, 5998},
         1,
         {200, 200, 3300, 5100}},
        // The full-page card runs into the right and bottom margins and is
        // pulled back by them.
        {"full-page card",
         letter600,
         inches(letter600, 0.5, 0.5, 0.5, 0.5),
         {200, 200, 4498, 5998},
         0,
         {200, 200, 4498, 5998}},
        // Margins inside the unprintable border count as the border on every
        // side: the right and bottom ones no longer widen the area past it.
        {"margins within the border",
         letter600,
         inches(letter600, 0.1, 0.1, 0.1, 0.1),
         {0, 0, 4898, 6398},
         0,
         {0, 0, 4898, 6398}},
        {"uneven margins",
         letter600,
         inches(letter600, 1, 0.25, 2, 0.75),
         {1100, 500, 3748, 5548},
         3,
         {1100, 500, 1800, 3000}},
        {"PDF printer",
         pdfLetter,
         inches(pdfLetter, 0.5, 0.5, 0.5, 0.5),
         {600, 600, 8998, 11998},
         2,
         {600, 600, 4500, 8100}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportPrintRect(c.printer, c.margins), c.report);
        const CardPrintoutSize& size = CardPrintoutSizeAt(c.cardSize);
        EXPECT_EQ(CardPrintRect(c.printer, c.margins,
                                InchesToPixels(size.widthInches, c.printer.logPixelsY),
                                InchesToPixels(size.heightInches, c.printer.logPixelsY)),
                  c.card);
    }
}

TEST(PrintGeometry, PhysicalPageIsThePrintableAreaWithItsBorders) {
    // The physical page is the printable area plus the border on both sides: 4900+2×100=5100 wide
    // and 6400+2×100=6600 high.
    EXPECT_EQ(letter600.physicalWidth(), 5100);
    EXPECT_EQ(letter600.physicalHeight(), 6600);
}

TEST(PrintGeometry, InchesConvertWithTheVerticalResolutionHalvesToEven) {
    // Rounding is half to even: 2.5 gives 2, 7.5 gives 8 and 1.5 gives 2, as the cases below show.
    EXPECT_EQ(InchesToPixels(0.5, 600), 300);
    EXPECT_EQ(InchesToPixels(0.5, 5), 2);  // 2.5
    EXPECT_EQ(InchesToPixels(1.5, 5), 8);  // 7.5
    EXPECT_EQ(InchesToPixels(0.25, 6), 2); // 1.5
}

TEST(PrintGeometry, MarginChecks) {
    const struct {
        const char* name;
        Margins margins;
        ContentSize content;
        MarginFit fit;
    } cases[] = {
        {"report, half inch", inches(letter600, 0.5, 0.5, 0.5, 0.5), ReportContentSize,
         MarginFit::Fits},
        {"report, exactly the paper's height", inches(letter600, 3, 0.5, 0.5, 3), ReportContentSize,
         MarginFit::Fits},
        {"report, too tall", inches(letter600, 3.5, 0.5, 0.5, 3), ReportContentSize,
         MarginFit::TooTall},
        {"report, too wide", inches(letter600, 0.5, 3, 2.6, 0.5), ReportContentSize,
         MarginFit::TooWide},
        // A Letter card on Letter paper passes only through its allowance.
        {"Letter card", inches(letter600, 0.5, 0.5, 0.5, 0.5), CardPrintoutSizeAt(0).content(),
         MarginFit::Fits},
        {"Letter card without its allowance",
         inches(letter600, 0.5, 0.5, 0.5, 0.5),
         {8.5, 11, 0},
         MarginFit::TooWide},
        {"Letter card past its allowance", inches(letter600, 1, 1, 1, 1),
         CardPrintoutSizeAt(0).content(), MarginFit::TooWide},
        {"half-letter card, too tall", inches(letter600, 2, 0.5, 0.5, 1),
         CardPrintoutSizeAt(1).content(), MarginFit::TooTall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckMargins(letter600, c.margins, c.content), c.fit);
    }
}

// Adding margins of two billion pixels would overflow an int. The check must still report TooWide
// rather than wrap to a small sum that fits.
TEST(PrintGeometry, HugeMarginsDoNotWrapAround) {
    const Margins huge{2000000000, 2000000000, 2000000000, 2000000000};
    EXPECT_EQ(CheckMargins(letter600, huge, ReportContentSize), MarginFit::TooWide);
}

TEST(PrintGeometry, MarginTexts) {
    const struct {
        const char* text;
        MarginText::State state;
        double inches;
    } cases[] = {
        {"0.5", MarginText::State::Valid, 0.5},     {" 1.25 ", MarginText::State::Valid, 1.25},
        {"0", MarginText::State::Valid, 0},         {"2", MarginText::State::Valid, 2},
        {"", MarginText::State::NotANumber, 0},     {"abc", MarginText::State::NotANumber, 0},
        {"1..5", MarginText::State::NotANumber, 0}, {"inf", MarginText::State::NotANumber, 0},
        {"nan", MarginText::State::NotANumber, 0},  {"-0.5", MarginText::State::Negative, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MarginText margin = ParseMarginText(QString::fromLatin1(c.text));
        EXPECT_EQ(margin.state, c.state);
        // A text that is not a number has no meaningful value, so its inches are compared only for
        // the valid and negative cases.
        if (c.state != MarginText::State::NotANumber) {
            EXPECT_DOUBLE_EQ(margin.inches, c.inches);
        }
    }
    EXPECT_EQ(MarginTextWarning(QStringLiteral("abc"), MarginText::State::NotANumber),
              QStringLiteral("abc is not a valid number. Please check and enter again."));
    EXPECT_EQ(MarginTextWarning(QStringLiteral("-1"), MarginText::State::Negative),
              QStringLiteral("The negative margin is invalid."));
}

TEST(PrintGeometry, ReadMarginsStopsAtTheFirstBadSide) {
    AddressPrintSettings settings;
    settings.topMargin = QStringLiteral("1");
    settings.rightMargin = QStringLiteral("0.25");
    // Only top and right are set, and the left and bottom defaults read as 300 pixels at 600 dpi,
    // which is half an inch.
    MarginsReading reading = ReadMargins(settings, 600);
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading.margins, (Margins{600, 150, 300, 300}));

    settings.leftMargin = QStringLiteral("x");
    settings.bottomMargin = QStringLiteral("-1");
    reading = ReadMargins(settings, 600);
    // Left is read before bottom and is the first bad side. The problem therefore names field 2,
    // counted from top at 0, and carries the warning for "x" rather than for the negative bottom.
    ASSERT_FALSE(reading.ok());
    EXPECT_EQ(reading.problem->field, 2);
    EXPECT_EQ(reading.problem->message,
              QStringLiteral("x is not a valid number. Please check and enter again."));
}

TEST(PrintGeometry, CardPrintoutSizes) {
    const auto& sizes = CardPrintoutSizes();
    ASSERT_EQ(sizes.size(), 16);
    EXPECT_EQ(sizes.at(2).text, QStringLiteral("Bilfold (3.75X6.75)"));
    EXPECT_EQ(sizes.at(15).text, QStringLiteral("Franklin Monarch (8.5X11)"));
    for (const CardPrintoutSize& size : sizes)
        EXPECT_EQ(size.allowanceInches, size.text.contains(QStringLiteral("(8.5X11)")) ? 1.5 : 0.0)
            << size.text.toStdString();
    // An out-of-range index falls back to the first size instead of failing.
    EXPECT_EQ(CardPrintoutSizeAt(99).text, sizes.first().text);
}

} // namespace
