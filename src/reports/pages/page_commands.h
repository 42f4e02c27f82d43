#pragma once

#include <QByteArray>
#include <QPaintEngine>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>
#include <functional>

class QFont;
class QPainter;
class QPainterPath;
class QPen;
class QBrush;

namespace mobrivex {

// The drawing commands of a prepared page, in a format of our own that holds
// just what a report draws: pens, brushes, fonts, a transform, render hints,
// lines, rectangles, ellipses, polygons, points, paths and text runs.
// Little-endian; every command is a kind byte and its fields; coordinates are
// page pixels as 64-bit floats.
namespace PageCommands {

// CRC-32 (IEEE 802.3) of the commands, kept in a page's header so that a
// damaged page is told from a good one.
quint32 checksum(const QByteArray& commands);

QByteArray pen(const QPen& pen);
QByteArray brush(const QBrush& brush);
// pixels: the font's height in page pixels.
QByteArray font(const QFont& font, double pixels);
QByteArray transform(const QTransform& transform);
QByteArray hints(QPainter::RenderHints hints);
QByteArray lines(const QLineF* lines, int count);
QByteArray rects(const QRectF* rects, int count);
QByteArray ellipse(const QRectF& rect);
QByteArray polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode);
QByteArray points(const QPointF* points, int count);
// Curves are flattened into lines.
QByteArray path(const QPainterPath& path);
QByteArray text(const QPointF& baseline, const QString& text);

} // namespace PageCommands

// How a screen shows a page: page pixels to the pixels drawn (across and
// down), and the part of the screen where the page shows, in the pixels drawn
// from the page's top left corner. A page drawn smaller and enlarged is drawn
// in fewer pixels than the screen's: `cosmetic` is the pixels drawn per
// screen pixel, by which a cosmetic pen, whose width is the screen's pixels,
// is drawn thinner so that it shows at its width once enlarged.
struct ScreenView {
    double scaleX = 1;
    double scaleY = 1;
    QRectF shown;
    double cosmetic = 1;
    bool operator==(const ScreenView&) const = default;
};

// Reads a page's commands and checks every one before it is taken: numbers
// that are numbers, coordinates within a page's width and height around the
// page, pen widths and font sizes no larger than the page, counts that fit
// the bytes, and a bounded cost for the whole page (commands, points, text
// and the area painted), so that no page, however damaged, takes more than a
// bounded time to draw. With a painter it draws each command once checked.
//
// The cost is counted where the page is drawn. At the page's own size it is
// bounded by the page's area; on a screen, by a fixed area wherever the page
// is and at whatever scale, counting only what shows there, and a drawing
// that cannot show there is left out.
class RasterWork;

class PageCommandReader {
public:
    // What a screen may spend on drawing a page, in screen pixels: the area of
    // a Letter page at 96 dpi, for which the page bounds were measured.
    static constexpr double ScreenArea = 816.0 * 1056.0;

    // What a drawing cost: the area painted and the work of turning outlines
    // into pixels, in the pixels drawn.
    struct Spent {
        double painted = 0;
        double work = 0;
    };

    // The commands are played in slices of at least this many bytes when
    // the player is to answer between them.
    static constexpr qsizetype SliceBytes = 64 * 1024;

    // The page drawn at its own size.
    PageCommandReader(int width, int height);
    // The page drawn on a screen.
    PageCommandReader(int width, int height, const ScreenView& view);

    // Every command of the bytes; false at the first that fails. Between
    // slices `between`, when given, is told the share of the bytes read, and
    // stops the reading by answering false (which run answers too).
    bool run(const QByteArray& commands, QPainter* painter,
             const std::function<bool(double read)>& between = {});
    // One more command after those taken before, checked only; one that
    // fails leaves the reader as it was.
    bool admit(const QByteArray& command);
    Spent spent() const { return {state_.cost, state_.work}; }
    // What the drawing may cost where it is drawn.
    Spent budget() const;
    // What drawing a page may cost on a screen.
    static Spent ScreenBudget();

private:
    class Cursor;
    struct State {
        QTransform transform;
        double stretch = 1; // the largest a transform makes a length
        QTransform drawn;   // page pixels to the pixels drawn
        double drawnStretch = 1;
        double strokeWidth = 1; // 0: a hairline
        bool cosmeticPen = false;
        bool roundCap = false;
        bool roundJoin = false;
        bool stroked = true;
        quint8 penStyle = Qt::SolidLine;
        bool antialiased = false;
        bool filled = false;
        double fontPixels = 0; // 0: no font yet
        int commands = 0;
        qint64 points = 0;
        qint64 characters = 0;
        double cost = 0; // the area painted
        double work = 0; // the work of turning outlines into pixels
        QSet<QByteArray> fonts;
    };

    bool step(Cursor& in, QPainter* painter);
    bool readPen(Cursor& in, QPainter* painter);
    bool readBrush(Cursor& in, QPainter* painter);
    bool readFont(Cursor& in, QPainter* painter);
    bool readTransform(Cursor& in, QPainter* painter);
    bool readHints(Cursor& in, QPainter* painter);
    bool readLines(Cursor& in, QPainter* painter);
    bool readRects(Cursor& in, QPainter* painter);
    bool readEllipse(Cursor& in, QPainter* painter);
    bool readPolygon(Cursor& in, QPainter* painter);
    bool readPoints(Cursor& in, QPainter* painter);
    bool readPath(Cursor& in, QPainter* painter);
    bool readText(Cursor& in, QPainter* painter);

    bool readPointList(Cursor& in, QList<QPointF>& points, int maxCount);
    bool inBounds(const QPointF& p) const;
    bool inBounds(const QRectF& r) const;
    // The cost of a drawing is the area it paints (filled within what shows,
    // stroked along its length, or covered by text) and the work of turning
    // its outlines into pixels: the edges of a fill, and for a wide pen the
    // outline it strokes, joins and dashes included. Points are in the pixels
    // drawn (mapped by toDrawn).
    QList<QPointF> toDrawn(const QList<QPointF>& points) const;
    double penWidth() const; // 0: a hairline
    double strokeWidth() const;
    // How far a stroke's pixels reach beyond its points.
    double strokeReach() const;
    // On a screen, the part of a segment near enough to what shows to be
    // drawn; false for none. At the page's own size, the whole segment.
    bool clipToShown(QPointF& a, QPointF& b) const;
    // What a stroke along the points paints: as wide as the pen along its
    // length; on a screen, each segment no more than what shows round it.
    double strokeCost(const QList<QPointF>& drawn, bool closed) const;
    // On a screen, the area of what shows of the rectangle; at the page's own
    // size, no bound.
    double shownArea(const QRectF& area) const;
    double fillCost(const QRectF& area) const;
    double textCost(const QPointF& baseline, qsizetype length) const;
    RasterWork rasterWork() const;
    // Under a transform that scales unequally or skews, an antialiased wide
    // pen is stroked along its whole length whatever shows, and each stroke
    // of a drawing again for every other: the work of `strokes` strokes of
    // that total length in the pixels drawn.
    double stretchedStrokeWork(double length, qsizetype strokes) const;
    void addFill(RasterWork& work, const QList<QPointF>& points) const;
    // The points in page pixels, and drawn.
    void addStroke(RasterWork& work, const QList<QPointF>& points, const QList<QPointF>& drawn,
                   bool closed) const;
    bool spendOnOutline(const QList<QPointF>& points, const QList<QPointF>& drawn, bool closed);
    // False once the page's budget is spent.
    bool spend(double cost, qint64 points, double work);
    // Whether a drawing over these points, in the pixels drawn, shows: on a
    // screen, a drawing that does not is not drawn.
    bool shows(const QList<QPointF>& drawn) const;

    QRectF page_;
    QRectF bounds_;
    // What shows, in the pixels drawn: the page at its own size, or the part
    // of the screen the page shows in.
    QRectF shown_;
    QTransform view_;
    bool onScreen_ = false;
    // The pixels drawn per pixel of a cosmetic pen's width.
    double cosmeticScale_ = 1;
    QTransform base_;
    State state_;
};

} // namespace mobrivex
