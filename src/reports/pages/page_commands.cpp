#include "reports/pages/page_commands.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace mobrivex {

namespace {

enum Kind : quint8 {
    PenKind = 1,
    BrushKind,
    FontKind,
    TransformKind,
    HintsKind,
    LinesKind,
    RectsKind,
    EllipseKind,
    PolygonKind,
    PointsKind,
    PathKind,
    TextKind,
};

// What one page may hold, far above what a report draws on a page, so that
// drawing a page, however damaged, takes a bounded time.
constexpr int MaxCommands = 100000;
constexpr qint64 MaxPoints = 500000;
constexpr qint64 MaxCharacters = 200000;
constexpr quint32 MaxTextLength = 4096;
constexpr quint32 MaxFamilyLength = 256;
constexpr int MaxFonts = 256;
constexpr quint32 MaxPolygonPoints = 65536;
constexpr double MaxFontPixels = 16384;
// The area painted (filled, stroked or covered by text), in page areas.
constexpr double MaxPagesPainted = 16;
// The work of turning outlines into rows of pixels (see RasterWork), in page
// areas: a page of a report spends a small part of it.
constexpr double MaxRasterWork = 256;
// Rows are counted in at most this many bands of a page.
constexpr int MaxBands = 256;
// How much more a cell of an antialiased outline costs than one sorted into
// its row without.
constexpr double AntialiasedWork = 4;
// Measured: an antialiased fill is scan converted in as many bands as its
// cells need, and each band walks every row of every edge again, so its time
// grows with its cells times the rows its edges span (a polygon of 64 edges
// down a Letter page takes 370 ms, across it 10 ms); a band holds about so
// many cells. Lines and thin strokes are drawn a line at a time, without.
constexpr double AntialiasedBandCells = 50;
// Points are drawn so many at a time.
constexpr qsizetype PointsAtOnce = 16;
// A round cap or join is a curve the stroker makes afresh for each, however
// small: measured, a round dot a few pixels wide (two caps) takes about a
// microsecond, as long as a thousand cells of outline, whatever its width.
constexpr double RoundEndWork = 500;
// Measured: one antialiased stroke 151,000 pixels long under unequal scales
// takes 70 ms however little of it shows, n such strokes in one drawing n
// squared times as long. Counted as antialiased work (four times this).
constexpr double StretchedStrokeWork = 100;
constexpr double MaxTransformEntry = 16;

constexpr quint8 LastPenStyle = Qt::DashDotDotLine;
constexpr quint8 LastBrushStyle = Qt::DiagCrossPattern;
constexpr quint16 KnownStyleStrategies =
    QFont::PreferDefault | QFont::PreferBitmap | QFont::PreferDevice | QFont::PreferOutline |
    QFont::ForceOutline | QFont::PreferMatch | QFont::PreferQuality | QFont::PreferAntialias |
    QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::PreferNoShaping | QFont::NoFontMerging;
constexpr int KnownHints =
    QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

const Qt::PenCapStyle capStyles[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
const Qt::PenJoinStyle joinStyles[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin,
                                       Qt::SvgMiterJoin};

template <typename Table, typename Value> quint8 indexIn(const Table& table, Value value) {
    const auto at = std::find(std::begin(table), std::end(table), value);
    return at == std::end(table) ? 0 : static_cast<quint8>(at - std::begin(table));
}

class Out {
public:
    explicit Out(Kind kind) { u8(kind); }

    Out& u8(quint8 v) { return raw(v); }
    Out& u16(quint16 v) { return raw(v); }
    Out& u32(quint32 v) { return raw(v); }
    Out& f64(double v) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return raw(bits);
    }
    Out& point(const QPointF& p) { return f64(p.x()).f64(p.y()); }
    Out& rect(const QRectF& r) { return f64(r.x()).f64(r.y()).f64(r.width()).f64(r.height()); }
    // A count and that many points.
    Out& pointList(const QPointF* points, qsizetype count) {
        u32(static_cast<quint32>(count));
        for (qsizetype i = 0; i < count; ++i)
            point(points[i]);
        return *this;
    }
    Out& text(const QString& s) {
        u32(static_cast<quint32>(s.size()));
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }

    QByteArray bytes;

private:
    template <typename T> Out& raw(T v) {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        bytes.append(b, sizeof(T));
        return *this;
    }
};

double lengthOf(const QPointF& a, const QPointF& b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

double lengthAlong(const QList<QPointF>& points, bool closed) {
    double length = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        length += lengthOf(points[i - 1], points[i]);
    return closed && points.size() > 2 ? length + lengthOf(points.last(), points.first()) : length;
}

// Whether the transform scales equally both ways (turned or mirrored or not),
// as Qt asks before it strokes in the pixels drawn.
bool scalesEqually(const QTransform& t) {
    const double across = t.m11() * t.m11() + t.m12() * t.m12();
    const double down = t.m21() * t.m21() + t.m22() * t.m22();
    return qFuzzyCompare(across, down) && qFuzzyIsNull(t.m11() * t.m21() + t.m12() * t.m22());
}

// The largest factor by which the transform stretches a length.
double stretchOf(const QTransform& t) {
    const double squares =
        t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    return std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4 * det * det))) / 2);
}

QRectF boundsOf(const QList<QPointF>& points) {
    if (points.isEmpty())
        return {};
    double left = points.first().x(), right = left;
    double top = points.first().y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QList<QPointF> corners(const QRectF& r) {
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// An ellipse as the polygon that measures it.
QList<QPointF> ellipseOutline(const QRectF& r) {
    constexpr int Sides = 16;
    QList<QPointF> points;
    for (int i = 0; i < Sides; ++i) {
        const double angle = 2 * std::numbers::pi * i / Sides;
        points << QPointF(r.center().x() + r.width() / 2 * std::cos(angle),
                          r.center().y() + r.height() / 2 * std::sin(angle));
    }
    return points;
}

// The dashes of a pen style: the length of its pattern in pen widths and
// the dashes in one pattern.
struct DashPattern {
    double period = 0; // 0: a solid line
    double dashes = 0;
};

DashPattern dashPatternOf(quint8 style) {
    switch (style) {
    case Qt::DashLine:
        return {6, 1};
    case Qt::DotLine:
        return {3, 1};
    case Qt::DashDotLine:
        return {9, 2};
    case Qt::DashDotDotLine:
        return {12, 3};
    default:
        return {};
    }
}

} // namespace

// The work of turning one outline into rows of pixels, as a scan converter
// does it: every edge leaves cells on each row it crosses (one, and more
// where it runs flat), and each cell is sorted into its row among the cells
// already there, so a row costs up to its cells times the cells it holds. The
// rows are counted in bands, each holding what its busiest row can hold, so
// that the count stays cheap however many rows the page has. Rows that do
// not show are clipped away before they cost anything.
class RasterWork {
public:
    // The rows that show, and as wide as they show.
    explicit RasterWork(const QRectF& shown)
        : top_(shown.top()), width_(shown.width()), height_(shown.height()),
          bands_(std::clamp(int(std::ceil(height_)), 1, MaxBands)), bandHeight_(height_ / bands_),
          rowCells_(bands_ + 1), crossing_(bands_ + 1), cells_(bands_) {}

    void edge(const QPointF& a, const QPointF& b) {
        const double dx = std::abs(b.x() - a.x());
        const double dy = std::abs(b.y() - a.y());
        if (dy == 0) {
            add(a.y(), a.y(), 0, 1); // level: it changes no row's coverage
            return;
        }
        const double perRow = 1 + dx / std::max(dy, 1.0);
        add(std::min(a.y(), b.y()), std::max(a.y(), b.y()), perRow, perRow + 1);
    }

    // count small pieces, each as tall as height, of cells cells and at most
    // rowCells on one row, spread evenly over the rows from top to bottom.
    void pieces(double top, double bottom, double height, double count, double cells,
                double rowCells) {
        const double span = std::max(bottom - top + height, 1.0);
        const double onOneRow = std::min(count, count * (height + bandHeight_ + 1) / span + 1);
        add(top - height / 2, bottom + height / 2, count * cells / span, onOneRow * rowCells);
    }

    // Cells drawn one after another, each only once.
    void plain(double cells) { plain_ += cells; }
    // Work done for every outline drawn, whether its rows show or not.
    void fixed(double work) { fixed_ += work; }

    // Antialiased outlines cost far more: measured, their time grows with
    // all their cells times as many more, up to a row's width, whoever holds
    // the rows. An outline not drawn (drawn false) costs nothing fixed.
    double cost(bool antialiased, bool drawn = true) const {
        double sorted = 0;
        double all = 0;
        double rowCells = 0;
        double crossing = 0;
        for (int band = firstBand_; band <= lastBand_; ++band) {
            rowCells += rowCells_[band];
            crossing += crossing_[band];
            const double cells = std::max(cells_[band] + crossing * bandHeight_, 0.0);
            sorted += cells * std::clamp(rowCells, 1.0, width_ + 2);
            all += cells;
        }
        const double fixed = drawn ? fixed_ * (antialiased ? AntialiasedWork : 1) : 0;
        return plain_ + fixed +
               (antialiased ? AntialiasedWork * all * std::min(all, width_ + 2) : sorted);
    }

    // A filled outline's cost: antialiased, it is scan converted in bands.
    double filledCost(bool antialiased) const {
        return cost(antialiased) +
               (antialiased ? AntialiasedWork * cells() * spanned_ / AntialiasedBandCells : 0);
    }

private:
    double cells() const {
        double all = 0;
        double crossing = 0;
        for (int band = firstBand_; band <= lastBand_; ++band) {
            crossing += crossing_[band];
            all += std::max(cells_[band] + crossing * bandHeight_, 0.0);
        }
        return all;
    }

    // Rows top to bottom, perRow cells on each and rowCells at most on one.
    void add(double top, double bottom, double perRow, double rowCells) {
        if (height_ <= 0 || bottom < top_ || top > top_ + height_)
            return;
        top = std::max(top, top_);
        bottom = std::min(bottom, top_ + height_);
        spanned_ += std::max(bottom - top, 1.0);
        const int first = bandOf(top);
        const int last = bandOf(bottom);
        firstBand_ = std::min(firstBand_, first);
        lastBand_ = std::max(lastBand_, last);
        rowCells_[first] += rowCells;
        rowCells_[last + 1] -= rowCells;
        cells_[first] += 1;
        if (first == last) {
            cells_[first] += perRow * std::max(bottom - top, 1.0);
            return;
        }
        cells_[first] += perRow * (top_ + (first + 1) * bandHeight_ - top);
        cells_[last] += perRow * (bottom - (top_ + last * bandHeight_));
        crossing_[first + 1] += perRow;
        crossing_[last] -= perRow;
    }

    int bandOf(double y) const { return std::clamp(int((y - top_) / bandHeight_), 0, bands_ - 1); }

    double top_;
    double width_;
    double height_;
    int bands_;
    double bandHeight_;
    std::vector<double> rowCells_; // differences from band to band
    std::vector<double> crossing_; // cells per row of what crosses whole bands, as differences
    std::vector<double> cells_;
    double plain_ = 0;
    double fixed_ = 0;
    double spanned_ = 0;       // the rows every edge spans, summed
    int firstBand_ = MaxBands; // the bands touched
    int lastBand_ = -1;
};

// ---- Writing ---------------------------------------------------------------------

namespace PageCommands {

quint32 checksum(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray pen(const QPen& pen) {
    const quint8 style = pen.style() <= LastPenStyle ? static_cast<quint8>(pen.style())
                                                     : static_cast<quint8>(Qt::DashLine);
    return Out(PenKind)
        .u32(pen.color().rgba())
        .f64(pen.widthF())
        .u8(style)
        .u8(indexIn(capStyles, pen.capStyle()))
        .u8(indexIn(joinStyles, pen.joinStyle()))
        .u8(pen.isCosmetic() ? 1 : 0)
        .bytes;
}

QByteArray brush(const QBrush& brush) {
    const quint8 style = brush.style() <= LastBrushStyle ? static_cast<quint8>(brush.style())
                                                         : static_cast<quint8>(Qt::SolidPattern);
    return Out(BrushKind).u32(brush.color().rgba()).u8(style).bytes;
}

QByteArray font(const QFont& font, double pixels) {
    const quint8 decorations =
        (font.underline() ? 1 : 0) | (font.overline() ? 2 : 0) | (font.strikeOut() ? 4 : 0);
    return Out(FontKind)
        .text(font.family().left(MaxFamilyLength))
        .f64(pixels)
        .u16(static_cast<quint16>(font.weight()))
        .u8(static_cast<quint8>(font.style()))
        .u8(decorations)
        .u8(static_cast<quint8>(font.hintingPreference()))
        .u16(static_cast<quint16>(font.styleStrategy() & KnownStyleStrategies))
        .u8(font.kerning() ? 1 : 0)
        .bytes;
}

QByteArray transform(const QTransform& t) {
    return Out(TransformKind)
        .f64(t.m11())
        .f64(t.m12())
        .f64(t.m21())
        .f64(t.m22())
        .f64(t.dx())
        .f64(t.dy())
        .bytes;
}

QByteArray hints(QPainter::RenderHints hints) {
    return Out(HintsKind).u8(static_cast<quint8>(hints.toInt() & KnownHints)).bytes;
}

QByteArray lines(const QLineF* lines, int count) {
    Out out(LinesKind);
    out.u32(static_cast<quint32>(count));
    for (int i = 0; i < count; ++i)
        out.point(lines[i].p1()).point(lines[i].p2());
    return out.bytes;
}

QByteArray rects(const QRectF* rects, int count) {
    Out out(RectsKind);
    out.u32(static_cast<quint32>(count));
    for (int i = 0; i < count; ++i)
        out.rect(rects[i]);
    return out.bytes;
}

QByteArray ellipse(const QRectF& rect) {
    return Out(EllipseKind).rect(rect).bytes;
}

QByteArray polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode) {
    return Out(PolygonKind).u8(static_cast<quint8>(mode)).pointList(points, count).bytes;
}

QByteArray points(const QPointF* points, int count) {
    return Out(PointsKind).pointList(points, count).bytes;
}

QByteArray path(const QPainterPath& path) {
    const QList<QPolygonF> parts = path.toSubpathPolygons();
    Out out(PathKind);
    out.u8(path.fillRule() == Qt::WindingFill ? 1 : 0).u32(static_cast<quint32>(parts.size()));
    for (const QPolygonF& part : parts)
        out.u8(part.isClosed() ? 1 : 0).pointList(part.constData(), part.size());
    return out.bytes;
}

QByteArray text(const QPointF& baseline, const QString& text) {
    return Out(TextKind).point(baseline).text(text).bytes;
}

} // namespace PageCommands

// ---- Reading -------------------------------------------------------------------------

class PageCommandReader::Cursor {
public:
    Cursor(const char* data, qint64 size) : at_(data), end_(data + size) {}

    bool atEnd() const { return at_ == end_; }
    qint64 remaining() const { return end_ - at_; }

    template <typename T> bool read(T& v) {
        if (remaining() < static_cast<qint64>(sizeof(T)))
            return false;
        v = qFromLittleEndian<T>(at_);
        at_ += sizeof(T);
        return true;
    }
    bool read(double& v) {
        quint64 bits = 0;
        if (!read(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return std::isfinite(v);
    }
    bool read(QPointF& p) {
        double x = 0, y = 0;
        if (!read(x) || !read(y))
            return false;
        p = QPointF(x, y);
        return true;
    }
    bool read(QRectF& r) {
        double x = 0, y = 0, w = 0, h = 0;
        if (!read(x) || !read(y) || !read(w) || !read(h) || !std::isfinite(x + w) ||
            !std::isfinite(y + h))
            return false;
        r = QRectF(x, y, w, h);
        return true;
    }
    // A count of items of itemSize bytes each that the bytes left can hold.
    bool readCount(quint32& count, quint32 most, qint64 itemSize) {
        return read(count) && count <= most && count <= remaining() / itemSize;
    }
    bool read(QString& s, quint32 most) {
        quint32 length = 0;
        if (!readCount(length, most, 2))
            return false;
        s.resize(length);
        for (quint32 i = 0; i < length; ++i) {
            quint16 unit = 0;
            read(unit);
            s[i] = QChar(unit);
        }
        return true;
    }

private:
    const char* at_;
    const char* end_;
};

PageCommandReader::PageCommandReader(int width, int height)
    : page_(0, 0, width, height), bounds_(page_.adjusted(-width, -height, width, height)),
      shown_(page_) {}

PageCommandReader::PageCommandReader(int width, int height, const ScreenView& view)
    : PageCommandReader(width, height) {
    view_ = QTransform::fromScale(view.scaleX, view.scaleY);
    shown_ = view.shown;
    onScreen_ = true;
    cosmeticScale_ = view.cosmetic;
    state_.drawn = view_;
    state_.drawnStretch = stretchOf(view_);
}

bool PageCommandReader::run(const QByteArray& commands, QPainter* painter,
                            const std::function<bool(double)>& between) {
    if (painter)
        base_ = painter->transform();
    Cursor in(commands.constData(), commands.size());
    const qint64 size = commands.size();
    qint64 sliceEnd = SliceBytes;
    while (!in.atEnd()) {
        if (!step(in, painter))
            return false;
        const qint64 read = size - in.remaining();
        if (between && read >= sliceEnd && !in.atEnd()) {
            if (!between(double(read) / double(size)))
                return false;
            sliceEnd = read + SliceBytes;
        }
    }
    return true;
}

bool PageCommandReader::admit(const QByteArray& command) {
    const State before = state_;
    Cursor in(command.constData(), command.size());
    if (step(in, nullptr) && in.atEnd())
        return true;
    state_ = before;
    return false;
}

bool PageCommandReader::step(Cursor& in, QPainter* painter) {
    quint8 kind = 0;
    if (++state_.commands > MaxCommands || !in.read(kind))
        return false;
    switch (kind) {
    case PenKind:
        return readPen(in, painter);
    case BrushKind:
        return readBrush(in, painter);
    case FontKind:
        return readFont(in, painter);
    case TransformKind:
        return readTransform(in, painter);
    case HintsKind:
        return readHints(in, painter);
    case LinesKind:
        return readLines(in, painter);
    case RectsKind:
        return readRects(in, painter);
    case EllipseKind:
        return readEllipse(in, painter);
    case PolygonKind:
        return readPolygon(in, painter);
    case PointsKind:
        return readPoints(in, painter);
    case PathKind:
        return readPath(in, painter);
    case TextKind:
        return readText(in, painter);
    default:
        return false;
    }
}

bool PageCommandReader::readPen(Cursor& in, QPainter* painter) {
    quint32 rgba = 0;
    double width = 0;
    quint8 style = 0, cap = 0, join = 0, cosmetic = 0;
    if (!in.read(rgba) || !in.read(width) || !in.read(style) || !in.read(cap) || !in.read(join) ||
        !in.read(cosmetic))
        return false;
    if (width < 0 || width > std::max(page_.width(), page_.height()) || style > LastPenStyle ||
        cap >= std::size(capStyles) || join >= std::size(joinStyles) || cosmetic > 1)
        return false;
    state_.stroked = style != Qt::NoPen;
    state_.penStyle = style;
    state_.strokeWidth = width;
    state_.cosmeticPen = cosmetic == 1;
    state_.roundCap = capStyles[cap] == Qt::RoundCap;
    state_.roundJoin = joinStyles[join] == Qt::RoundJoin;
    if (painter) {
        const double drawnWidth = cosmetic == 1 ? width * cosmeticScale_ : width;
        QPen pen(QBrush(QColor::fromRgba(rgba)), drawnWidth, static_cast<Qt::PenStyle>(style),
                 capStyles[cap], joinStyles[join]);
        pen.setCosmetic(cosmetic == 1);
        painter->setPen(pen);
    }
    return true;
}

bool PageCommandReader::readBrush(Cursor& in, QPainter* painter) {
    quint32 rgba = 0;
    quint8 style = 0;
    if (!in.read(rgba) || !in.read(style) || style > LastBrushStyle)
        return false;
    state_.filled = style != Qt::NoBrush;
    if (painter)
        painter->setBrush(QBrush(QColor::fromRgba(rgba), static_cast<Qt::BrushStyle>(style)));
    return true;
}

bool PageCommandReader::readFont(Cursor& in, QPainter* painter) {
    QString family;
    double pixels = 0;
    quint16 weight = 0, strategy = 0;
    quint8 style = 0, decorations = 0, hinting = 0, kerning = 0;
    if (!in.read(family, MaxFamilyLength) || !in.read(pixels) || !in.read(weight) ||
        !in.read(style) || !in.read(decorations) || !in.read(hinting) || !in.read(strategy) ||
        !in.read(kerning))
        return false;
    if (!(pixels > 0) || pixels * state_.stretch > std::min(page_.height(), MaxFontPixels) ||
        weight < 1 || weight > 1000 || style > QFont::StyleOblique || decorations > 7 ||
        hinting > QFont::PreferFullHinting || (strategy & ~KnownStyleStrategies) != 0 ||
        kerning > 1)
        return false;
    // Every new font costs the time of finding and preparing it.
    const QByteArray fontKey = QByteArray::number(pixels) + family.toUtf8() +
                               QByteArray::number(weight) + char(style) + char(decorations) +
                               char(hinting) + QByteArray::number(strategy) + char(kerning);
    if (!state_.fonts.contains(fontKey)) {
        if (state_.fonts.size() >= MaxFonts)
            return false;
        state_.fonts.insert(fontKey);
    }
    state_.fontPixels = pixels;
    if (painter) {
        QFont font;
        font.setFamily(family);
        font.setWeight(static_cast<QFont::Weight>(weight));
        font.setStyle(static_cast<QFont::Style>(style));
        font.setUnderline(decorations & 1);
        font.setOverline(decorations & 2);
        font.setStrikeOut(decorations & 4);
        font.setHintingPreference(static_cast<QFont::HintingPreference>(hinting));
        font.setStyleStrategy(static_cast<QFont::StyleStrategy>(strategy));
        font.setKerning(kerning == 1);
        // The size in the painter's device pixels before its transform is the size in page pixels.
        const int dpi = painter->device() ? painter->device()->logicalDpiY() : 72;
        font.setPointSizeF(pixels * 72.0 / (dpi > 0 ? dpi : 72));
        painter->setFont(font);
    }
    return true;
}

bool PageCommandReader::readTransform(Cursor& in, QPainter* painter) {
    double m[6] = {};
    for (double& v : m) {
        if (!in.read(v))
            return false;
    }
    const double reach = 4 * std::max(page_.width(), page_.height());
    for (int i = 0; i < 4; ++i) {
        if (std::abs(m[i]) > MaxTransformEntry)
            return false;
    }
    if (std::abs(m[4]) > reach || std::abs(m[5]) > reach)
        return false;
    const QTransform t(m[0], m[1], m[2], m[3], m[4], m[5]);
    const double stretch = stretchOf(t);
    if (state_.fontPixels * stretch > std::min(page_.height(), MaxFontPixels))
        return false;
    state_.transform = t;
    state_.stretch = stretch;
    state_.drawn = t * view_;
    state_.drawnStretch = stretchOf(state_.drawn);
    if (painter)
        painter->setTransform(t * base_);
    return true;
}

bool PageCommandReader::readHints(Cursor& in, QPainter* painter) {
    quint8 hints = 0;
    if (!in.read(hints) || (hints & ~KnownHints) != 0)
        return false;
    state_.antialiased = hints & QPainter::Antialiasing;
    if (painter) {
        for (QPainter::RenderHint hint :
             {QPainter::Antialiasing, QPainter::TextAntialiasing, QPainter::SmoothPixmapTransform})
            painter->setRenderHint(hint, hints & hint);
    }
    return true;
}

bool PageCommandReader::readLines(Cursor& in, QPainter* painter) {
    quint32 count = 0;
    if (!in.readCount(count, MaxPolygonPoints, 32))
        return false;
    QList<QLineF> lines(count);
    QList<QPointF> drawn;
    drawn.reserve(2 * qsizetype(count));
    double painted = 0;
    double length = 0;
    RasterWork stroke = rasterWork();
    for (QLineF& line : lines) {
        QPointF a, b;
        if (!in.read(a) || !in.read(b) || !inBounds(a) || !inBounds(b))
            return false;
        line = QLineF(a, b);
        const QList<QPointF> ends = {a, b};
        const QList<QPointF> mapped = toDrawn(ends);
        painted += strokeCost(mapped, false);
        addStroke(stroke, ends, mapped, false);
        length += lengthOf(mapped[0], mapped[1]);
        drawn += mapped;
    }
    stroke.fixed(stretchedStrokeWork(length, count));
    const bool drawnAtAll = shows(drawn);
    if (!spend(painted, 2 * qint64(count), stroke.cost(state_.antialiased, drawnAtAll)))
        return false;
    if (painter && drawnAtAll)
        painter->drawLines(lines);
    return true;
}

bool PageCommandReader::readRects(Cursor& in, QPainter* painter) {
    quint32 count = 0;
    if (!in.readCount(count, MaxPolygonPoints, 32))
        return false;
    QList<QRectF> rects(count);
    QList<QPointF> drawn;
    drawn.reserve(4 * qsizetype(count));
    for (QRectF& rect : rects) {
        if (!in.read(rect) || !inBounds(rect))
            return false;
        const QList<QPointF> outline = corners(rect);
        const QList<QPointF> mapped = toDrawn(outline);
        if (!spendOnOutline(outline, mapped, true))
            return false;
        drawn += mapped;
    }
    if (painter && shows(drawn))
        painter->drawRects(rects);
    return true;
}

bool PageCommandReader::readEllipse(Cursor& in, QPainter* painter) {
    QRectF rect;
    if (!in.read(rect) || !inBounds(rect))
        return false;
    const QList<QPointF> outline = ellipseOutline(rect);
    const QList<QPointF> drawn = toDrawn(outline);
    if (!spendOnOutline(outline, drawn, true))
        return false;
    if (painter && shows(drawn))
        painter->drawEllipse(rect);
    return true;
}

bool PageCommandReader::readPointList(Cursor& in, QList<QPointF>& points, int maxCount) {
    quint32 count = 0;
    if (!in.readCount(count, static_cast<quint32>(maxCount), 16))
        return false;
    points.resize(count);
    for (QPointF& p : points) {
        if (!in.read(p) || !inBounds(p))
            return false;
    }
    return true;
}

bool PageCommandReader::readPolygon(Cursor& in, QPainter* painter) {
    quint8 mode = 0;
    QList<QPointF> points;
    if (!in.read(mode) || mode > QPaintEngine::PolylineMode ||
        !readPointList(in, points, MaxPolygonPoints))
        return false;
    const auto drawMode = static_cast<QPaintEngine::PolygonDrawMode>(mode);
    const QList<QPointF> drawn = toDrawn(points);
    if (!spendOnOutline(points, drawn, drawMode != QPaintEngine::PolylineMode))
        return false;
    if (!painter || !shows(drawn))
        return true;
    switch (drawMode) {
    case QPaintEngine::OddEvenMode:
        painter->drawPolygon(points.constData(), points.size(), Qt::OddEvenFill);
        break;
    case QPaintEngine::WindingMode:
        painter->drawPolygon(points.constData(), points.size(), Qt::WindingFill);
        break;
    case QPaintEngine::ConvexMode:
        painter->drawConvexPolygon(points.constData(), points.size());
        break;
    case QPaintEngine::PolylineMode:
        painter->drawPolyline(points.constData(), points.size());
        break;
    }
    return true;
}

bool PageCommandReader::readPoints(Cursor& in, QPainter* painter) {
    QList<QPointF> points;
    if (!readPointList(in, points, MaxPolygonPoints))
        return false;
    // Each point is a dot as wide as the pen.
    const QList<QPointF> drawn = toDrawn(points);
    const bool drawnAtAll = shows(drawn);
    const double width = strokeWidth();
    double painted = 0;
    double work = 0;
    for (qsizetype first = 0; first < drawn.size(); first += PointsAtOnce) {
        RasterWork dots = rasterWork();
        for (const QPointF& p : drawn.mid(first, PointsAtOnce)) {
            if (!state_.stroked)
                continue;
            addStroke(dots, {p}, {p}, false);
            const QRectF dot(p.x() - width / 2, p.y() - width / 2, width, width);
            painted += std::min(width * width, shownArea(dot));
        }
        work += dots.cost(state_.antialiased, drawnAtAll);
    }
    if (!spend(painted, points.size(), work))
        return false;
    if (painter && drawnAtAll)
        painter->drawPoints(points.constData(), points.size());
    return true;
}

bool PageCommandReader::readPath(Cursor& in, QPainter* painter) {
    quint8 rule = 0;
    quint32 parts = 0;
    if (!in.read(rule) || rule > 1 || !in.readCount(parts, MaxPolygonPoints, 5))
        return false;
    QPainterPath path;
    path.setFillRule(rule == 1 ? Qt::WindingFill : Qt::OddEvenFill);
    QList<QPointF> all;
    double painted = 0;
    double length = 0;
    RasterWork fill = rasterWork();
    RasterWork stroke = rasterWork();
    for (quint32 i = 0; i < parts; ++i) {
        quint8 closed = 0;
        QList<QPointF> points;
        if (!in.read(closed) || closed > 1 || !readPointList(in, points, MaxPolygonPoints) ||
            points.isEmpty() || all.size() + points.size() > qsizetype(MaxPolygonPoints))
            return false;
        const QList<QPointF> mapped = toDrawn(points);
        painted += strokeCost(mapped, false);
        length += lengthAlong(mapped, false);
        all += mapped;
        addFill(fill, mapped);
        addStroke(stroke, points, mapped, false);
        if (painter)
            path.addPolygon(QPolygonF(points));
    }
    stroke.fixed(stretchedStrokeWork(length, parts));
    const bool drawnAtAll = shows(all);
    if (!spend(fillCost(boundsOf(all)) + painted, all.size(),
               fill.filledCost(state_.antialiased) + stroke.cost(state_.antialiased, drawnAtAll)))
        return false;
    if (painter && drawnAtAll)
        painter->drawPath(path);
    return true;
}

// A text is always drawn: its glyphs may reach farther than its box.
bool PageCommandReader::readText(Cursor& in, QPainter* painter) {
    QPointF baseline;
    QString text;
    if (state_.fontPixels <= 0 || !in.read(baseline) || !inBounds(baseline) ||
        !in.read(text, MaxTextLength))
        return false;
    state_.characters += text.size();
    if (state_.characters > MaxCharacters)
        return false;
    if (!spend(textCost(baseline, text.size()), 0, 0))
        return false;
    if (painter)
        painter->drawText(baseline, text);
    return true;
}

bool PageCommandReader::inBounds(const QPointF& p) const {
    return bounds_.contains(state_.transform.map(p));
}

bool PageCommandReader::inBounds(const QRectF& r) const {
    const QList<QPointF> all = corners(r);
    return std::all_of(all.begin(), all.end(), [this](const QPointF& p) { return inBounds(p); });
}

QList<QPointF> PageCommandReader::toDrawn(const QList<QPointF>& points) const {
    return state_.drawn.map(QPolygonF(points));
}

double PageCommandReader::penWidth() const {
    // A cosmetic pen's width is the device's pixels, whatever the transform
    // (fewer pixels drawn where the page is drawn smaller); up to one pixel
    // it draws a hairline.
    if (state_.cosmeticPen) {
        const double width = state_.strokeWidth * cosmeticScale_;
        return width <= 1 ? 0 : width;
    }
    return state_.strokeWidth * state_.drawnStretch;
}

double PageCommandReader::strokeWidth() const {
    return std::max(penWidth(), 1.0);
}

// A join reaches out at most the pen's width (the miter limit), a square cap
// half of it; antialiasing adds a pixel.
double PageCommandReader::strokeReach() const {
    return (state_.stroked ? 2 * strokeWidth() : 0) + 2;
}

// The segment cut to what shows (Liang-Barsky), widened by the stroke's reach.
bool PageCommandReader::clipToShown(QPointF& a, QPointF& b) const {
    if (!onScreen_)
        return true;
    const double reach = strokeReach();
    const QRectF area = shown_.adjusted(-reach, -reach, reach, reach);
    if (area.contains(a) && area.contains(b))
        return true;
    const QPointF start = a;
    const QPointF d = b - a;
    const double across[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double room[4] = {start.x() - area.left(), area.right() - start.x(),
                            start.y() - area.top(), area.bottom() - start.y()};
    double from = 0;
    double to = 1;
    for (int i = 0; i < 4; ++i) {
        if (across[i] == 0) {
            if (room[i] < 0)
                return false;
            continue;
        }
        const double t = room[i] / across[i];
        if (across[i] < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from > to)
            return false;
    }
    a = start + d * from;
    b = start + d * to;
    return true;
}

double PageCommandReader::strokeCost(const QList<QPointF>& drawn, bool closed) const {
    if (!state_.stroked)
        return 0;
    const double width = strokeWidth();
    const double reach = strokeReach();
    const qsizetype count = drawn.size();
    const qsizetype segments = closed && count > 2 ? count : count - 1;
    double painted = 0;
    for (qsizetype i = 0; i < segments; ++i) {
        QPointF a = drawn[i];
        QPointF b = drawn[(i + 1) % count];
        if (!clipToShown(a, b))
            continue;
        const double along = lengthOf(a, b) * width;
        painted += onScreen_ ? std::min(along, shownArea(QRectF(a, b).normalized().adjusted(
                                                   -reach, -reach, reach, reach)))
                             : along;
    }
    return painted;
}

double PageCommandReader::shownArea(const QRectF& area) const {
    if (!onScreen_)
        return std::numeric_limits<double>::infinity();
    const QRectF visible = area.intersected(shown_);
    return visible.width() * visible.height();
}

double PageCommandReader::fillCost(const QRectF& area) const {
    if (!state_.filled || !area.isValid())
        return 0;
    const QRectF visible = area.intersected(shown_);
    return visible.width() * visible.height();
}

// Each character covers at most about the square of the font's height. On a
// screen only what shows of the line costs: at most a box round it as tall
// as the font above and below the baseline, and twice as wide for every
// character as the font is tall.
double PageCommandReader::textCost(const QPointF& baseline, qsizetype length) const {
    const double pixels = state_.fontPixels * state_.drawnStretch;
    const double covered = double(length) * pixels * pixels;
    if (!onScreen_)
        return covered;
    const double em = state_.fontPixels;
    const QRectF line(baseline.x() - 2 * em, baseline.y() - 2 * em, 2 * em * double(length + 2),
                      3 * em);
    const QRectF visible = state_.drawn.mapRect(line).intersected(shown_);
    return std::min(covered, visible.width() * visible.height());
}

RasterWork PageCommandReader::rasterWork() const {
    return RasterWork(shown_);
}

double PageCommandReader::stretchedStrokeWork(double length, qsizetype strokes) const {
    if (!state_.stroked || !state_.antialiased || penWidth() == 0 || scalesEqually(state_.drawn))
        return 0;
    return StretchedStrokeWork * length * double(strokes);
}

void PageCommandReader::addFill(RasterWork& work, const QList<QPointF>& points) const {
    if (!state_.filled)
        return;
    for (qsizetype i = 0; i < points.size(); ++i)
        work.edge(points[i], points[(i + 1) % points.size()]);
}

void PageCommandReader::addStroke(RasterWork& work, const QList<QPointF>& points,
                                  const QList<QPointF>& drawn, bool closed) const {
    if (!state_.stroked || drawn.isEmpty())
        return;
    const qsizetype count = drawn.size();
    const qsizetype segments = closed && count > 2 ? count : count - 1;
    const double width = penWidth();
    if (width == 0) {
        // A hairline is drawn pixel by pixel along what shows of its length,
        // dashes and all.
        for (qsizetype i = 0; i < segments; ++i) {
            QPointF a = drawn[i];
            QPointF b = drawn[(i + 1) % count];
            if (clipToShown(a, b))
                work.plain(std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) + 1);
        }
        work.plain(1);
        return;
    }
    // A wide pen fills an outline: both sides of every segment, a join at
    // every point (a cap at the ends), and two caps for every dash. Round
    // ones are curves, made afresh for each.
    const DashPattern dashes = dashPatternOf(state_.penStyle);
    const double capWork = state_.roundCap ? RoundEndWork : 0;
    const double joinWork = state_.roundJoin ? RoundEndWork : 0;
    // A cap or a join: an outline about as long as twice the pen's width.
    const double capCells = 2 * width + 2;
    const double capRowCells = width + 2;
    // The outline's edges cost on every row that shows whether their
    // pixels show or not; the work rows are clipped to what shows.
    for (qsizetype i = 0; i < segments; ++i) {
        const qsizetype next = (i + 1) % count;
        QPointF a = drawn[i];
        QPointF b = drawn[next];
        work.edge(a, b);
        work.edge(a, b);
        const double whole = lengthOf(a, b);
        if (dashes.period > 0 && clipToShown(a, b)) {
            // A pen lays its dashes along the page's own lengths in its own
            // width, which a transform may stretch far apart or squeeze
            // together; a cosmetic pen lays them in the pixels drawn.
            const double shown = whole > 0 ? lengthOf(a, b) / whole : 1;
            const double along =
                state_.cosmeticPen ? lengthOf(a, b) : lengthOf(points[i], points[next]) * shown;
            const double dash = dashes.period * (state_.cosmeticPen ? width : state_.strokeWidth);
            const double pieces = along / dash * dashes.dashes + 1;
            work.pieces(std::min(a.y(), b.y()), std::max(a.y(), b.y()), width, 2 * pieces, capCells,
                        capRowCells);
            work.fixed(2 * pieces * capWork);
        }
    }
    for (const QPointF& p : drawn)
        work.pieces(p.y(), p.y(), width, closed ? 1 : 2, capCells, capRowCells);
    const qsizetype joins = closed ? count : std::max<qsizetype>(count - 2, 0);
    work.fixed((closed ? 0 : 2) * capWork + double(joins) * joinWork);
}

bool PageCommandReader::spendOnOutline(const QList<QPointF>& points, const QList<QPointF>& drawn,
                                       bool closed) {
    RasterWork fill = rasterWork();
    if (closed)
        addFill(fill, drawn);
    RasterWork stroke = rasterWork();
    addStroke(stroke, points, drawn, closed);
    stroke.fixed(stretchedStrokeWork(lengthAlong(drawn, closed), 1));
    return spend(
        fillCost(closed ? boundsOf(drawn) : QRectF()) + strokeCost(drawn, closed), drawn.size(),
        fill.filledCost(state_.antialiased) + stroke.cost(state_.antialiased, shows(drawn)));
}

PageCommandReader::Spent PageCommandReader::budget() const {
    if (onScreen_)
        return ScreenBudget();
    const double area = page_.width() * page_.height();
    return {MaxPagesPainted * area, MaxRasterWork * area};
}

PageCommandReader::Spent PageCommandReader::ScreenBudget() {
    return {MaxPagesPainted * ScreenArea, MaxRasterWork * ScreenArea};
}

bool PageCommandReader::spend(double cost, qint64 points, double work) {
    state_.points += points;
    state_.cost += cost;
    state_.work += work;
    const Spent most = budget();
    return state_.points <= MaxPoints && state_.cost <= most.painted && state_.work <= most.work;
}

bool PageCommandReader::shows(const QList<QPointF>& drawn) const {
    if (!onScreen_)
        return true;
    const double reach = strokeReach();
    return boundsOf(drawn).adjusted(-reach, -reach, reach, reach).intersects(shown_);
}

} // namespace mobrivex
