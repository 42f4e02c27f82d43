#pragma once

#include <QList>
#include <QString>

namespace mobrivex {

// What the address printouts need of a printer, in its pixels: the
// resolution, the printable area and the unprintable border to its left and
// top. The paper is as wide as the printable area plus the border on both sides.
struct PrinterMetrics {
    int logPixelsY = 0;
    int horzRes = 0;
    int vertRes = 0;
    int offsetX = 0;
    int offsetY = 0;

    int physicalWidth() const { return 2 * offsetX + horzRes; }
    int physicalHeight() const { return 2 * offsetY + vertRes; }
    bool operator==(const PrinterMetrics&) const = default;
};

// Every inch value, horizontal ones included, is converted with the vertical
// resolution, as the printouts have always done.
int InchesToPixels(double inches, int logPixelsY);

// A margin typed in inches.
struct MarginText {
    enum class State { Valid, NotANumber, Negative };
    State state = State::Valid;
    double inches = 0;
};
MarginText ParseMarginText(const QString& text);
// The warnings of a margin that cannot be used, as the style dialogs show them.
QString MarginTextWarning(const QString& text, MarginText::State state);

struct Margins {
    int top = 0;
    int right = 0;
    int left = 0;
    int bottom = 0;
    bool operator==(const Margins&) const = default;
};

// The content the margins must leave room for, in inches, and how far the
// check lets the content run past the paper (a full-page card printout may
// use the paper's own edge as its margin).
struct ContentSize {
    double widthInches = 0;
    double heightInches = 0;
    double allowanceInches = 0;
};
// A list report needs at least 3 by 5 inches.
inline constexpr ContentSize ReportContentSize{3.0, 5.0, 0.0};

enum class MarginFit { Fits, TooWide, TooTall };
MarginFit CheckMargins(const PrinterMetrics& printer, const Margins& margins,
                       const ContentSize& content);

// Left, top, width and height in printer pixels from the printable area's
// corner.
struct PrintRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const PrintRect&) const = default;
};

// The list report fills the page inside the margins. A margin that lies
// inside the unprintable border counts as that border, on every side.
PrintRect ReportPrintRect(const PrinterMetrics& printer, const Margins& margins);
// A card printout takes its own size from the top left margin corner, cut
// at the printable area and kept off the right and bottom margins.
PrintRect CardPrintRect(const PrinterMetrics& printer, const Margins& margins, int cardWidth,
                        int cardHeight);

// The card printout sizes, in inches; the full-page ones may run 1.5 inch
// past the paper in the margin check.
struct CardPrintoutSize {
    QString text;
    double widthInches = 0;
    double heightInches = 0;
    double allowanceInches = 0;

    ContentSize content() const { return {widthInches, heightInches, allowanceInches}; }
};
const QList<CardPrintoutSize>& CardPrintoutSizes();
// The size of an index of the list; the first for an index outside it.
const CardPrintoutSize& CardPrintoutSizeAt(int index);

} // namespace mobrivex
