#pragma once

#include "organizer/data/address_print_settings.h"
#include "organizer/data/print_geometry.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

namespace mobrivex {

// The address printouts are laid out once in printer pixels; the printer
// draws the layout as it is and the preview draws it scaled, so both break
// pages alike.

// The measures a layout is built from: the printer's resolution and the
// heights of a line of text in the heading, body and footer fonts.
struct PrintMeasures {
    int logPixelsY = 0;
    int headingHeight = 0; // H
    int bodyHeight = 0;    // B
    int footerHeight = 0;  // F

    int gap() const;     // G, 3/32 inch
    int inset() const;   // I, the list frame's inset
    int cardGap() const; // g, 1/16 inch between card lines
};

// ---- List report ------------------------------------------------------------

// A framed table of up to four fields across; a record group whose fields
// need more than one sheet prints its next four fields on the next page.
struct ListPage {
    int group = 0;
    int sheet = 0;
    int firstRecord = 0; // 0-based
    int recordCount = 0;
    int firstField = 0; // 0-based index into the chosen fields
    int fieldCount = 0;
};

class ListLayout {
public:
    ListLayout(const PrintRect& area, const PrintMeasures& measures, int fieldCount,
               int recordCount);

    int columnWidth() const { return columnWidth_; } // C
    int rowHeight() const { return rowHeight_; }     // R
    int sheetsPerGroup() const { return sheets_; }   // S
    int rowsPerPage() const { return rowsPerPage_; } // N
    int pageCount() const { return pageCount_; }
    ListPage page(int index) const;

    QRect frame() const { return frame_; }
    QRect outerFrame() const;
    // The heading cell of column k (0..3) and the record cells of row r.
    QRect headingCell(int column) const;
    QRect singleLineCell(int row, int column) const;
    QRect firstLineCell(int row, int column) const;
    QRect secondLineCell(int row, int column) const;
    // Where the horizontal rules run and the three column rules stand.
    QList<int> ruleTops() const;
    QList<int> columnRuleLefts() const;
    QRect footer() const;

private:
    int cellLeft(int column, double gapShare) const;
    int cellRight(int column) const;
    int rowTop(int row) const;

    PrintRect area_;
    PrintMeasures m_;
    int fieldCount_;
    int recordCount_;
    int columnWidth_;
    int rowHeight_;
    int sheets_;
    int rowsPerPage_;
    int pageCount_;
    QRect frame_;
};

// ---- Cards --------------------------------------------------------------------

// One placed line of a card entry: its heading (line -1) or a body line.
struct CardPlacement {
    int entry = 0;
    int line = -1;
    int page = 0;
    int top = 0; // from the top of the card
    int height = 0;
    bool heading() const { return line < 0; }
    bool operator==(const CardPlacement&) const = default;
};

struct CardBookmark {
    int entry = 0;
    int line = -1;
    bool operator==(const CardBookmark&) const = default;
};

class CardLayout {
public:
    // Each entry is a name heading followed by its body lines.
    CardLayout(const PrintRect& area, const PrintMeasures& measures,
               const QList<int>& bodyLineCounts, CardSections sections);

    int pageCount() const { return pageCount_; }
    // Where each page begins, so that any page can be drawn alone.
    const QList<CardBookmark>& bookmarks() const { return bookmarks_; }
    const QList<CardPlacement>& placements() const { return placements_; }
    QList<CardPlacement> placementsOn(int page) const;

    // The card and its cutting line: its width, down to the usable height.
    QRect card() const { return card_; }
    int usableHeight() const { return card_.height(); }
    QRect lineRect(const CardPlacement& placement) const;
    // A heading band has a rule along its top unless it stands at the top
    // of the card.
    bool headingTopRule(const CardPlacement& placement) const;
    QRect footer() const;

private:
    void place(int entry, int line, int height, int minimumRoom, int& page, int& y);

    PrintRect area_;
    PrintMeasures m_;
    QRect card_;
    QList<CardPlacement> placements_;
    QList<CardBookmark> bookmarks_;
    int pageCount_ = 0;
};

// ---- Texts --------------------------------------------------------------------

// The text when it fits in the width; else the words that fit with " ..."
// after them. The first word is always taken (the cell clips it).
QString FitTextToWidth(const QString& text, int width,
                       const std::function<int(const QString&)>& measure);

// "Printed by Quilvane on Saturday, June 7, 2025 at 02:30 pm."
QString PrintedOnText(const QDateTime& moment);

} // namespace mobrivex
