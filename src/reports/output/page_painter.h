#pragma once

#include "reports/output/report_output.h"
#include "reports/output/text_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <memory>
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

// Where a page has been painted, in device pixels, by strips across it, so
// that a fill can tell cheaply whether anything lies under it.
class PaintedArea {
public:
    // A bare page, in strips of the given height.
    void Clear(int stripHeight);
    void Add(const QRect& rect);
    // All of the page, for painting that is not told apart.
    void AddAll() { all_ = true; }
    bool Touches(const QRect& rect) const;

private:
    static constexpr int MostStrips = 4096;
    int StripOf(int y) const;

    int stripHeight_ = 1;
    bool all_ = false;
    std::vector<std::vector<QRect>> strips_;
};

// Paints what a report run prints on the canvas of the open page (the
// recording of a prepared page, or the printer's own page), at the page's
// scale. Without an open page it paints nothing. A white fill on paper
// that nothing has been painted on is left out: it cannot show, and every
// label and band of a list would otherwise paint one.
class PagePainter {
public:
    explicit PagePainter(const DeviceScale& scale) : scale_(scale) {}
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // For painting of the caller's own: the page counts as painted all over,
    // and its state as unknown.
    QPainter* Canvas();
    // A new page's canvas, or none.
    void SetCanvas(QPainter* canvas);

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
        RpFontMeasure DeviceMeasure;
        qreal Ascent;
    };
    DeviceText& DeviceTextFor(const QFont& font);

    const DeviceScale& scale_;
    QPainter* canvas_ = nullptr;
    // The font last made sure of on the canvas: comparing fonts is costly.
    const DeviceText* canvasFont_ = nullptr;
    mutable PaintedArea painted_;
    // The few fonts of a report, each made once; kept in place, as each
    // measure grows as it is used.
    std::vector<std::unique_ptr<DeviceText>> fonts_;
};

} // namespace mobrivex
