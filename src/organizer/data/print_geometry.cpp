/*
 * Turns the printout settings into printer pixels: margins typed in inches are parsed and warned
 * about, checked against the paper, and turned into the rectangle a list report or card printout
 * is drawn in. CheckMargins compares against the whole paper, border included. ReportPrintRect and
 * CardPrintRect measure from the printable area's corner, so each margin first has the unprintable
 * border taken off. The card sizes are built once and shared.
 */
#include "organizer/data/print_geometry.h"

#include "platform/core/rounding.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace mobrivex {

int InchesToPixels(double inches, int logPixelsY) {
    // Example: 0.5 inch at 600 pixels per inch is 300 pixels.
    return roundToInt(static_cast<long double>(inches) * logPixelsY);
}

MarginText ParseMarginText(const QString& text) {
    bool ok = false;
    // The C locale reads "." as the decimal point whatever the user's locale; a result that is not
    // finite counts as no number.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return {MarginText::State::NotANumber, 0};
    // "-0" is not below zero, so it is valid.
    if (value < 0)
        return {MarginText::State::Negative, value};
    return {MarginText::State::Valid, value};
}

QString MarginTextWarning(const QString& text, MarginText::State state) {
    switch (state) {
    case MarginText::State::NotANumber:
        return text + QStringLiteral(" is not a valid number. ") +
               QStringLiteral("Please check and enter again.");
    case MarginText::State::Negative:
        return QStringLiteral("The negative margin is invalid.");
    case MarginText::State::Valid:
        break;
    }
    return QString();
}

MarginFit CheckMargins(const PrinterMetrics& printer, const Margins& margins,
                       const ContentSize& content) {
    // Sums in 64 bits: a margin typed in thousands of inches must not wrap.
    const auto room = [&](double inches) -> qint64 {
        return InchesToPixels(inches, printer.logPixelsY);
    };
    const qint64 allowance = room(content.allowanceInches);
    // Example at 600 pixels per inch with a Letter card: the content takes 5100 pixels and the
    // allowance 900, so on paper 5100 pixels wide the left and right margins may add up to 900.
    if (qint64(margins.left) + margins.right + room(content.widthInches) >
        qint64(printer.physicalWidth()) + allowance)
        return MarginFit::TooWide;
    if (qint64(margins.top) + margins.bottom + room(content.heightInches) >
        qint64(printer.physicalHeight()) + allowance)
        return MarginFit::TooTall;
    return MarginFit::Fits;
}

namespace {

// How far a margin reaches into the printable area; none when it lies
// within the unprintable border.
int intoPrintable(int margin, int border) {
    // Example: margin 100 with border 75 gives 25; margin 50 gives 0.
    return std::max(0, margin - border);
}

// One axis of the card rectangle: its own size, cut at the printable area,
// then kept off the far margin when it would run into it.
int cardExtent(int size, int start, int printable, int farMargin, int border) {
    // The extent stops 2 pixels short of the printable edge. Example: printable 4800, start 0,
    // size 5100 gives 4798; a far margin of 300 with border 75 reaches 225 in, and 4800 - 225 <
    // 4798, so the extent becomes 4573.
    int extent = std::min(size, printable - 2 - start);
    const int far = intoPrintable(farMargin, border);
    if (far > 0 && printable - far < start + extent)
        extent -= far;
    return extent;
}

} // namespace

PrintRect ReportPrintRect(const PrinterMetrics& printer, const Margins& margins) {
    PrintRect rect;
    rect.left = intoPrintable(margins.left, printer.offsetX);
    rect.top = intoPrintable(margins.top, printer.offsetY);
    // The same 2 pixels are kept off the printable area's right and bottom edges as for the cards.
    rect.width = printer.horzRes - 2 - rect.left - intoPrintable(margins.right, printer.offsetX);
    rect.height = printer.vertRes - 2 - rect.top - intoPrintable(margins.bottom, printer.offsetY);
    return rect;
}

PrintRect CardPrintRect(const PrinterMetrics& printer, const Margins& margins, int cardWidth,
                        int cardHeight) {
    PrintRect rect;
    rect.left = intoPrintable(margins.left, printer.offsetX);
    rect.top = intoPrintable(margins.top, printer.offsetY);
    rect.width = cardExtent(cardWidth, rect.left, printer.horzRes, margins.right, printer.offsetX);
    rect.height =
        cardExtent(cardHeight, rect.top, printer.vertRes, margins.bottom, printer.offsetY);
    return rect;
}

const QList<CardPrintoutSize>& CardPrintoutSizes() {
    // The list is built once, on first call.
    static const QList<CardPrintoutSize> sizes = [] {
        const auto size = [](const char* text, double width, double height) {
            // Only the full-page sizes get the allowance.
            const double allowance = width >= 8.5 ? 1.5 : 0.0;
            return CardPrintoutSize{QString::fromLatin1(text), width, height, allowance};
        };
        return QList<CardPrintoutSize>{
            size("Letter (8.5X11)", 8.5, 11),
            size("Letter Half (5.5X8.5)", 5.5, 8.5),
            size("Bilfold (3.75X6.75)", 3.75, 6.75),
            size("Pocket (3X5)", 3, 5),
            size("At-A-Glance Passport (3.75X6.75)", 3.75, 6.75),
            size("At-A-Glance Companion (5.5X8.5)", 5.5, 8.5),
            size("At-A-Glance Folio (8.5X11)", 8.5, 11),
            size("Day Runner Running Mate (3.75X6.75)", 3.75, 6.75),
            size("Day Runner Classic (5.5X8.5)", 5.5, 8.5),
            size("Day Runner EntrePreneur (8.5X11)", 8.5, 11),
            size("Day-Timer Sr. Pocket (3.75X6.75)", 3.75, 6.75),
            size("Day-Timer Sr. Desk (8.5X11)", 8.5, 11),
            size("Day-Timer Jr. Pocket (3X5)", 3, 5),
            size("Day-Timer Jr. Desk (5.5X8.5)", 5.5, 8.5),
            size("Franklin Classic (5.5X8.5)", 5.5, 8.5),
            size("Franklin Monarch (8.5X11)", 8.5, 11),
        };
    }();
    return sizes;
}

const CardPrintoutSize& CardPrintoutSizeAt(int index) {
    const auto& sizes = CardPrintoutSizes();
    // Any index outside the list falls back to the first entry, Letter.
    return sizes.at(index >= 0 && index < sizes.size() ? index : 0);
}

} // namespace mobrivex
