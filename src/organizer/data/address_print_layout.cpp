/*
 * Turns a printable area and font heights into pixel geometry for two printouts: a framed list
 * report with up to four fields across each page, and a flow of card entries. Distances are shares
 * of the gap G, which comes from the printer's vertical resolution and is rounded with roundToInt.
 * ListLayout computes its column width, page split and frame once in the constructor; page() maps
 * a page index to a record group and a field sheet, and the cell rectangles are then read for each
 * row and column. CardLayout places every heading and body line when it is built, and its other
 * calls only read that plan.
 */
#include "organizer/data/address_print_layout.h"

#include "platform/core/locale_provider.h"
#include "platform/core/rounding.h"

#include <algorithm>

namespace mobrivex {

int PrintMeasures::gap() const {
    // At 600 dpi this is 600 * 0.09375 = 56.25 pixels before rounding.
    return roundToInt(logPixelsY * 0.09375L);
}

int PrintMeasures::inset() const {
    // The inset is 0.7 of the already rounded gap; a gap of 56 gives 39.2 before rounding.
    return roundToInt(gap() * 0.7L);
}

int PrintMeasures::cardGap() const {
    // At 600 dpi this is 37.5 pixels before rounding.
    return roundToInt(logPixelsY * 0.0625L);
}

namespace {

int share(long double value) {
    return roundToInt(value);
}

QRect between(int left, int top, int right, int bottom) {
    // Builds a QRect from its edges; the right and bottom edges are exclusive, so the width is
    // right - left.
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// ---- List report ------------------------------------------------------------

ListLayout::ListLayout(const PrintRect& area, const PrintMeasures& measures, int fieldCount,
                       int recordCount)
    : area_(area), m_(measures), fieldCount_(std::max(0, fieldCount)),
      recordCount_(std::max(0, recordCount)) {
    const int G = m_.gap();
    const int I = m_.inset();
    const int H = m_.headingHeight;
    // Four columns share the width left after four gaps. For an area 4800 wide with G 56, C is
    // (4800 - 224) / 4 = 1144.
    columnWidth_ = (area.width - 4 * G) / 4;
    // A row holds two body lines and one and a half gaps. It is at least 1 pixel so the division
    // below stays defined.
    rowHeight_ = std::max(1, share(1.5L * G + 2 * m_.bodyHeight));
    // Sheets per group are rounded up: 9 fields need 3 sheets, and zero fields still get 1.
    sheets_ = std::max(1, (fieldCount_ + 3) / 4);
    // A page too short for one row still takes one, clipped: the page count
    // stays finite.
    rowsPerPage_ =
        std::max(1, (area.height - H - share(1.5L * G) - m_.footerHeight - 2 * I) / rowHeight_);
    // Records are rounded up into groups of N rows. Zero records give zero groups, and so a page
    // count of 0.
    const int groups = (recordCount_ + rowsPerPage_ - 1) / rowsPerPage_;
    pageCount_ = groups * sheets_;
    const int top = area.top + I;
    frame_ = between(area.left + I, top, area.left + area.width - I,
                     top + H + G + rowsPerPage_ * rowHeight_);
}

ListPage ListLayout::page(int index) const {
    ListPage page;
    // Pages run sheet by sheet within a group. With 3 sheets, page 4 is group 1, sheet 1: its
    // records start at N and its fields run from 4 to 7.
    page.group = index / sheets_;
    page.sheet = index % sheets_;
    page.firstRecord = page.group * rowsPerPage_;
    // Clamping gives the last group its remaining records and an index past the end zero records.
    page.recordCount = std::clamp(recordCount_ - page.firstRecord, 0, rowsPerPage_);
    page.firstField = 4 * page.sheet;
    page.fieldCount = std::clamp(fieldCount_ - page.firstField, 0, 4);
    return page;
}

QRect ListLayout::outerFrame() const {
    const int I = m_.inset();
    return frame_.adjusted(-I, -I, I, I);
}

int ListLayout::cellLeft(int column, double gapShare) const {
    // gapShare sets the left padding: 1.0 G for headings and 0.9 G for record cells. The right
    // edge stays 0.7 G clear of the next column rule.
    return frame_.left() + column * columnWidth_ + share(gapShare * m_.gap());
}

int ListLayout::cellRight(int column) const {
    return frame_.left() + (column + 1) * columnWidth_ - share(0.7L * m_.gap());
}

int ListLayout::rowTop(int row) const {
    return frame_.top() + m_.headingHeight + m_.gap() + row * rowHeight_;
}

QRect ListLayout::headingCell(int column) const {
    return between(cellLeft(column, 1.0), frame_.top() + share(0.65L * m_.gap()), cellRight(column),
                   frame_.top() + m_.headingHeight + m_.gap());
}

QRect ListLayout::singleLineCell(int row, int column) const {
    // A single-line value starts one gap and half a body line below the row top.
    const int top = rowTop(row) + share(m_.gap() + 0.5L * m_.bodyHeight);
    return between(cellLeft(column, 0.9), top, cellRight(column), top + rowHeight_);
}

QRect ListLayout::firstLineCell(int row, int column) const {
    const int top = rowTop(row) + share(0.5L * m_.gap());
    return between(cellLeft(column, 0.9), top, cellRight(column), top + m_.bodyHeight + m_.gap());
}

QRect ListLayout::secondLineCell(int row, int column) const {
    const int top = rowTop(row) + m_.gap() + m_.bodyHeight;
    return between(cellLeft(column, 0.9), top, cellRight(column), top + m_.bodyHeight + m_.gap());
}

QList<int> ListLayout::ruleTops() const {
    QList<int> tops;
    // There is one rule at the top of every row slot on the page, including the slots a last page
    // leaves empty.
    for (int row = 0; row < rowsPerPage_; ++row)
        tops << rowTop(row);
    return tops;
}

QList<int> ListLayout::columnRuleLefts() const {
    // The three rules stand on the column boundaries, not on the cell edges.
    return {frame_.left() + columnWidth_, frame_.left() + 2 * columnWidth_,
            frame_.left() + 3 * columnWidth_};
}

QRect ListLayout::footer() const {
    const int I = m_.inset();
    const int G = m_.gap();
    return between(frame_.left() - I, frame_.top() + frame_.height() + I + G,
                   frame_.left() + frame_.width() + I, area_.top + area_.height + 3 * G);
}

// ---- Cards --------------------------------------------------------------------

CardLayout::CardLayout(const PrintRect& area, const PrintMeasures& measures,
                       const QList<int>& bodyLineCounts, CardSections sections)
    : area_(area), m_(measures) {
    // The card ends one footer line and half a gap above the bottom of the area; a negative height
    // becomes 0.
    const int usable = std::max(0, area.height - m_.footerHeight - share(0.5L * m_.gap()));
    card_ = QRect(area.left, area.top, area.width, usable);
    const int headingLine = m_.headingHeight + m_.gap();
    const int bodyLine = m_.bodyHeight + m_.cardGap();
    int page = 0;
    int y = 0;
    for (int entry = 0; entry < bodyLineCounts.size(); ++entry) {
        // With NewPagePerEntry, each entry after the first starts a fresh page unless the current
        // page is still empty.
        if (entry > 0 && sections == CardSections::NewPagePerEntry && y > 0) {
            ++page;
            y = 0;
        }
        // A name heading wants room for itself and two more lines below it.
        place(entry, -1, headingLine, 3 * headingLine, page, y);
        for (int line = 0; line < bodyLineCounts.at(entry); ++line)
            place(entry, line, bodyLine, bodyLine, page, y);
    }
    // With no entries there are no pages; otherwise the count is the last page index plus one.
    pageCount_ = placements_.isEmpty() ? 0 : page + 1;
}

void CardLayout::place(int entry, int line, int height, int minimumRoom, int& page, int& y) {
    // A line taller than a whole page goes on an empty page all the same,
    // clipped there, so that every line finds its page.
    if (usableHeight() - y < minimumRoom && y > 0) {
        ++page;
        y = 0;
    }
    // The first placement on a page has y 0, so the bookmarks list where each page begins.
    if (y == 0)
        bookmarks_ << CardBookmark{entry, line};
    placements_ << CardPlacement{entry, line, page, y, height};
    y += height;
}

QList<CardPlacement> CardLayout::placementsOn(int page) const {
    QList<CardPlacement> onPage;
    for (const CardPlacement& placement : placements_)
        if (placement.page == page)
            onPage << placement;
    return onPage;
}

QRect CardLayout::lineRect(const CardPlacement& placement) const {
    return QRect(card_.left(), card_.top() + placement.top, card_.width(), placement.height);
}

bool CardLayout::headingTopRule(const CardPlacement& placement) const {
    // A heading at the top of a page has top 0, so any top above 5 pixels counts as lying below
    // the card's top edge.
    return placement.top > 5;
}

QRect CardLayout::footer() const {
    const int G = m_.gap();
    // This matches the list footer, but it starts half a gap below the card and is as wide as the
    // card.
    return between(card_.left(), card_.top() + card_.height() + share(0.5L * G),
                   card_.left() + card_.width(), area_.top + area_.height + 3 * G);
}

// ---- Texts --------------------------------------------------------------------

QString FitTextToWidth(const QString& text, int width,
                       const std::function<int(const QString&)>& measure) {
    // Leading blanks indent the text (a memo's later lines) and are kept.
    qsizetype indentLength = 0;
    while (indentLength < text.size() && text.at(indentLength) == QLatin1Char(' '))
        ++indentLength;
    const QString indent = text.left(indentLength);
    // Runs of blanks between words collapse to one, so the width test measures the text as it will
    // print.
    const QStringList words = text.mid(indentLength).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    const QString whole = indent + words.join(QLatin1Char(' '));
    // The test is strict: a text exactly as wide as the cell counts as too wide.
    if (measure(whole) < width)
        return whole;
    const QString more = QStringLiteral(" ...");
    QString fitted = indent + words.first();
    int next = 1;
    // A further word is kept only if it still fits with " ..." after it, so the ellipsis always
    // has room. With words "Main", "Street" and "North" and room only for "Main Street ...", the
    // result is "Main Street ...".
    while (next < words.size() &&
           measure(fitted + QLatin1Char(' ') + words.at(next) + more) < width)
        fitted += QLatin1Char(' ') + words.at(next++);
    return next < words.size() ? fitted + more : fitted;
}

QString PrintedOnText(const QDateTime& moment) {
    const LocaleValues& locale = LocaleProvider::current();
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Midnight and noon print as 12: hour 0 gives 12 am and hour 12 gives 12 pm.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("Printed by Quilvane on %1, %2 %3, %4 at %5:%6 %7.")
        .arg(locale.longDayNames.value(date.dayOfWeek() % 7))
        .arg(locale.longMonthNames.value(date.month() - 1))
        .arg(date.day())
        .arg(date.year())
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

} // namespace mobrivex
