/*
 * Draws the program's pictures with QPainter instead of loading image files. Each shape's
 * coordinates are fractions of the target rectangle, so one routine serves every size. drawArtwork
 * makes a transparent square pixmap and picks the routine. programIcon gathers the logo at several
 * sizes, and BrushCopyImage recolours one key colour before copying a picture.
 */
#include "shell/ui/artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace mobrivex {

namespace {

const QColor Ink(0x1f, 0x3a, 0x5f);
const QColor Accent(0xd9, 0x6c, 0x1e);
const QColor Paper(0xf4, 0xf1, 0xea);

// An outline, two windows and two wheels. The pen width is 3% of the width, so about 1.9 pixels at
// size 64.
void drawCar(QPainter& p, const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    QPainterPath body;
    body.moveTo(r.left() + 0.05 * w, r.top() + 0.70 * h);
    body.lineTo(r.left() + 0.05 * w, r.top() + 0.52 * h);
    body.quadTo(r.left() + 0.08 * w, r.top() + 0.45 * h, r.left() + 0.22 * w, r.top() + 0.43 * h);
    body.lineTo(r.left() + 0.34 * w, r.top() + 0.26 * h);
    body.lineTo(r.left() + 0.68 * w, r.top() + 0.26 * h);
    body.lineTo(r.left() + 0.82 * w, r.top() + 0.43 * h);
    body.quadTo(r.left() + 0.95 * w, r.top() + 0.46 * h, r.left() + 0.95 * w, r.top() + 0.56 * h);
    body.lineTo(r.left() + 0.95 * w, r.top() + 0.70 * h);
    body.closeSubpath();
    p.setBrush(Accent);
    p.setPen(QPen(Ink, w * 0.03));
    p.drawPath(body);
    p.setBrush(Paper);
    p.drawRect(QRectF(r.left() + 0.38 * w, r.top() + 0.31 * h, 0.12 * w, 0.12 * h));
    p.drawRect(QRectF(r.left() + 0.53 * w, r.top() + 0.31 * h, 0.12 * w, 0.12 * h));
    p.setBrush(Ink);
    // The wheel centres sit at 72% of the height, just below the body's bottom edge at 70%. Both
    // radii are 10% of the width, so the wheels stay round.
    p.drawEllipse(QPointF(r.left() + 0.27 * w, r.top() + 0.72 * h), 0.1 * w, 0.1 * w);
    p.drawEllipse(QPointF(r.left() + 0.74 * w, r.top() + 0.72 * h), 0.1 * w, 0.1 * w);
}

void drawShield(QPainter& p, const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    QPainterPath shield;
    shield.moveTo(r.left() + 0.5 * w, r.top() + 0.08 * h);
    shield.lineTo(r.left() + 0.85 * w, r.top() + 0.2 * h);
    shield.quadTo(r.left() + 0.85 * w, r.top() + 0.75 * h, r.left() + 0.5 * w, r.top() + 0.92 * h);
    shield.quadTo(r.left() + 0.15 * w, r.top() + 0.75 * h, r.left() + 0.15 * w, r.top() + 0.2 * h);
    shield.closeSubpath();
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawPath(shield);
    p.setPen(QPen(Paper, w * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(r.left() + 0.33 * w, r.top() + 0.5 * h),
                              QPointF(r.left() + 0.46 * w, r.top() + 0.63 * h),
                              QPointF(r.left() + 0.68 * w, r.top() + 0.38 * h)}));
}

// A cover with a label panel. The four loop rectangles straddle the cover's left edge at 20%, 37%,
// 54% and 71% of the height.
void drawBook(QPainter& p, const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    p.setPen(QPen(Ink, w * 0.03));
    p.setBrush(Accent);
    p.drawRoundedRect(QRectF(r.left() + 0.2 * w, r.top() + 0.1 * h, 0.6 * w, 0.8 * h), w * 0.05,
                      w * 0.05);
    p.setBrush(Paper);
    p.drawRect(QRectF(r.left() + 0.3 * w, r.top() + 0.2 * h, 0.42 * w, 0.25 * h));
    p.setBrush(Ink);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + 0.14 * w, r.top() + (0.2 + 0.17 * i) * h, 0.1 * w, 0.05 * h));
}

// A sheet with three rows, each a tick in the accent pen and a line in the ink pen. The rows fall
// at 25%, 47% and 69% of the height.
void drawChecklist(QPainter& p, const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    p.setPen(QPen(Ink, w * 0.03));
    p.setBrush(Paper);
    p.drawRect(QRectF(r.left() + 0.18 * w, r.top() + 0.08 * h, 0.64 * w, 0.84 * h));
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + (0.25 + 0.22 * i) * h;
        // The accent pen is set again on each pass because the previous row left the ink pen in
        // place.
        p.setPen(QPen(Accent, w * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(
            QPolygonF({QPointF(r.left() + 0.27 * w, y), QPointF(r.left() + 0.32 * w, y + 0.05 * h),
                       QPointF(r.left() + 0.4 * w, y - 0.05 * h)}));
        p.setPen(QPen(Ink, w * 0.035));
        p.drawLine(QPointF(r.left() + 0.47 * w, y), QPointF(r.left() + 0.74 * w, y));
    }
}

// The globe is inset by 12% of the width on every side. Only the width is used, which fits the
// square rectangles drawArtwork passes.
void drawGlobe(QPainter& p, const QRectF& r) {
    const qreal w = r.width();
    const QRectF g = r.adjusted(0.12 * w, 0.12 * w, -0.12 * w, -0.12 * w);
    p.setPen(QPen(Ink, w * 0.035));
    p.setBrush(QColor(0x9c, 0xc3, 0xe6));
    p.drawEllipse(g);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(g.adjusted(g.width() * 0.28, 0, -g.width() * 0.28, 0));
    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
}

} // namespace

QPixmap drawArtwork(Artwork kind, int size) {
    QPixmap pixmap(size, size);
    // The pixmap is filled with transparency first, so everything outside the drawn shapes stays
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    switch (kind) {
    case Artwork::Logo:
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        // The disc is inset one pixel so its antialiased edge stays inside the pixmap. The car
        // fills the middle 80%: at size 64, a square of 51.2 pixels.
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        drawCar(p, r.adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1));
        break;
    case Artwork::Vehicles:
        drawCar(p, r);
        break;
    case Artwork::Insurance:
        drawShield(p, r);
        break;
    case Artwork::AddressBook:
        drawBook(p, r);
        break;
    case Artwork::ToDoList:
        drawChecklist(p, r);
        break;
    case Artwork::Internet:
        drawGlobe(p, r);
        break;
    }
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    // One pixmap per listed size, so QIcon can use the closest drawn size in each place instead of
    // scaling a single picture.
    for (const int size : ProgramIconSizes)
        icon.addPixmap(drawArtwork(Artwork::Logo, size));
    return icon;
}

void BrushCopyImage(QImage& destination, const QImage& source, const QColor& brush,
                    const QColor& key) {
    if (source.isNull())
        return;
    // Converting to ARGB32 makes each scan line a row of 32-bit QRgb values, which the loop below
    // edits in place.
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off, so a pixel matches the key on red, green and blue alone. The brush then
    // replaces the whole pixel, alpha included.
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    const QRgb brushRgb = brush.rgba();
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & RGB_MASK) == keyRgb)
                line[x] = brushRgb;
        }
    }
    if (destination.isNull()) {
        destination = QImage(source.size(), QImage::Format_ARGB32);
        destination.fill(brush);
    }
    QPainter p(&destination);
    // Source mode copies the keyed pixels, alpha and all, instead of blending them over what the
    // destination already held.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), keyed);
}

} // namespace mobrivex
