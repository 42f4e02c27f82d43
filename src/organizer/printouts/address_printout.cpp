/*
 * Lays out and draws the address printout in printer pixels. Fonts are built once from the job's
 * choices at the printer's vertical resolution, and MeasuresFor takes its line heights from fonts
 * built the same way, so the layout and the drawing agree. The constructor sets exactly one of
 * list_ and cards_ according to the job's style, and PageCount and DrawPage dispatch on which one
 * is set. All text goes through drawFitted, which shortens it to the cell's width and clips it to
 * the cell.
 */
#include "organizer/printouts/address_printout.h"

#include "platform/core/rounding.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace mobrivex {

namespace {

// Heights of a line of text are taken from this sample.
const QString SampleText = QStringLiteral("WgpMyA");

int lineHeight(const QFont& font) {
    // The height of the sample's bounding rectangle in this font serves as one line's height.
    return QFontMetrics(font).boundingRect(SampleText).height();
}

QList<int> bodyLineCounts(const QList<AddressPrintRecord>& records) {
    QList<int> counts;
    for (const AddressPrintRecord& record : records)
        counts << int(record.cardLines.size());
    return counts;
}

// The area the printout uses: the dialog's rectangle less one pixel each way.
PrintRect usedArea(const PrintRect& area) {
    return {area.left, area.top, area.width - 1, area.height - 1};
}

} // namespace

QFont PrinterFont(const FontChoice& choice, int logPixelsY) {
    QFont font(choice.family);
    // Points to pixels at 72 points an inch, rounded and at least 1: 10 points at 600 dpi gives
    // 83.33, so 83 pixels.
    font.setPixelSize(std::max(1, roundToInt(choice.pointSize * logPixelsY / 72.0L)));
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    return font;
}

FontChoice FooterFont() {
    return {QStringLiteral("Arial"), 8};
}

PrintMeasures MeasuresFor(const AddressPrintSettings& settings, int logPixelsY) {
    // Uses the same PrinterFont conversion as the constructor's fonts, so the measured heights
    // match the fonts that draw.
    return {logPixelsY, lineHeight(PrinterFont(settings.headingFont, logPixelsY)),
            lineHeight(PrinterFont(settings.bodyFont, logPixelsY)),
            lineHeight(PrinterFont(FooterFont(), logPixelsY))};
}

AddressPrintout::AddressPrintout(const AddressPrintJob& job, QList<AddressPrintRecord> records)
    : job_(job), records_(std::move(records)),
      headingFont_(PrinterFont(job.settings.headingFont, job.printer.logPixelsY)),
      bodyFont_(PrinterFont(job.settings.bodyFont, job.printer.logPixelsY)),
      footerFont_(PrinterFont(FooterFont(), job.printer.logPixelsY)),
      measures_(MeasuresFor(job.settings, job.printer.logPixelsY)) {
    const PrintRect area = usedArea(job.area);
    if (job.style == AddressPrintJob::Style::List)
        list_.emplace(area, measures_, int(job.settings.fieldList().chosen().size()),
                      int(records_.size()));
    else
        cards_.emplace(area, measures_, bodyLineCounts(records_), job.settings.sections);
}

int AddressPrintout::PageCount() const {
    // Relies on the constructor having set one of the two layouts, which both of its branches do.
    return list_ ? list_->pageCount() : cards_->pageCount();
}

void AddressPrintout::DrawPage(QPainter& painter, int page, const QDateTime& printedAt) const {
    // A page outside 0 to PageCount() - 1 draws nothing.
    if (page < 0 || page >= PageCount())
        return;
    painter.save();
    // The pen widens with resolution: 600 dpi gives 4 pixels, and anything under 300 dpi gives 1.
    painter.setPen(QPen(Qt::black, std::max(1, job_.printer.logPixelsY / 150)));
    painter.setBrush(Qt::NoBrush);
    if (list_) {
        drawListPage(painter, page);
        drawFooter(painter, list_->footer(), printedAt);
    } else {
        drawCardPage(painter, page);
        drawFooter(painter, cards_->footer(), printedAt);
    }
    painter.restore();
}

void AddressPrintout::drawFitted(QPainter& painter, const QFont& font, const QRect& cell,
                                 const QString& text) const {
    const QFontMetrics metrics(font);
    // Text is measured with the same font it is drawn in, so the fitted text fits the cell as
    // printed.
    const QString fitted = FitTextToWidth(
        text, cell.width(), [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
    // Saving and restoring keeps this cell's font and clip from reaching the next drawing.
    painter.save();
    painter.setFont(font);
    painter.setClipRect(cell);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, fitted);
    painter.restore();
}

void AddressPrintout::drawListPage(QPainter& painter, int pageIndex) const {
    const ListLayout& layout = *list_;
    const ListPage page = layout.page(pageIndex);
    const QStringList fields =
        job_.settings.fieldList().chosen().mid(page.firstField, page.fieldCount);
    for (int k = 0; k < fields.size(); ++k)
        drawFitted(painter, headingFont_, layout.headingCell(k), fields.at(k));
    for (int r = 0; r < page.recordCount; ++r) {
        const AddressPrintRecord& record = records_.at(page.firstRecord + r);
        for (int k = 0; k < fields.size(); ++k) {
            // A field the record lacks gives an empty list, and lines.value(0) then draws an empty
            // string; beyond two lines, only the first two are drawn.
            const QStringList lines = record.values.value(fields.at(k));
            if (lines.size() > 1) {
                drawFitted(painter, bodyFont_, layout.firstLineCell(r, k), lines.at(0));
                drawFitted(painter, bodyFont_, layout.secondLineCell(r, k), lines.at(1));
            } else {
                drawFitted(painter, bodyFont_, layout.singleLineCell(r, k), lines.value(0));
            }
        }
    }
    // Frames and rules are drawn after the text, on top of it.
    const QRect frame = layout.frame();
    painter.drawRect(layout.outerFrame());
    painter.drawRect(frame);
    for (int top : layout.ruleTops())
        painter.drawLine(frame.left(), top, frame.left() + frame.width(), top);
    for (int left : layout.columnRuleLefts())
        painter.drawLine(left, frame.top(), left, frame.top() + frame.height());
}

void AddressPrintout::drawCardPage(QPainter& painter, int page) const {
    const CardLayout& layout = *cards_;
    const QRect card = layout.card();
    painter.save();
    // The clip is one pixel wider and taller than the card, so lines along its right and bottom
    // edge are not cut away.
    painter.setClipRect(card.adjusted(0, 0, 1, 1));
    const QColor band = QApplication::palette().color(QPalette::Button);
    for (const CardPlacement& placement : layout.placementsOn(page)) {
        const AddressPrintRecord& record = records_.at(placement.entry);
        const QRect cell = layout.lineRect(placement);
        if (placement.heading()) {
            painter.fillRect(cell, band);
            drawFitted(painter, headingFont_,
                       cell.adjusted(measures_.gap(), measures_.gap() / 2, 0, 0), record.heading);
            // The layout decides whether a heading gets a top rule; every heading gets a bottom
            // rule.
            if (layout.headingTopRule(placement))
                painter.drawLine(cell.left(), cell.top(), cell.left() + cell.width(), cell.top());
            const int bottom = cell.top() + cell.height();
            painter.drawLine(cell.left(), bottom, cell.left() + cell.width(), bottom);
        } else {
            // Body lines are inset by the gap and half the card gap; headings use half the gap
            // instead.
            drawFitted(painter, bodyFont_,
                       cell.adjusted(measures_.gap(), measures_.cardGap() / 2, 0, 0),
                       record.cardLines.at(placement.line).printed());
        }
    }
    painter.restore();
    // The card's frame is drawn after the clip is restored.
    painter.drawRect(card);
}

void AddressPrintout::drawFooter(QPainter& painter, const QRect& cell,
                                 const QDateTime& printedAt) const {
    drawFitted(painter, footerFont_, cell, PrintedOnText(printedAt));
}

} // namespace mobrivex
