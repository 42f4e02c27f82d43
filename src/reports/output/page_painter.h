#pragma once

#include "reports/output/report_output.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <vector>

class QPainter;

namespace mobrivex {

// How Native units (tenths of a millimetre) become the device pixels of a
// page: pixels per tenth of a millimetre across and down, and the margins
// the device cannot print on, in tenths of a millimetre.
struct DeviceScale {
    long double XFactor = 1;
    long double YFactor = 1;
    int LeftOffset = 0;
    int TopOffset = 0;

    int XPos(long double x) const;
    int YPos(long double y) const;
    int XSize(long double width) const;
    int YSize(long double height) const;
    // The pixels an area covers: its right() and bottom() are the last
    // pixels inside.
    QRect Rect(const NativeRect& area) const;
};

// Paints what a report run prints on the canvas of the open page (the
// recording of a prepared page, or the printer's own page), at the page's
// scale. Without an open page it paints nothing.
class PagePainter {
public:
    explicit PagePainter(const DeviceScale& scale) : scale_(scale) {}
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    QPainter* Canvas() const { return canvas_; }
    void SetCanvas(QPainter* canvas) { canvas_ = canvas; }

    // Black text at its anchor; the line's top is at Y.
    void Text(long double x, long double y, const QFont& font, TAlignment alignment,
              const QString& text);
    void Fill(const NativeRect& area, const QColor& color);
    void Frame(const TRpFrame& frame, const NativeRect& area);
    void Shape(TRpShapeType shape, const QPen& pen, const QBrush& brush, const NativeRect& area);

private:
    // A font as it draws on a device: at the page's resolution, with its
    // width measured there and its ascent taken from the reference metrics.
    struct DeviceText {
        QFont Font;
        int Dpi;
        int DeviceDpi;
        QFont DeviceFont;
        QFontMetricsF DeviceMetrics;
        qreal Ascent;
    };
    const DeviceText& DeviceTextFor(const QFont& font);

    const DeviceScale& scale_;
    QPainter* canvas_ = nullptr;
    // The few fonts of a report, each made once.
    std::vector<DeviceText> fonts_;
};

} // namespace mobrivex
