// Builds pages of large drawings from a short recipe, so that the page
// checks meet what a made-up page file can hold (polygons of tens of
// thousands of points, wide pens, fine dashes, long texts) without the
// fuzzer growing its inputs to megabytes; a recipe may also give its points
// itself. Pages of report sizes and of any size up to the largest, at the
// resolutions a page may have. A page that is taken is drawn as the preview
// shows it, within what a screen may spend, and at its own size when that is
// a report's; libFuzzer's -timeout bounds the time.
#include "page_fuzz_support.h"
#include "reports/pages/page_commands.h"
#include "reports/pages/page_recording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace mobrivex;

namespace {

PageTally tally;

class Recipe {
public:
    Recipe(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}

    bool atEnd() const { return at_ >= end_; }
    quint8 u8() { return atEnd() ? 0 : *at_++; }
    quint16 u16() { return quint16(u8() | (u8() << 8)); }
    quint32 u32() { return quint32(u16() | (quint32(u16()) << 16)); }
    // A number from 0 to 1.
    double unit() { return u16() / 65535.0; }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

class PageMaker {
public:
    PageMaker(Recipe& recipe, int width, int height)
        : in_(recipe), width_(width), height_(height) {}

    QByteArray commands() {
        QByteArray out;
        while (!in_.atEnd() && out.size() < 64 * 1024 * 1024)
            out += next();
        return out;
    }

private:
    QByteArray next() {
        switch (in_.u8() % 10) {
        case 0: {
            const double width = in_.u16() / 64.0;
            const auto style = static_cast<Qt::PenStyle>(in_.u8() % 6);
            const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
            const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
            QPen pen(Qt::black, width, style, caps[in_.u8() % 3], joins[in_.u8() % 3]);
            pen.setCosmetic(in_.u8() % 4 == 0);
            return PageCommands::pen(pen);
        }
        case 1:
            return PageCommands::brush(
                QBrush(Qt::blue, static_cast<Qt::BrushStyle>(in_.u8() % 15)));
        case 2:
            return PageCommands::hints(QPainter::RenderHints(in_.u8() & 7));
        case 3: {
            const double sx = 0.01 + in_.unit() * 4;
            const double sy = 0.01 + in_.unit() * 4;
            const double shear = in_.unit() - 0.5;
            return PageCommands::transform(
                QTransform(sx, shear, -shear, sy, in_.unit() * width_, in_.unit() * height_));
        }
        case 4: {
            const QList<QPointF> p = points();
            return PageCommands::polygon(p.constData(), int(p.size()),
                                         static_cast<QPaintEngine::PolygonDrawMode>(in_.u8() % 4));
        }
        case 5: {
            const QList<QPointF> p = points();
            QList<QLineF> lines;
            for (qsizetype i = 0; i + 1 < p.size(); i += 2)
                lines << QLineF(p[i], p[i + 1]);
            return PageCommands::lines(lines.constData(), int(lines.size()));
        }
        case 6: {
            const QList<QPointF> p = points();
            return PageCommands::points(p.constData(), int(p.size()));
        }
        case 7: {
            const QList<QPointF> p = points();
            const int parts = 1 + in_.u8();
            QPainterPath path;
            path.setFillRule(in_.u8() % 2 ? Qt::WindingFill : Qt::OddEvenFill);
            const qsizetype each = std::max<qsizetype>(1, p.size() / parts);
            for (qsizetype i = 0; i < p.size(); i += each)
                path.addPolygon(QPolygonF(p.mid(i, each)));
            return PageCommands::path(path);
        }
        case 8: {
            QFont font(QStringLiteral("DejaVu Sans"));
            return PageCommands::font(font, 1 + in_.unit() * height_);
        }
        default: {
            const int length = in_.u16() % 4097;
            QString text(length, QChar(0x20 + in_.u8() % 0x5F));
            return PageCommands::text(QPointF(in_.unit() * width_, in_.unit() * height_), text);
        }
        }
    }

    // Up to 65536 points: zigzags, stars, scattered points, given, or a
    // zigzag packed into the page's corner.
    QList<QPointF> points() {
        const int count = 1 + in_.u16();
        const quint8 shape = in_.u8() % 6;
        const double corner = shape == 5 ? std::pow(0.5, in_.u8() % 20) : 1;
        QList<QPointF> p;
        p.reserve(count);
        quint32 seed = in_.u32() | 1;
        const auto random = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return (seed & 0xFFFFFF) / double(0xFFFFFF);
        };
        for (int i = 0; i < count; ++i) {
            const double along = double(i) / count;
            switch (shape) {
            case 0:
                p << QPointF(along * width_, i % 2 ? height_ : 0);
                break;
            case 1:
                p << QPointF(i % 2 ? width_ : 0, along * height_);
                break;
            case 2: {
                const double angle = along * 2 * 3.14159265358979 * (count / 2 - 1);
                p << QPointF(width_ / 2.0 * (1 + std::cos(angle)),
                             height_ / 2.0 * (1 + std::sin(angle)));
                break;
            }
            case 3:
                p << QPointF(random() * width_, random() * height_);
                break;
            case 4:
                p << QPointF(in_.unit() * 2 * width_ - width_ / 2.0,
                             in_.unit() * 2 * height_ - height_ / 2.0);
                break;
            default:
                p << QPointF(i % 2 ? width_ * corner : 0, height_ * corner * along);
                break;
            }
        }
        return p;
    }

    Recipe& in_;
    int width_;
    int height_;
};

// Recipe bytes, written as the maker reads them.
struct RecipeWriter {
    QByteArray bytes;
    RecipeWriter& u8(int v) {
        bytes += char(v);
        return *this;
    }
    RecipeWriter& u16(int v) { return u8(v & 0xFF).u8(v >> 8); }
    RecipeWriter& u32(quint32 v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    RecipeWriter& page(int widthStep, int heightStep, int resolution = 1) {
        return u8(widthStep).u8(heightStep).u8(resolution);
    }
    RecipeWriter& pen(double width, int style, int cap, int join, bool cosmetic) {
        return u8(0).u16(int(width * 64)).u8(style).u8(cap).u8(join).u8(cosmetic ? 0 : 1);
    }
    RecipeWriter& brush(int style) { return u8(1).u8(style); }
    RecipeWriter& hints(int hints) { return u8(2).u8(hints); }
    RecipeWriter& points(int count, int shape, int corner = 0) {
        u16(count - 1).u8(shape);
        if (shape == 5)
            u8(corner);
        return u32(1);
    }
};

void writeSeeds(const QString& folder) {
    QDir().mkpath(folder);
    const QList<QByteArray> seeds = {
        // An antialiased zigzag of 65536 points, filled.
        RecipeWriter()
            .page(15, 15)
            .hints(1)
            .pen(0, 0, 0, 0, false)
            .brush(1)
            .u8(4)
            .points(65536, 0)
            .u8(1)
            .bytes,
        // A wide round pen along a star.
        RecipeWriter()
            .page(6, 8)
            .hints(1)
            .pen(40, 1, 2, 2, false)
            .u8(4)
            .points(4096, 2)
            .u8(3)
            .bytes,
        // Fine dashes.
        RecipeWriter().page(6, 8).pen(0.05, 5, 0, 0, false).u8(5).points(20000, 3).bytes,
        // A wide pen's dots.
        RecipeWriter().page(6, 8).pen(30, 1, 2, 0, false).u8(6).points(8192, 3).bytes,
        // Zigzags packed into the corner of the largest page at the lowest
        // resolution, where the preview's largest zoom shows them.
        RecipeWriter()
            .page(16, 16, 0)
            .hints(1)
            .pen(0, 0, 0, 0, false)
            .brush(1)
            .u8(4)
            .points(4096, 5, 7)
            .u8(1)
            .bytes,
        // A path of many parts, and long texts.
        RecipeWriter()
            .page(6, 8)
            .brush(1)
            .u8(7)
            .points(30000, 1)
            .u8(200)
            .u8(1)
            .u8(8)
            .u16(300)
            .u8(9)
            .u16(4096)
            .u8(0x37)
            .u16(1000)
            .u16(1000)
            .bytes,
    };
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("shapes-%1").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) < 0)
            std::abort();
    }
}

// A report's size (up to 1984 pixels), or the largest a page may have at the
// resolution and a power of 2 smaller.
int sideOf(quint8 step, int dpi) {
    if (step % 32 < 16)
        return 64 + (step % 16) * 128;
    const double largest = TRpMetafile::LargestSideMm / 25.4 * dpi;
    return std::max(1, static_cast<int>(largest * std::pow(0.5, step % 16)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startPageFuzzing(argc, argv, writeSeeds);
    // Fonts and their caches load once, here, so that no input is blamed for them.
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans")));
    painter.drawText(QPointF(2, 30), QStringLiteral("Oil change"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Recipe recipe(data, size);
    const quint8 widthStep = recipe.u8();
    const quint8 heightStep = recipe.u8();
    const int resolutions[] = {72, 96, 150, 300, 600, 1200, 2400, 96};
    const int dpi = resolutions[recipe.u8() % 8];
    const int width = sideOf(widthStep, dpi);
    const int height = sideOf(heightStep, dpi);
    const QByteArray commands = PageMaker(recipe, width, height).commands();
    const auto page = TRpMetafile::FromCommands(width, height, dpi, commands);
    if (!page) {
        ++tally.refused;
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    drawAsThePreviewShows(*page, 0, 0);
    drawAsThePreviewShows(*page, (widthStep >> 5) / 7.0, (heightStep >> 5) / 7.0);
    if (width <= 2000 && height <= 2000) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        page->Draw(painter, image.rect());
    }
    tally.drawnIn(timer.nsecsElapsed(), data, size);
    return 0;
}
