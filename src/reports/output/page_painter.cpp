#include "reports/output/page_painter.h"

#include "platform/core/rounding.h"
#include "reports/output/frames.h"
#include "reports/output/text_metrics.h"

#include <QPainter>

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

QRect DeviceScale::Rect(const NativeRect& area) const {
    const int x = XPos(area.Left);
    const int y = YPos(area.Top);
    return QRect(x, y, XPos(area.Left + area.Width) - x, YPos(area.Top + area.Height) - y);
}

// ---- PagePainter ----------------------------------------------------------------

const PagePainter::DeviceText& PagePainter::DeviceTextFor(const QFont& font) {
    const int dpi = roundToInt(scale_.YFactor * NativePerInch);
    const int deviceDpi = canvas_->device()->logicalDpiY();
    for (const DeviceText& known : fonts_) {
        if (known.Dpi == dpi && known.DeviceDpi == deviceDpi && known.Font == font)
            return known;
    }
    const QFont deviceFont = DeviceFont(font, dpi, *canvas_->device());
    fonts_.push_back(DeviceText{font, dpi, deviceDpi, deviceFont,
                                QFontMetricsF(deviceFont, canvas_->device()),
                                ReferenceMetrics(font).ascent() * dpi / RpReferenceDpi});
    return fonts_.back();
}

void PagePainter::Text(long double x, long double y, const QFont& font, TAlignment alignment,
                       const QString& text) {
    if (!canvas_)
        return;
    const DeviceText& device = DeviceTextFor(font);
    // A picture records every change of state: only real changes are made.
    if (canvas_->font() != device.DeviceFont)
        canvas_->setFont(device.DeviceFont);
    if (canvas_->pen() != QPen(Qt::black))
        canvas_->setPen(Qt::black);
    qreal left = scale_.XPos(x);
    if (alignment == TAlignment::taRightJustify)
        left -= device.DeviceMetrics.horizontalAdvance(text);
    else if (alignment == TAlignment::taCenter)
        left -= device.DeviceMetrics.horizontalAdvance(text) / 2;
    canvas_->drawText(QPointF(left, scale_.YPos(y) + device.Ascent), text);
}

void PagePainter::Fill(const NativeRect& area, const QColor& color) {
    if (canvas_)
        canvas_->fillRect(scale_.Rect(area), color);
}

void PagePainter::Frame(const TRpFrame& frame, const NativeRect& area) {
    if (canvas_)
        frame.PaintIt(*canvas_, scale_.Rect(area), scale_.XFactor, scale_.YFactor);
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
    const int middleX = scale_.XPos(area.Left + area.Width * 0.5L);
    const int middleY = scale_.YPos(area.Top + area.Height * 0.5L);
    canvas_->setPen(pen);
    canvas_->setBrush(brush);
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
