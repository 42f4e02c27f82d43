#include "reports/pages/page_recording.h"

#include "platform/core/rounding.h"
#include "reports/pages/page_commands.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <optional>

namespace mobrivex {

namespace {

const char signature[4] = {'M', 'R', 'P', 'G'};
constexpr quint16 formatVersion = 2;
// A page too costly to show at a scale is drawn smaller, in steps of a
// square root of 2, down to a 4096th.
constexpr int ShrinkSteps = 24;

void putU16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

quint16 u16At(const QByteArray& in, int at) {
    return qFromLittleEndian<quint16>(in.constData() + at);
}

quint32 u32At(const QByteArray& in, int at) {
    return qFromLittleEndian<quint32>(in.constData() + at);
}

bool sizeTaken(qint64 width, qint64 height, qint64 dpi) {
    const double largest = TRpMetafile::LargestSideMm / 25.4 * double(dpi);
    return dpi >= TRpMetafile::MinDpi && dpi <= TRpMetafile::MaxDpi && width >= 1 && height >= 1 &&
           double(width) <= largest && double(height) <= largest;
}

double shrinkOf(int step) {
    return std::pow(0.5, step / 2.0);
}

// The scale that draws a page of this size over the target. A target that is
// the page at one scale, its sides rounded to whole pixels, takes one scale
// both ways: under scales that differ ever so little, Qt strokes a pen the
// slow way, along its whole length however little of it shows (seconds for
// a few long lines).
QSizeF scaleOver(const QRect& target, int width, int height) {
    const double across = double(target.width()) / width;
    const double down = double(target.height()) / height;
    // The scales that round to both sides.
    const double low = std::max((target.width() - 0.5) / width, (target.height() - 0.5) / height);
    const double high = std::min((target.width() + 0.5) / width, (target.height() + 0.5) / height);
    if (low > high)
        return {across, down};
    const double one = std::clamp(across, low, high);
    return {one, one};
}

} // namespace

// ---- The canvas ---------------------------------------------------------------------

// Turns what a painter draws into the page's commands. The painter's state is
// read at each drawing and a command is kept for what changed since the last
// one; every command is checked as a loaded page's would be, so a recorded
// page always loads again.
class TRpPageCanvas::Engine : public QPaintEngine {
public:
    explicit Engine(TRpMetafile& page)
        : QPaintEngine(QPaintEngine::AllFeatures), page_(page),
          reader_(page.Width(), page.Height()) {}

    bool begin(QPaintDevice*) override {
        kept_ = {};
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void drawRects(const QRectF* rects, int count) override {
        keepWithState(PageCommands::rects(rects, count));
    }
    void drawLines(const QLineF* lines, int count) override {
        keepWithState(PageCommands::lines(lines, count));
    }
    void drawEllipse(const QRectF& rect) override { keepWithState(PageCommands::ellipse(rect)); }
    void drawPath(const QPainterPath& path) override { keepWithState(PageCommands::path(path)); }
    void drawPoints(const QPointF* points, int count) override {
        keepWithState(PageCommands::points(points, count));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        keepWithState(PageCommands::polygon(points, count, mode));
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The painter draws a text's underline and strike-out itself, as lines
        // of their own; the font keeps only what shapes the glyphs.
        QFont font = item.font();
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        const double pixels =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * page_.Dpi() / 72.0;
        syncState();
        // Text whose font cannot be kept is not kept in another font.
        if (keepChanged(kept_.font, PageCommands::font(font, pixels)))
            keep(PageCommands::text(p, item.text()));
    }

private:
    struct Kept {
        std::optional<QByteArray> pen, brush, font, transform, hints;
    };

    bool keep(const QByteArray& command) {
        if (!reader_.admit(command))
            return false;
        page_.commands_ += command;
        page_.fitted_.reset();
        return true;
    }

    // Whether the command is the one in force afterwards.
    bool keepChanged(std::optional<QByteArray>& last, const QByteArray& command) {
        if (last != command && keep(command))
            last = command;
        return last == command;
    }

    void syncState() {
        keepChanged(kept_.pen, PageCommands::pen(state->pen()));
        keepChanged(kept_.brush, PageCommands::brush(state->brush()));
        keepChanged(kept_.transform, PageCommands::transform(state->transform()));
        keepChanged(kept_.hints, PageCommands::hints(state->renderHints()));
    }

    void keepWithState(const QByteArray& command) {
        syncState();
        keep(command);
    }

    TRpMetafile& page_;
    PageCommandReader reader_;
    Kept kept_;
};

TRpPageCanvas::TRpPageCanvas(TRpMetafile& page)
    : page_(page), engine_(std::make_unique<Engine>(page)) {}

TRpPageCanvas::~TRpPageCanvas() = default;

QPaintEngine* TRpPageCanvas::paintEngine() const {
    return engine_.get();
}

int TRpPageCanvas::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return page_.Width();
    case PdmHeight:
        return page_.Height();
    // Millimetres rounded as Qt's own paint devices round them.
    case PdmWidthMM:
        return roundToIntHalfAwayFromZero(page_.Width() * 25.4 / page_.Dpi());
    case PdmHeightMM:
        return roundToIntHalfAwayFromZero(page_.Height() * 25.4 / page_.Dpi());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return page_.Dpi();
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}

// ---- The page ----------------------------------------------------------------------------

TRpMetafile::TRpMetafile(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi), canvas_(*this) {}

TRpMetafile::~TRpMetafile() = default;

bool TRpMetafile::Draw(QPainter& painter, const QRect& target,
                       const std::function<bool(double)>& between) const {
    if (width_ <= 0 || height_ <= 0)
        return true;
    painter.save();
    painter.translate(target.topLeft());
    const QSizeF scale = scaleOver(target, width_, height_);
    painter.scale(scale.width(), scale.height());
    bool stopped = false;
    const auto answer = [&](double played) {
        stopped = !between(played);
        return !stopped;
    };
    PageCommandReader(width_, height_)
        .run(commands_, &painter, between ? std::function<bool(double)>(answer) : nullptr);
    painter.restore();
    return !stopped;
}

ScreenDrawing TRpMetafile::DrawOnScreen(QPainter& painter, const QRect& target,
                                        const QRect& shown) const {
    const QRect part = shown & target;
    if (width_ <= 0 || height_ <= 0 || part.isEmpty())
        return {};
    // What is drawn is counted in the device's own pixels.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QRectF partOnPage = QRectF(part.translated(-target.topLeft()));
    const QSizeF over = scaleOver(target, width_, height_);
    const auto viewAt = [&](double share) {
        const double scale = ratio * share;
        return ScreenView{over.width() * scale, over.height() * scale,
                          QRectF(partOnPage.topLeft() * scale, partOnPage.size() * scale), share};
    };
    const double share = ShareThatFits(viewAt);
    if (share == 0)
        return {};
    const ScreenView view = viewAt(share);
    PageCommandReader reader(width_, height_, view);
    painter.save();
    if (share == 1) {
        painter.translate(target.topLeft());
        painter.scale(over.width(), over.height());
        reader.run(commands_, &painter);
    } else {
        QImage smaller(std::max(1, int(std::ceil(view.shown.width()))),
                       std::max(1, int(std::ceil(view.shown.height()))),
                       QImage::Format_ARGB32_Premultiplied);
        smaller.fill(Qt::transparent);
        QPainter inSmaller(&smaller);
        inSmaller.translate(-view.shown.topLeft());
        inSmaller.scale(view.scaleX, view.scaleY);
        reader.run(commands_, &inSmaller);
        inSmaller.end();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(part), smaller, QRectF(QPointF(), view.shown.size()));
    }
    painter.restore();
    return {share, reader.spent()};
}

double TRpMetafile::ShareThatFits(const std::function<ScreenView(double)>& viewAt) const {
    const ScreenView asked = viewAt(1);
    if (fitted_ && fitted_->asked == asked)
        return fitted_->share;
    const auto fits = [&](double share) {
        return PageCommandReader(width_, height_, viewAt(share)).run(commands_, nullptr);
    };
    double share = 1;
    if (!fits(1)) {
        // The largest step down that fits, by halving the steps between one
        // too large and one that fits.
        int tooLarge = 0;
        int fitting = ShrinkSteps;
        if (!fits(shrinkOf(fitting))) {
            fitting = 0;
        } else {
            while (fitting - tooLarge > 1) {
                const int middle = (tooLarge + fitting) / 2;
                if (fits(shrinkOf(middle)))
                    fitting = middle;
                else
                    tooLarge = middle;
            }
        }
        share = fitting == 0 ? 0 : shrinkOf(fitting);
    }
    fitted_ = Fitted{asked, share};
    return share;
}

std::unique_ptr<TRpMetafile> TRpMetafile::Copy() const {
    auto page = std::make_unique<TRpMetafile>(width_, height_, dpi_);
    page->commands_ = commands_;
    return page;
}

QByteArray TRpMetafile::SaveToBytes() const {
    QByteArray out;
    out.append(signature, 4);
    putU16(out, formatVersion);
    putU16(out, HeaderSize);
    putU32(out, static_cast<quint32>(width_));
    putU32(out, static_cast<quint32>(height_));
    putU32(out, static_cast<quint32>(dpi_));
    putU32(out, static_cast<quint32>(commands_.size()));
    putU32(out, PageCommands::checksum(commands_));
    out.append(commands_);
    return out;
}

bool TRpMetafile::IsForeignMetafile(const QByteArray& bytes) {
    // An enhanced metafile opens with its header record (type 1) and " EMF" at 40.
    return bytes.size() >= 44 && u32At(bytes, 0) == 1 &&
           bytes.mid(40, 4) == QByteArrayLiteral(" EMF");
}

std::unique_ptr<TRpMetafile> TRpMetafile::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.size() < HeaderSize || !bytes.startsWith(QByteArray(signature, 4)) ||
        u16At(bytes, 4) != formatVersion || u16At(bytes, 6) != HeaderSize)
        return nullptr;
    const quint32 width = u32At(bytes, 8);
    const quint32 height = u32At(bytes, 12);
    const quint32 dpi = u32At(bytes, 16);
    const quint32 length = u32At(bytes, 20);
    const QByteArray commands = bytes.mid(HeaderSize);
    if (!sizeTaken(width, height, dpi) || length != static_cast<quint32>(commands.size()) ||
        u32At(bytes, 24) != PageCommands::checksum(commands))
        return nullptr;
    return FromCommands(static_cast<int>(width), static_cast<int>(height), static_cast<int>(dpi),
                        commands);
}

std::unique_ptr<TRpMetafile> TRpMetafile::FromCommands(int width, int height, int dpi,
                                                       const QByteArray& commands) {
    if (!sizeTaken(width, height, dpi) || !PageCommandReader(width, height).run(commands, nullptr))
        return nullptr;
    auto page = std::make_unique<TRpMetafile>(width, height, dpi);
    page->commands_ = commands;
    return page;
}

} // namespace mobrivex
