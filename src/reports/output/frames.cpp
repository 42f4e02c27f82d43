/*
 * Converts a frame width in points to device pixels, then draws each chosen side as that many
 * one-pixel lines, stacked inward from the edge.
 */
#include "reports/output/frames.h"

#include "platform/core/rounding.h"

#include <QPainter>
#include <QRect>

namespace mobrivex {

namespace {

// Tenths of a millimetre per point: 254 per inch divided by 72 points.
constexpr long double NativePerPoint = 254.0L / 72;

// A straight line that, like the old platform's, stops one pixel short of its end point.
void drawLine(QPainter& canvas, int x1, int y1, int x2, int y2) {
    // dx and dy are the sign of each direction, so the end is pulled back one pixel toward the
    // start; a zero-length line draws nothing.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    if (dx == 0 && dy == 0)
        return;
    canvas.drawLine(x1, y1, x2 - dx, y2 - dy);
}

} // namespace

int TRpFrame::LineThickness(int width, long double factor) {
    // Width 1 at 0.1 pixels per tenth of a millimetre is about 0.35 pixels, which rounds to 0 and
    // is raised to 1; width 0 stays 0.
    const int thickness = roundToInt(factor * NativePerPoint * width);
    if (thickness < 1 && width != 0)
        return 1;
    return thickness;
}

void TRpFrame::PaintIt(QPainter& canvas, const QRect& rect, long double xFactor,
                       long double yFactor) const {
    // Top and bottom lines stack vertically, so they use yFactor; the left and right sides use
    // xFactor.
    const int across = LineThickness(Width, yFactor);
    const int down = LineThickness(Width, xFactor);
    canvas.setPen(QPen(Color, 1, Style));
    canvas.setBrush(QBrush(Color, Qt::SolidPattern));
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    for (int i = 0; i < across; ++i) {
        if (DrawTop)
            drawLine(canvas, left, top + i, right, top + i);
        if (DrawBottom)
            drawLine(canvas, left, bottom - i, right, bottom - i);
    }
    for (int i = 0; i < down; ++i) {
        if (DrawLeft)
            drawLine(canvas, left + i, top, left + i, bottom);
        if (DrawRight)
            drawLine(canvas, right - i, top, right - i, bottom);
    }
    canvas.setBrush(Qt::NoBrush);
}

} // namespace mobrivex
