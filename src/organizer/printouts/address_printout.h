#pragma once

#include "organizer/data/address_print_layout.h"
#include "organizer/data/address_print_records.h"
#include "organizer/data/address_print_settings.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <optional>

class QPainter;

namespace mobrivex {

// A font sized in printer pixels, so that it measures and draws alike on the
// printer and, scaled, on the preview.
QFont PrinterFont(const FontChoice& font, int logPixelsY);
// The footer's font: Arial, 8 points, not bold.
FontChoice FooterFont();
PrintMeasures MeasuresFor(const AddressPrintSettings& settings, int logPixelsY);

// The address printout of one job, laid out once in printer pixels: a list
// report or address cards. Any page draws alone, on the printer as it is or
// on the preview through a painter scaled down to the screen.
class AddressPrintout {
public:
    AddressPrintout(const AddressPrintJob& job, QList<AddressPrintRecord> records);

    const AddressPrintJob& Job() const { return job_; }
    int PageCount() const;
    // The painter draws in printer pixels from the printable area's corner.
    void DrawPage(QPainter& painter, int page, const QDateTime& printedAt) const;

private:
    void drawListPage(QPainter& painter, int page) const;
    void drawCardPage(QPainter& painter, int page) const;
    void drawFooter(QPainter& painter, const QRect& cell, const QDateTime& printedAt) const;
    void drawFitted(QPainter& painter, const QFont& font, const QRect& cell,
                    const QString& text) const;

    AddressPrintJob job_;
    QList<AddressPrintRecord> records_;
    QFont headingFont_;
    QFont bodyFont_;
    QFont footerFont_;
    PrintMeasures measures_;
    std::optional<ListLayout> list_;
    std::optional<CardLayout> cards_;
};

} // namespace mobrivex
