/*
 * Maps native positions (tenths of a millimetre, 254 per inch) to device pixels and paints text,
 * fills, frames and shapes with a QPainter. Each drawing call records its pixel bounds, padded for
 * antialiasing, in PaintedArea. PaintedArea files rectangles into horizontal strips, so a lookup
 * scans only the strips it crosses. Fill uses this record to skip white fills over parts of the
 * page that were never painted. Drawing calls do nothing until SetCanvas gives a painter, and
 * SetCanvas also clears the record. Canvas hands out the painter for free drawing, so it marks the
 * whole page as painted.
 */
#include "reports/output/page_painter.h"

#include "platform/core/rounding.h"
#include "reports/output/frames.h"
#include "reports/output/text_metrics.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mobrivex {

namespace {

constexpr long double NativePerInch = 254;

} // namespace

// ---- DeviceScale ----------------------------------------------------------------

int DeviceScale::XPos(long double x) const {
    return roundToInt((x - LeftOffset) * XFactor);
}

int DeviceScale::YPos(long double y) const {
    return roundToInt((y - TopOffset) * YFactor);
}

int DeviceScale::XSize(long double width) const {
    return roundToInt(width * XFactor);
}

int DeviceScale::YSize(long double height) const {
    return roundToInt(height * YFactor);
}

// The right and bottom edges are placed as coordinates rather than scaled as sizes, so neighbours
// meet. With offset 0 and factor 0.13, the span 10..20 maps to pixels 1..3 (width 2), while
// XSize(10) alone is 1, and a rectangle starting at 20 starts at pixel 3.
QRect DeviceScale::Rect(const NativeRect& area) const {
    const int x = XPos(area.Left);
    const int y = YPos(area.Top);
    return QRect(x, y, XPos(area.Left + area.Width) - x, YPos(area.Top + area.Height) - y);
}

// ---- PaintedArea ----------------------------------------------------------------

void PaintedArea::Clear(int stripHeight) {
    // A height of at least 1 keeps StripOf from dividing by zero. Strip vectors are emptied but
    // kept for reuse.
    stripHeight_ = std::max(1, stripHeight);
    all_ = false;
    for (std::vector<QRect>& strip : strips_)
        strip.clear();
}

int PaintedArea::StripOf(int y) const {
    // Rows outside the strip range clamp to the first or last strip, so those strips can hold
    // rectangles far outside their band.
    return std::clamp(y / stripHeight_, 0, MostStrips - 1);
}

void PaintedArea::Add(const QRect& rect) {
    if (all_ || rect.isEmpty())
        return;
    const int last = StripOf(rect.bottom());
    // Strips are added as needed up to the last one the rectangle reaches, and the rectangle is
    // stored in every strip it spans.
    if (static_cast<int>(strips_.size()) <= last)
        strips_.resize(last + 1);
    for (int strip = StripOf(rect.top()); strip <= last; ++strip)
        strips_[strip].push_back(rect);
}

bool PaintedArea::Touches(const QRect& rect) const {
    if (all_)
        return true;
    // The limit stops at the last existing strip, so strips that were never filled are not
    // indexed.
    const int last = std::min(StripOf(rect.bottom()), static_cast<int>(strips_.size()) - 1);
    for (int strip = StripOf(rect.top()); strip <= last; ++strip) {
        for (const QRect& painted : strips_[strip]) {
            if (painted.intersects(rect))
                return true;
        }
    }
    return false;
}

// ---- PagePainter ----------------------------------------------------------------

namespace {

// Room round what is marked painted, for antialiased edges.
constexpr int EdgePixels = 2;

bool isWhite(const QColor& color) {
    // Only opaque white counts; an invalid colour or any transparency does not.
    return color.isValid() && color.rgba() == qRgba(255, 255, 255, 255);
}

} // namespace

QPainter* PagePainter::Canvas() {
    // The caller may draw anything, so the page counts as painted and the cached font is
    // forgotten.
    painted_.AddAll();
    canvasFont_ = nullptr;
    return canvas_;
}

void PagePainter::SetCanvas(QPainter* canvas) {
    canvas_ = canvas;
    canvasFont_ = nullptr;
    // Strips of about an eighth of an inch.
    if (canvas_)
        painted_.Clear(canvas_->device()->logicalDpiY() / 8);
}

PagePainter::DeviceText& PagePainter::DeviceTextFor(const QFont& font) {
    // Entries are keyed by the dpi from the scale, the device's own dpi and the font. unique_ptr
    // keeps each entry at one address as fonts_ grows, and canvasFont_ depends on that.
    const int dpi = roundToInt(scale_.YFactor * NativePerInch);
    const int deviceDpi = canvas_->device()->logicalDpiY();
    for (const auto& known : fonts_) {
        if (known->Dpi == dpi && known->DeviceDpi == deviceDpi && known->Font == font)
            return *known;
    }
    const QFont deviceFont = DeviceFont(font, dpi, *canvas_->device());
    fonts_.push_back(std::unique_ptr<DeviceText>(new DeviceText{
        font, dpi, deviceDpi, deviceFont, RpFontMeasure(deviceFont, canvas_->device()),
        ReferenceMetrics(font).ascent() * dpi / RpReferenceDpi}));
    return *fonts_.back();
}

void PagePainter::Text(long double x, long double y, const QFont& font, TAlignment alignment,
                       const QString& text) {
    if (!canvas_)
        return;
    DeviceText& device = DeviceTextFor(font);
    // A picture records every change of state: only real changes are made.
    if (canvasFont_ != &device) {
        if (canvas_->font() != device.DeviceFont)
            canvas_->setFont(device.DeviceFont);
        canvasFont_ = &device;
    }
    static const QPen black(Qt::black);
    if (canvas_->pen() != black)
        canvas_->setPen(black);
    // Right alignment moves the start back by the whole advance, and centring by half. The y
    // origin is the top plus the ascent because drawText takes the baseline.
    qreal left = scale_.XPos(x);
    if (alignment == TAlignment::taRightJustify)
        left -= device.DeviceMeasure.Metrics().horizontalAdvance(text);
    else if (alignment == TAlignment::taCenter)
        left -= device.DeviceMeasure.Metrics().horizontalAdvance(text) / 2;
    const QPointF origin(left, scale_.YPos(y) + device.Ascent);
    // Without an ink bound the whole page is marked as painted, which ends the skipping of white
    // fills on this page.
    if (const std::optional<QRectF> ink = device.DeviceMeasure.InkBound(text))
        painted_.Add(ink->translated(origin).toAlignedRect().adjusted(-EdgePixels, -EdgePixels,
                                                                      EdgePixels, EdgePixels));
    else
        painted_.AddAll();
    canvas_->drawText(origin, text);
}

void PagePainter::Fill(const NativeRect& area, const QColor& color) {
    if (!canvas_)
        return;
    const QRect rect = scale_.Rect(area);
    // A white fill over pixels that were never painted is skipped. normalized() gives rectangles
    // with negative size their true extent for the test and the record.
    if (isWhite(color) && !painted_.Touches(rect.normalized()))
        return;
    canvas_->fillRect(rect, color);
    painted_.Add(rect.normalized());
}

void PagePainter::Frame(const TRpFrame& frame, const NativeRect& area) {
    if (!canvas_)
        return;
    const QRect rect = scale_.Rect(area);
    frame.PaintIt(*canvas_, rect, scale_.XFactor, scale_.YFactor);
    const int thickness =
        TRpFrame::LineThickness(frame.Width, std::max(scale_.XFactor, scale_.YFactor));
    const int margin = thickness + EdgePixels;
    painted_.Add(rect.adjusted(-margin, -margin, margin, margin));
}

void PagePainter::Shape(TRpShapeType shape, const QPen& pen, const QBrush& brush,
                        const NativeRect& area) {
    if (!canvas_)
        return;
    // The outline keeps inside the area, as the old platform drew it.
    const QRect inside = scale_.Rect(area).adjusted(0, 0, -1, -1);
    const int l = inside.left();
    const int t = inside.top();
    const int r = inside.right();
    const int b = inside.bottom();
    // The middle lines come from the native midpoint, not from the rectangle shrunk by one pixel.
    const int middleX = scale_.XPos(area.Left + area.Width * 0.5L);
    const int middleY = scale_.YPos(area.Top + area.Height * 0.5L);
    canvas_->setPen(pen);
    canvas_->setBrush(brush);
    const int margin = static_cast<int>(std::ceil(pen.widthF())) + EdgePixels;
    // The area is recorded before drawing, widened by the pen width rounded up plus the edge room.
    painted_.Add(inside.adjusted(-margin, -margin, margin, margin));
    switch (shape) {
    case TRpShapeType::rpsRectangle:
        canvas_->drawRect(inside);
        break;
    case TRpShapeType::rpsCircle:
        canvas_->drawEllipse(inside);
        break;
    case TRpShapeType::rpsVertLine:
        canvas_->drawLine(middleX, t, middleX, b);
        break;
    case TRpShapeType::rpsHorLine:
        canvas_->drawLine(l, middleY, r, middleY);
        break;
    case TRpShapeType::rpsTopAndBottom:
        canvas_->drawLine(l, t, r, t);
        canvas_->drawLine(l, b, r, b);
        break;
    case TRpShapeType::rpsRightAndLeft:
        canvas_->drawLine(l, t, l, b);
        canvas_->drawLine(r, t, r, b);
        break;
    }
    canvas_->setBrush(Qt::NoBrush);
}

} // namespace mobrivex
