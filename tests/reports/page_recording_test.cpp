/*
 * Tests the recorded report page: drawing captured through its QPainter picture, saved to bytes,
 * loaded again and played back onto images. Pages are also built directly from PageCommands byte
 * strings through FromCommands. It refuses commands that are malformed, reach far beyond the page,
 * or would cost more to draw than the page's size allows. LoadFromBytes additionally checks the
 * size and resolution the header declares. On screen, DrawOnScreen spends no more than
 * ScreenBudget allows: a page that would cost more at the scale asked is drawn at a share of that
 * scale and enlarged.
 */
#include "platform/core/rounding.h"
#include "recording_canvas.h"
#include "reports/pages/page_commands.h"
#include "reports/pages/page_recording.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace mobrivex;

namespace {

// Size in pixels of every recorded test page; the pages record at 96 dpi, and the reference images
// share this size.
constexpr int PageWidth = 300;
constexpr int PageHeight = 200;

// What a report draws: band fills, frames, shapes of every pen style, and
// text in several fonts, underlined among them.
void drawScene(QPainter& p) {
    p.fillRect(QRectF(10, 10, 280, 30), QColor(230, 230, 250));
    p.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
    p.drawLine(10, 45, 290, 45);
    p.setPen(QPen(Qt::black, 3, Qt::DotLine, Qt::RoundCap, Qt::BevelJoin));
    p.setBrush(QBrush(Qt::red, Qt::BDiagPattern));
    p.drawRect(QRectF(20, 60, 80, 40));
    p.setBrush(Qt::yellow);
    p.drawEllipse(QRectF(120, 60, 60, 40));
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(200, 60);
    path.cubicTo(260, 60, 200, 100, 280, 100);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    p.setFont(font);
    p.drawText(QPointF(20, 130), QStringLiteral("Oil change, 3,000 miles"));
    font.setBold(true);
    font.setUnderline(true);
    font.setPointSizeF(13.5);
    p.setFont(font);
    p.drawText(QPointF(20, 160), QStringLiteral("Total: $1,234.56"));
    font = QFont(QStringLiteral("DejaVu Serif"));
    font.setItalic(true);
    font.setStrikeOut(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::darkGreen);
    p.drawText(QPointF(160, 180), QStringLiteral("warranty ends"));
}

// White RGB32 background that both direct drawing and playback start from, so a pixel comparison
// sees only what was drawn.
QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Reference image: the scene painted straight into an image scaled by scale. The size is truncated
// to whole pixels, so scale 2 gives 600 x 400.
QImage drawnDirectly(double scale) {
    QImage image = blank(PageWidth * scale, PageHeight * scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    drawScene(painter);
    return image;
}

// The painter is local, so it is destroyed, ending the painting on the page's picture, before the
// page is returned.
std::unique_ptr<TRpMetafile> recordedPage(const std::function<void(QPainter&)>& draw) {
    auto page = std::make_unique<TRpMetafile>(PageWidth, PageHeight, 96);
    QPainter painter(&page->Picture());
    draw(painter);
    return page;
}

// No scale is passed: Draw fits the page to the image's rectangle, so the scale comes from the
// target size alone.
QImage played(const TRpMetafile& page, double scale) {
    QImage image = blank(PageWidth * scale, PageHeight * scale);
    QPainter painter(&image);
    page.Draw(painter, image.rect());
    return image;
}

// The share of pixels that differ.
double differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

// A page of the test size built from raw commands; the pointer is null when FromCommands refuses
// them.
std::unique_ptr<TRpMetafile> pageOf(const QByteArray& commands) {
    return TRpMetafile::FromCommands(PageWidth, PageHeight, 96, commands);
}

QByteArray repeated(const QByteArray& command, int times) {
    QByteArray all;
    for (int i = 0; i < times; ++i)
        all += command;
    return all;
}

QFont sizedFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

// At scale 1, playback must equal direct drawing pixel for pixel. Saving, loading and saving again
// must give identical bytes.
TEST(PageRecording, PlaysBackAsItWasDrawn) {
    const auto page = recordedPage(drawScene);
    EXPECT_EQ(played(*page, 1), drawnDirectly(1));
    // Enlarged, a curve flattened at the page's resolution and the position
    // of a strike-out line may differ by a pixel; text keeps its size.
    EXPECT_LT(differingPixels(played(*page, 2), drawnDirectly(2)), 0.005);
    const auto loaded = TRpMetafile::LoadFromBytes(page->SaveToBytes());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->SaveToBytes(), page->SaveToBytes());
    EXPECT_EQ(played(*loaded, 1), drawnDirectly(1));
}

// Changing one body byte 40 bytes past the header, or dropping the last byte, must each make
// loading fail.
TEST(PageRecording, BytesThatDifferFromTheirHeaderAreRefused) {
    const QByteArray good = recordedPage(drawScene)->SaveToBytes();
    QByteArray flipped = good;
    flipped[TRpMetafile::HeaderSize + 40] =
        static_cast<char>(flipped[TRpMetafile::HeaderSize + 40] ^ 0x5a);
    for (const QByteArray& bytes : {flipped, good.left(good.size() - 1)})
        EXPECT_FALSE(TRpMetafile::LoadFromBytes(bytes));
}

TEST(PageRecording, CommandsBeyondThePageOrItsCostAreRefused) {
    const QByteArray font = PageCommands::font(sizedFont(10), 13);
    const QByteArray text = PageCommands::text({10, 20}, QStringLiteral("x"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF wholePage(0, 0, PageWidth, PageHeight);
    const QLineF far(0, 0, 1e9, 0);
    QTransform huge;
    huge.scale(1000, 1000);
    // The count written just after the command's first byte, as a 32-bit little-endian value, is
    // raised to 100000, while only one line's bytes follow.
    QByteArray countBeyondBytes = PageCommands::lines(&far, 1);
    qToLittleEndian(quint32(100000), countBeyondBytes.data() + 1);
    // 300 font commands, sized from 0.5 to 150 in steps of 0.5.
    QByteArray manyFonts;
    for (int size = 1; size <= 300; ++size)
        manyFonts += PageCommands::font(sizedFont(10), size * 0.5);

    const struct {
        const char* what;
        QByteArray commands;
    } cases[] = {
        {"an unknown command", QByteArray(1, '\x7f')},
        {"a command cut short", font.left(font.size() - 1)},
        {"a line far beyond the page", PageCommands::lines(&far, 1)},
        {"a coordinate that is no number", PageCommands::ellipse(QRectF(nan, 0, 10, 10))},
        {"a count larger than its bytes", countBeyondBytes},
        {"a pen wider than the page", PageCommands::pen(QPen(Qt::black, 1e6))},
        {"a font taller than the page", PageCommands::font(sizedFont(10), 5000)},
        {"a transform that blows the page up", PageCommands::transform(huge)},
        {"text before any font", text},
        {"text longer than a line can be",
         font + PageCommands::text({10, 20}, QString(5000, QLatin1Char('x')))},
        {"the page painted over too often",
         PageCommands::brush(Qt::black) + repeated(PageCommands::rects(&wholePage, 1), 100)},
        {"too many fonts", manyFonts},
    };
    // Each case alone must be refused.
    for (const auto& c : cases)
        EXPECT_FALSE(pageOf(c.commands)) << c.what;
    // The same font and text commands together are taken, so each refusal above comes from what
    // that case holds, not from the commands it uses.
    EXPECT_TRUE(pageOf(font + text)) << "the commands above are refused for what they hold";
}

// Pages of one costly drawing on a large page, as a damaged or made-up page
// file may hold them: what would take long to draw is refused, the same
// drawing at a report's scale is drawn.
TEST(PageRecording, DrawingThatWouldTakeLongIsRefused) {
    constexpr int Side = 2000;
    // count points alternating between two opposite edges of a Side-square page. With across set,
    // x advances and y jumps between 0 and Side, so each edge runs down the page: count 4 gives
    // (0,0), (500,2000), (1000,0), (1500,2000).
    const auto zigzag = [](int count, bool across) {
        QList<QPointF> points;
        for (int i = 0; i < count; ++i) {
            const double along = Side * double(i) / count;
            const double side = i % 2 ? Side : 0;
            points << (across ? QPointF(along, side) : QPointF(side, along));
        }
        return points;
    };
    const auto polygon = [](const QList<QPointF>& points, QPaintEngine::PolygonDrawMode mode) {
        return PageCommands::polygon(points.constData(), int(points.size()), mode);
    };
    // count horizontal lines, 10 pixels apart, each spanning the whole width.
    const auto linesAcross = [](int count) {
        QList<QLineF> lines;
        for (int i = 0; i < count; ++i)
            lines << QLineF(0, 10 + i * 10, Side, 10 + i * 10);
        return PageCommands::lines(lines.constData(), int(lines.size()));
    };
    // count text lines one pixel apart, each holding length W's.
    const auto textLines = [](int count, int length) {
        QByteArray commands;
        for (int i = 0; i < count; ++i)
            commands += PageCommands::text({0, 10.0 + i}, QString(length, QLatin1Char('W')));
        return commands;
    };
    // Antialiased fill with no outline, so only the polygon's interior is scan converted.
    const QByteArray filled = PageCommands::hints(QPainter::Antialiasing) +
                              PageCommands::pen(Qt::NoPen) + PageCommands::brush(Qt::black);
    // Ten pixels wide with round caps and joins, so every corner and end is a curve.
    const QByteArray widePen =
        PageCommands::hints(QPainter::Antialiasing) +
        PageCommands::pen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const auto cosmeticPen = [](double width) {
        QPen pen(Qt::black, width, Qt::SolidLine, Qt::SquareCap);
        pen.setCosmetic(true);
        return pen;
    };
    // A dash pattern on a pen only a hundredth of a pixel wide.
    const QByteArray dashes = PageCommands::pen(QPen(Qt::black, 0.01, Qt::DashDotDotLine));
    // Dots 400 pixels wide.
    const QByteArray wideDots = PageCommands::pen(QPen(Qt::black, 400, Qt::DotLine));
    // Stroked along their whole length, every one again for every other.
    const QByteArray longLines = [] {
        QList<QLineF> lines;
        for (int i = 0; i < 24; ++i)
            lines << QLineF(i * 80, -Side, i * 80 + 10, 2 * Side);
        return PageCommands::hints(QPainter::Antialiasing) + PageCommands::pen(QPen(Qt::black, 2)) +
               PageCommands::lines(lines.constData(), int(lines.size()));
    }();
    const QByteArray paths = [&zigzag] {
        QPainterPath path;
        path.addPolygon(QPolygonF(zigzag(65536, true)));
        return PageCommands::path(path);
    }();

    // Cases come in pairs that differ in one respect. The 40-point zigzag is refused when its
    // edges run down the page and taken when they run across. The 64-point zigzag is refused with
    // antialiasing and taken without. Dashes are refused at a width of 0.01 and taken as a
    // hairline. The long lines are refused under scales of 1 and 0.999 and taken under 0.999
    // alone. At font size 1, 48 lines of 4096 glyphs (196,608) are taken and 49 lines (200,704)
    // are not.
    const struct {
        const char* what;
        QByteArray commands;
        bool drawn;
    } cases[] = {
        {"a polygon zigzagging down the page",
         filled + polygon(zigzag(65536, true), QPaintEngine::WindingMode), false},
        {"a polygon zigzagging across the page",
         filled + polygon(zigzag(65536, false), QPaintEngine::OddEvenMode), false},
        {"a path zigzagging down the page", filled + paths, false},
        {"a zigzag of a few points", filled + polygon(zigzag(4, true), QPaintEngine::WindingMode),
         true},
        {"a zigzag of 64 points", filled + polygon(zigzag(64, true), QPaintEngine::WindingMode),
         false},
        // Scan converted in bands, each walking every row of every edge again.
        {"a zigzag of 40 points down the page",
         filled + polygon(zigzag(40, true), QPaintEngine::WindingMode), false},
        {"the same across the page", filled + polygon(zigzag(40, false), QPaintEngine::WindingMode),
         true},
        {"the same without antialiasing",
         PageCommands::brush(Qt::black) + polygon(zigzag(64, true), QPaintEngine::WindingMode),
         true},
        {"a wide pen's zigzag", widePen + polygon(zigzag(1024, true), QPaintEngine::PolylineMode),
         false},
        {"a wide pen's dots",
         widePen + PageCommands::points(zigzag(65536, true).constData(), 65536), false},
        {"a cosmetic pen's wide dots",
         PageCommands::pen(cosmeticPen(468)) +
             PageCommands::points(zigzag(59448, true).constData(), 59448),
         false},
        {"fewer dots", widePen + PageCommands::points(zigzag(4096, true).constData(), 4096), true},
        {"a wide pen's triangle", widePen + polygon(zigzag(3, true), QPaintEngine::PolylineMode),
         true},
        {"dashes a hundredth of a pixel wide", dashes + linesAcross(100), false},
        {"dashes of a hairline",
         PageCommands::pen(QPen(Qt::black, 0, Qt::DashDotDotLine)) + linesAcross(100), true},
        {"wide dashes a transform squeezes together",
         PageCommands::transform(QTransform(0.001, 0, 0, 1, 0, 0)) + wideDots +
             PageCommands::lines(std::array{QLineF(0, 1000, 1e6, 1000)}.data(), 1),
         false},
        {"the same dashes as they are",
         wideDots + PageCommands::lines(std::array{QLineF(0, 1000, 1000, 1000)}.data(), 1), true},
        {"dashes a pixel wide",
         PageCommands::pen(QPen(Qt::black, 1, Qt::DashDotDotLine)) + linesAcross(20), true},
        {"long antialiased lines under scales a thousandth apart",
         PageCommands::transform(QTransform::fromScale(1, 0.999)) + longLines, false},
        {"the same under one scale",
         PageCommands::transform(QTransform::fromScale(0.999, 0.999)) + longLines, true},
        {"the most glyphs", PageCommands::font(sizedFont(1), 1) + textLines(48, 4096), true},
        {"more glyphs than that", PageCommands::font(sizedFont(1), 1) + textLines(49, 4096), false},
        {"large glyphs", PageCommands::font(sizedFont(600), 800) + textLines(1, 200), false},
    };
    // One Side-square image is reused. ASSERT_EQ stops at the first case taken or refused against
    // expectation, and every page taken is also drawn into the image.
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = TRpMetafile::FromCommands(Side, Side, 96, c.commands);
        ASSERT_EQ(bool(page), c.drawn);
        if (page) {
            QPainter painter(&image);
            page->Draw(painter, image.rect());
        }
    }
}

// Recording keeps only what a page may take: the line far beyond the page and the 4000-point text
// are dropped, and the first 99 black whole-page fills fit the page's cost while the red hundredth
// does not. The saved bytes therefore load, and the page shows black with a single text.
TEST(PageRecording, WhatIsKeptAlwaysLoadsAgain) {
    // Drawing far beyond the page, text too tall for it and drawing beyond
    // what a page may cost are not kept; the rest of the page is.
    const auto page = recordedPage([](QPainter& p) {
        p.setFont(sizedFont(10));
        p.drawText(QPointF(10, 50), QStringLiteral("kept"));
        p.drawLine(QLineF(0, 0, 1e9, 0));
        p.setFont(sizedFont(4000));
        p.drawText(QPointF(10, 10), QStringLiteral("too tall"));
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRectF(0, 0, PageWidth, PageHeight), i < 99 ? Qt::black : Qt::red);
    });
    const auto loaded = TRpMetafile::LoadFromBytes(page->SaveToBytes());
    ASSERT_TRUE(loaded);
    const QList<test::TextRecordingDevice::Text> texts = test::PageTexts(*loaded);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first().Value, QStringLiteral("kept"));
    EXPECT_EQ(played(*loaded, 1).pixelColor(5, 150), QColor(Qt::black))
        << "whole-page fills are kept as far as a page may cost: the last, red one is not";
}

namespace {

// The bytes of a page with the header saying what it is, whatever it holds.
QByteArray declaredPage(quint32 width, quint32 height, quint32 dpi, const QByteArray& commands) {
    QByteArray bytes = TRpMetafile::FromCommands(100, 100, 96, commands)->SaveToBytes();
    qToLittleEndian(width, bytes.data() + 8);
    qToLittleEndian(height, bytes.data() + 12);
    qToLittleEndian(dpi, bytes.data() + 16);
    return bytes;
}

// As many copies of a drawing as a page takes, up to `most`.
QByteArray filledUp(int width, int height, int dpi, const QByteArray& start, const QByteArray& each,
                    int most) {
    // Appends each for as long as the page with one more copy is still taken, so the result is the
    // costliest stream FromCommands accepts, capped at most copies. If even one copy is refused,
    // start alone is returned.
    QByteArray commands = start;
    for (int i = 0; i < most && TRpMetafile::FromCommands(width, height, dpi, commands + each); ++i)
        commands += each;
    return commands;
}

// Points alternating between the area's left and right edges while stepping down by height /
// count. Four points in (0, 0, 10, 8) are (0,0), (10,2), (0,4) and (10,6).
QList<QPointF> zigzagIn(const QRectF& area, int count) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points << QPointF(i % 2 ? area.right() : area.left(),
                          area.top() + area.height() * i / count);
    return points;
}

// The scale the preview shows a page at, at its largest zoom.
double largestPreviewScale(int dpi) {
    // 96 over dpi, times 20: a 96-dpi page is shown at 20, a 72-dpi page at about 26.67, and a
    // 2400-dpi page at 0.8.
    return 96.0 / dpi * 20;
}

} // namespace

// A page no printer prints, or at a resolution no printer uses, is refused:
// drawn where a screen shows it, it would be scaled far beyond any page.
TEST(PageRecording, PagesOfASizeOrResolutionNoPrinterHasAreRefused) {
    const QByteArray line = PageCommands::lines(std::array{QLineF(0, 0, 50, 50)}.data(), 1);
    // Resolutions from 72 to 2400 dpi are taken; 71 and 2401 are not. A side of 5669 is taken at
    // 72 dpi and 5670 is not. At 2400 dpi, 188976 is taken and 188977 is not. Both largest sides
    // are about 78.7 inches at their resolution. A zero side and the largest 32-bit value are
    // refused.
    const struct {
        quint32 width, height, dpi;
        bool taken;
    } pages[] = {
        {4000, 4000, 1, false},
        {816, 1056, 71, false},
        {816, 1056, 72, true},
        {816, 1056, 2400, true},
        {816, 1056, 2401, false},
        {816, 1056, 100000, false},
        {1000000, 1000000, 2400, false},
        {5669, 5669, 72, true},
        {5670, 100, 72, false},
        {100, 5670, 72, false},
        {188976, 188976, 2400, true},
        {188977, 100, 2400, false},
        {0, 100, 96, false},
        {0xFFFFFFFF, 100, 2400, false},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(testing::Message() << p.width << " x " << p.height << " at " << p.dpi);
        EXPECT_EQ(bool(TRpMetafile::LoadFromBytes(declaredPage(p.width, p.height, p.dpi, line))),
                  p.taken);
    }
}

// Pages that cost little at their own size but put all they cost where the
// preview, at its largest zoom, shows the top left corner: drawn at that
// scale they would take seconds. The screen spends no more than it may: such
// a page is drawn smaller and enlarged, a report's page as it is.
TEST(PageRecording, OnAScreenAPageCostsNoMoreThanAScreenMaySpendWhateverItsScale) {
    const QSize viewport(1000, 800);
    // The part of the page the viewport shows at the largest scale. At 72 dpi the scale is about
    // 26.67, so a 1000 x 800 viewport covers 37.5 x 30 page pixels.
    const auto cornerOf = [&viewport](int dpi) {
        const double scale = largestPreviewScale(dpi);
        return QRectF(0, 0, viewport.width() / scale, viewport.height() / scale);
    };
    const QByteArray antialiasedFill = PageCommands::hints(QPainter::Antialiasing) +
                                       PageCommands::pen(Qt::NoPen) +
                                       PageCommands::brush(Qt::darkBlue);
    // Up to 64 copies of a count-point zigzag inside the visible corner, as many as the page
    // takes.
    const auto zigzags = [&](int side, int dpi, int count) {
        const QList<QPointF> points = zigzagIn(cornerOf(dpi), count);
        return filledUp(side, side, dpi, antialiasedFill,
                        PageCommands::polygon(points.constData(), count, QPaintEngine::WindingMode),
                        64);
    };
    // Each copy is 1000 half-transparent rectangles, each covering the whole visible corner.
    const auto halfTransparentRects = [&](int side, int dpi) {
        const QList<QRectF> rects(1000, cornerOf(dpi));
        return filledUp(side, side, dpi,
                        PageCommands::pen(Qt::NoPen) + PageCommands::brush(QColor(0, 0, 128, 128)),
                        PageCommands::rects(rects.constData(), rects.size()), 64);
    };
    // Under a 30-degree rotation, each copy sets a font as tall as the corner and draws 100 texts
    // of 40 W's.
    const auto textsAtAnAngle = [&](int side, int dpi) {
        QTransform turned;
        turned.rotate(30);
        QByteArray each = PageCommands::font(sizedFont(10), cornerOf(dpi).height());
        for (int i = 0; i < 100; ++i)
            each += PageCommands::text({0, cornerOf(dpi).height()}, QString(40, QLatin1Char('W')));
        return filledUp(side, side, dpi, PageCommands::transform(turned), each, 64);
    };
    // A cosmetic pen keeps its width in the screen's pixels at any scale.
    const auto dotsWiderThanTheScreen = [](int side, int dpi) {
        QPen pen(Qt::darkGreen, 5000, Qt::SolidLine, Qt::RoundCap);
        pen.setCosmetic(true);
        const QPointF dot(1, 1);
        return filledUp(side, side, dpi, PageCommands::pen(pen), PageCommands::points(&dot, 1), 64);
    };
    // The drawScene page's commands: painting is ended first so the recording is complete, and the
    // header is cut off so the body can be rebuilt with FromCommands.
    const QByteArray report = [] {
        TRpMetafile page(PageWidth, PageHeight, 96);
        QPainter painter(&page.Picture());
        drawScene(painter);
        painter.end();
        return page.SaveToBytes().mid(TRpMetafile::HeaderSize);
    }();

    const struct {
        const char* what;
        int side;
        int dpi;
        QByteArray commands;
        bool enlarged;
    } cases[] = {
        {"zigzags on the largest page at the lowest resolution", 5669, 72, zigzags(5669, 72, 1024),
         true},
        {"zigzags on the largest page at the highest resolution", 188976, 2400,
         zigzags(188976, 2400, 4096), true},
        {"half-transparent rectangles", 30000, 2400, halfTransparentRects(30000, 2400), true},
        {"texts at an angle", 5669, 72, textsAtAnAngle(5669, 72), true},
        {"dots wider than the screen", 5669, 72, dotsWiderThanTheScreen(5669, 72), true},
        {"a report's page", PageWidth, 96, report, false},
    };
    QImage screen(viewport, QImage::Format_ARGB32_Premultiplied);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = TRpMetafile::FromCommands(c.side, c.side, c.dpi, c.commands);
        ASSERT_TRUE(page);
        const double scale = largestPreviewScale(c.dpi);
        // The whole page at that scale, rounded to whole pixels; 5669 at 72 dpi becomes 151173
        // pixels square.
        const QRect target(0, 0, roundToInt(c.side * scale), roundToInt(c.side * scale));
        const ScreenView asked{scale, scale, QRectF(QPointF(), viewport)};
        // Run against the screen's budget at the scale asked, the commands must fail exactly in
        // the cases that have to be drawn smaller and enlarged.
        EXPECT_EQ(PageCommandReader(c.side, c.side, asked).run(c.commands, nullptr), !c.enlarged)
            << "what shows costs more at that scale than a screen may spend";

        screen.fill(Qt::white);
        QPainter painter(&screen);
        // Whatever the case, spending stays within ScreenBudget on both measures and is above
        // zero. Share falls strictly between 0 and 1 when the page is drawn smaller, and is
        // exactly 1 for the report's page.
        const ScreenDrawing drawn = page->DrawOnScreen(painter, target, screen.rect());
        painter.end();
        const PageCommandReader::Spent most = PageCommandReader::ScreenBudget();
        EXPECT_LE(drawn.spent.painted, most.painted);
        EXPECT_LE(drawn.spent.work, most.work);
        EXPECT_GT(drawn.spent.painted + drawn.spent.work, 0);
        if (c.enlarged) {
            EXPECT_GT(drawn.share, 0);
            EXPECT_LT(drawn.share, 1);
        } else {
            EXPECT_EQ(drawn.share, 1);
        }
        // Comparing with a blank screen in the same format shows that something visible was drawn.
        EXPECT_GT(differingPixels(
                      screen,
                      blank(viewport.width(), viewport.height()).convertToFormat(screen.format())),
                  0.0)
            << "what shows is drawn";
    }
}

// The round end of a wide pen is a curve made afresh for every cap and join,
// however small: a page of many round dots costs what drawing those curves
// costs, whatever the dots' width. On a small page (a small budget), 4,096
// round dots are refused where the same dots with square ends are not.
TEST(PageRecording, RoundEndsCostTheirCurvesWhateverTheirWidth) {
    constexpr int Side = 100;
    // Down the page 16 at a time, as the dots are drawn: each on rows of its own.
    const auto dots = [](int count) {
        QList<QPointF> points;
        for (int i = 0; i < count; ++i)
            points << QPointF(i / 16 * Side / 256.0, i % 16 * 6 + 2);
        return PageCommands::points(points.constData(), count);
    };
    const auto pen = [](double width, Qt::PenCapStyle cap, bool cosmetic) {
        QPen made(Qt::black, width, Qt::SolidLine, cap);
        made.setCosmetic(cosmetic);
        return PageCommands::pen(made);
    };
    // Only the round caps decide here: the same 4096 dots with square ends are taken, and so are a
    // quarter as many round ones or hairline dots. A cosmetic pen 4 wide is refused like a plain
    // one.
    const struct {
        const char* what;
        QByteArray commands;
        bool taken;
    } cases[] = {
        {"4,096 round dots 4 pixels wide", pen(4, Qt::RoundCap, false) + dots(4096), false},
        {"of a cosmetic pen", pen(4, Qt::RoundCap, true) + dots(4096), false},
        {"with square ends", pen(4, Qt::SquareCap, false) + dots(4096), true},
        {"a quarter as many", pen(4, Qt::RoundCap, false) + dots(1024), true},
        {"of a hairline", pen(1, Qt::RoundCap, true) + dots(4096), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bool(TRpMetafile::FromCommands(Side, Side, 96, c.commands)), c.taken);
    }
}

// A page whose round cosmetic dots cost more than a screen may spend at the
// scale asked is drawn smaller and enlarged. A cosmetic pen keeps its width
// in the screen's pixels, so it is drawn thinner there, where its dots cost
// less, and they show as wide as the pen, not enlarged with the page.
TEST(PageRecording, ACosmeticPenKeepsItsWidthOnAScreenWhereThePageIsDrawnSmaller) {
    constexpr int Side = 2000;
    constexpr double Width = 4;
    QPen pen(Qt::black, Width, Qt::SolidLine, Qt::RoundCap);
    pen.setCosmetic(true);
    // 16384 dots all at one point, so their cost lies in drawing their round ends, not in the area
    // they cover.
    const QList<QPointF> dots(16384, QPointF(500, 400));
    const QByteArray commands = PageCommands::hints(QPainter::Antialiasing) +
                                PageCommands::pen(pen) +
                                PageCommands::points(dots.constData(), dots.size());
    const auto page = TRpMetafile::FromCommands(Side, Side, 96, commands);
    ASSERT_TRUE(page) << "the page costs no more than its own size allows";
    const QSize viewport(1000, 800);
    const ScreenView asked{1, 1, QRectF(QPointF(), viewport)};
    EXPECT_FALSE(PageCommandReader(Side, Side, asked).run(commands, nullptr))
        << "the dots cost more at the scale asked than a screen may spend";

    QImage screen(viewport, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    // The target is the page at scale 1, so page point (500, 400) lands on screen pixel (500,
    // 400).
    const ScreenDrawing drawn = page->DrawOnScreen(painter, QRect(0, 0, Side, Side), screen.rect());
    painter.end();
    ASSERT_GT(drawn.share, 0);
    EXPECT_LT(drawn.share, 1);
    const PageCommandReader::Spent most = PageCommandReader::ScreenBudget();
    EXPECT_LE(drawn.spent.work, most.work);
    EXPECT_LE(drawn.spent.painted, most.painted);
    // What the dots darkened: as wide as the pen and a pixel of the smaller
    // drawing, enlarged (every pixel a dot touches darkens, under so many).
    QRect darkened;
    // Bounding box of every pixel darker than mid-gray.
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (qGray(screen.pixel(x, y)) < 128)
                darkened |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(darkened.isEmpty());
    EXPECT_TRUE(darkened.contains(500, 400));
    // The dots may spread by the pen's width plus one enlarged pixel on each side. At a share of
    // 0.5, that allows 4 + 4 = 8 pixels.
    EXPECT_LE(darkened.width(), Width + 2 / drawn.share);
    EXPECT_LE(darkened.height(), Width + 2 / drawn.share);
}
