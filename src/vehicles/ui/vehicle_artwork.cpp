/*
 * Paints small square icons with QPainter: five section pictures and a side view of each vehicle
 * type. Each picture is painted on a transparent pixmap, antialiased, with coordinates given as
 * shares of its square. remembered keeps every pixmap by kind and size in a static cache, so each
 * pair is painted only once. drawVehicleType maps an out-of-range type to the generic profile, and
 * its cache keys start at 0x100 + index.
 */
#include "vehicles/ui/vehicle_artwork.h"

#include "vehicles/data/vehicle_data.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace mobrivex {

namespace {

// Colours shared by all the pictures. Ink is the outline colour throughout.
const QColor Ink(0x1f, 0x3a, 0x5f);
const QColor Accent(0xd9, 0x6c, 0x1e);
const QColor Paper(0xf4, 0xf1, 0xea);
const QColor Glass(0x9c, 0xc3, 0xe6);
const QColor Leaf(0x4f, 0x8a, 0x3c);

// A side view of a vehicle from a few proportions, all in shares of the
// picture: where the cabin's roof starts and ends, how high it and the body
// reach, and whether the back is an open bed or the roof is folded.
struct Profile {
    // Horizontal shares, from the left, where the cabin roof begins and ends.
    qreal roofFrom;
    qreal roofTo;
    // Vertical shares from the top, so a smaller value sits higher. The roof is always above the
    // body top.
    qreal roofTop;
    qreal bodyTop;
    // Wheel radius as a share of the width.
    qreal wheel;
    bool openBed;
    // When set, a single slanted stroke replaces the glass cabin.
    bool noRoof;
    QColor paint;
};

// Indexed by vehicle type. The entry at VehicleTypeCount is the fallback that drawVehicleType uses
// for any index outside the known types.
const std::array<Profile, VehicleTypeCount + 1> Profiles{{
    {0.32, 0.66, 0.28, 0.48, 0.09, false, false, Accent},                   // Sedan
    {0.38, 0.62, 0.30, 0.50, 0.09, false, false, QColor(0xb8, 0x32, 0x2a)}, // Coupe
    {0.30, 0.90, 0.28, 0.48, 0.09, false, false, Leaf},                     // Wagon
    {0.18, 0.94, 0.14, 0.40, 0.09, false, false, QColor(0x6b, 0x6b, 0x7a)}, // Van
    {0.40, 0.62, 0.36, 0.54, 0.08, false, false, QColor(0xe0, 0xb0, 0x1c)}, // Sports
    {0.26, 0.90, 0.20, 0.44, 0.10, false, false, QColor(0x37, 0x5e, 0x8c)}, // Utility
    {0.30, 0.86, 0.18, 0.44, 0.11, false, true, QColor(0x5a, 0x6e, 0x32)},  // Jeep
    {0.20, 0.48, 0.20, 0.46, 0.10, true, false, QColor(0x8a, 0x4b, 0x2c)},  // Truck
    {0.36, 0.62, 0.34, 0.50, 0.09, false, true, QColor(0xc2, 0x3b, 0x6e)},  // Convertible
    {0.30, 0.70, 0.26, 0.48, 0.09, false, false, QColor(0x88, 0x88, 0x88)}, // Other
    {0.32, 0.68, 0.28, 0.48, 0.09, false, false, Accent},                   // generic
}};

void drawVehicle(QPainter& p, const QRectF& r, const Profile& v) {
    const qreal w = r.width(), h = r.height();
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    // The body's lower edge sits at 72% of the height, and both wheels are centred on it.
    const qreal bottom = 0.72;
    // The outline is 3% of the width but at least 1 pixel. At size 32, for example, 0.96 becomes
    // 1.
    p.setPen(QPen(Ink, std::max<qreal>(1.0, w * 0.03)));
    if (!v.noRoof) {
        QPainterPath cabin;
        // The glass starts 0.08 before roofFrom at body height, which slopes its front edge.
        cabin.moveTo(at(v.roofFrom - 0.08, v.bodyTop));
        cabin.lineTo(at(v.roofFrom, v.roofTop));
        cabin.lineTo(at(v.roofTo, v.roofTop));
        // The back of the glass is clamped to 0.95, the body's right edge. For the Van, 0.94 +
        // 0.06 = 1.00 becomes 0.95.
        cabin.lineTo(at(std::min<qreal>(v.roofTo + 0.06, 0.95), v.bodyTop));
        cabin.closeSubpath();
        p.setBrush(Glass);
        p.drawPath(cabin);
    } else {
        p.drawLine(at(v.roofFrom, v.bodyTop), at(v.roofFrom + 0.06, v.roofTop + 0.08));
    }
    QPainterPath body;
    body.moveTo(at(0.05, bottom));
    body.lineTo(at(0.05, v.bodyTop + 0.06));
    body.quadTo(at(0.06, v.bodyTop), at(0.16, v.bodyTop));
    // With an open bed, the top runs only to just behind the cabin, drops by 0.06 and then runs
    // flat to the back. Otherwise it rounds into the rear corner.
    body.lineTo(at(v.openBed ? v.roofTo + 0.02 : 0.90, v.bodyTop));
    if (v.openBed) {
        body.lineTo(at(v.roofTo + 0.02, v.bodyTop + 0.06));
        body.lineTo(at(0.95, v.bodyTop + 0.06));
    } else {
        body.quadTo(at(0.95, v.bodyTop), at(0.95, v.bodyTop + 0.08));
    }
    body.lineTo(at(0.95, bottom));
    body.closeSubpath();
    p.setBrush(v.paint);
    p.drawPath(body);
    p.setBrush(Ink);
    // Both radii are wheel × width, so the wheels stay circles even in a non-square rect.
    p.drawEllipse(at(0.26, bottom), v.wheel * w, v.wheel * w);
    p.drawEllipse(at(0.76, bottom), v.wheel * w, v.wheel * w);
}

void drawWrench(QPainter& p, const QRectF& r) {
    const qreal w = r.width();
    // A thick round-capped stroke forms the handle, running from lower left to upper right.
    p.setPen(QPen(Ink, w * 0.14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + 0.28 * w, r.bottom() - 0.28 * w),
               QPointF(r.right() - 0.34 * w, r.top() + 0.34 * w));
    p.setPen(QPen(Ink, w * 0.04));
    p.setBrush(Accent);
    // A filled disc forms the head, with a smaller paper disc set off-centre as its opening.
    p.drawEllipse(QPointF(r.right() - 0.3 * w, r.top() + 0.3 * w), 0.18 * w, 0.18 * w);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(r.right() - 0.26 * w, r.top() + 0.26 * w), 0.07 * w, 0.07 * w);
}

void drawInformation(QPainter& p, const QRectF& r) {
    const qreal w = r.width();
    p.setPen(QPen(Ink, w * 0.05));
    p.setBrush(Glass);
    p.drawEllipse(r.adjusted(0.1 * w, 0.1 * w, -0.1 * w, -0.1 * w));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(r.center().x(), r.top() + 0.3 * w), 0.06 * w, 0.06 * w);
    // A dot over a bar draws the "i" on the glass disc.
    p.drawRect(QRectF(r.center().x() - 0.06 * w, r.top() + 0.42 * w, 0.12 * w, 0.32 * w));
}

void drawCoin(QPainter& p, const QRectF& r) {
    const qreal w = r.width();
    p.setPen(QPen(Ink, w * 0.05));
    p.setBrush(QColor(0xe0, 0xb0, 0x1c));
    p.drawEllipse(r.adjusted(0.1 * w, 0.1 * w, -0.1 * w, -0.1 * w));
    QFont f;
    // The sign's pixel size is 55% of the width but at least 6, so tiny icons still get a readable
    // glyph.
    f.setPixelSize(std::max(6, static_cast<int>(w * 0.55)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("$"));
}

void drawBriefcase(QPainter& p, const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    p.setPen(QPen(Ink, w * 0.05));
    p.setBrush(Qt::NoBrush);
    // The handle is an unfilled outline above the case.
    p.drawRect(QRectF(r.left() + 0.36 * w, r.top() + 0.16 * h, 0.28 * w, 0.14 * h));
    p.setBrush(QColor(0x8a, 0x4b, 0x2c));
    p.drawRoundedRect(QRectF(r.left() + 0.1 * w, r.top() + 0.3 * h, 0.8 * w, 0.56 * h), 0.06 * w,
                      0.06 * w);
}

// A fuel pump: its body with a window, the hose and the nozzle on the side.
void drawFuelPump(QPainter& p, const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    p.setPen(QPen(Ink, w * 0.05));
    p.setBrush(QColor(0xb8, 0x32, 0x2a));
    p.drawRoundedRect(QRectF(r.left() + 0.16 * w, r.top() + 0.12 * h, 0.44 * w, 0.74 * h), 0.05 * w,
                      0.05 * w);
    p.setBrush(Paper);
    p.drawRect(QRectF(r.left() + 0.24 * w, r.top() + 0.22 * h, 0.28 * w, 0.2 * h));
    p.setBrush(Ink);
    p.drawRect(QRectF(r.left() + 0.1 * w, r.top() + 0.84 * h, 0.56 * w, 0.06 * h));
    QPainterPath hose;
    hose.moveTo(r.left() + 0.6 * w, r.top() + 0.3 * h);
    hose.cubicTo(r.left() + 0.84 * w, r.top() + 0.3 * h, r.left() + 0.78 * w, r.top() + 0.7 * h,
                 r.left() + 0.86 * w, r.top() + 0.7 * h);
    hose.lineTo(r.left() + 0.86 * w, r.top() + 0.24 * h);
    p.setBrush(Qt::NoBrush);
    p.drawPath(hose);
    p.setBrush(Accent);
    p.drawRect(QRectF(r.left() + 0.8 * w, r.top() + 0.14 * h, 0.12 * w, 0.12 * h));
}

// Pictures are drawn once per kind and size: a tree shows the same few many times.
template <typename Draw> QPixmap remembered(int kind, int size, Draw draw) {
    // The cache is never trimmed, so every kind and size ever requested stays in memory.
    static QHash<quint64, QPixmap> drawn;
    const quint64 key =
        (static_cast<quint64>(static_cast<quint32>(kind)) << 32) | static_cast<quint32>(size);
    auto it = drawn.constFind(key);
    if (it == drawn.constEnd())
        it = drawn.insert(key, draw());
    return *it;
}

void paintArt(QPainter& p, VehicleArt kind, const QRectF& r) {
    // A kind not listed here paints nothing and leaves the pixmap transparent.
    switch (kind) {
    case VehicleArt::Maintenance:
        drawWrench(p, r);
        break;
    case VehicleArt::Information:
        drawInformation(p, r);
        break;
    case VehicleArt::LoanLease:
        drawCoin(p, r);
        break;
    case VehicleArt::BusinessUse:
        drawBriefcase(p, r);
        break;
    case VehicleArt::Fuel:
        drawFuelPump(p, r);
        break;
    }
}

template <typename Paint> QPixmap painted(int size, Paint paint) {
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes with the pixmap before the pixmap is returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, QRectF(0, 0, size, size));
    }
    return pixmap;
}

} // namespace

QPixmap drawVehicleArt(VehicleArt kind, int size) {
    return remembered(static_cast<int>(kind), size, [kind, size] {
        return painted(size, [kind](QPainter& p, const QRectF& r) { paintArt(p, kind, r); });
    });
}

QPixmap drawVehicleType(int typeIndex, int size) {
    // For example, -1 or VehicleTypeCount itself becomes VehicleTypeCount, which is the generic
    // profile.
    const int index = typeIndex >= 0 && typeIndex < VehicleTypeCount ? typeIndex : VehicleTypeCount;
    // Types after the pictures of the other kinds.
    return remembered(0x100 + index, size, [index, size] {
        return painted(
            size, [index](QPainter& p, const QRectF& r) { drawVehicle(p, r, Profiles[index]); });
    });
}

} // namespace mobrivex
