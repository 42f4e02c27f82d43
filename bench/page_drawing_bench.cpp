// Draws the costliest pages a page file may hold, one for each limit of the
// page checks (area painted, characters, fonts, points), at a Letter page's
// size: the time any page, however made, can take to draw. Then the preview's
// repaint in a window of 1000 x 800 pixels: those pages at 100 % and at the
// largest zoom, and pages that pack what they draw where the largest zoom
// shows their corner, on the largest page at the lowest and the highest
// resolution a page may have. Then a page file of such pages printed from the
// preview to PDF: when the first progress shows, the longest the window's
// thread goes without answering, and how long a Cancel takes.
#include "platform/core/event_types.h"
#include "reports/output/report_printer.h"
#include "reports/pages/page_commands.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/page_stream.h"
#include "reports/pages/prepared_pages.h"
#include "reports/preview/preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace mobrivex;

namespace {

constexpr int Width = 816;
constexpr int Height = 1056;

QFont sized(double pixels, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont font(family);
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    return font;
}

// The commands one after another, as many as the page takes.
QByteArray filledUp(const QByteArray& start, const std::function<QByteArray(int)>& next) {
    QByteArray commands = start;
    for (int i = 0;; ++i) {
        const QByteArray more = commands + next(i);
        if (!TRpMetafile::FromCommands(Width, Height, 96, more))
            return commands;
        commands = more;
    }
}

QByteArray paintedOver() {
    const QRectF page(0, 0, Width, Height);
    return filledUp(PageCommands::hints(QPainter::Antialiasing) +
                        PageCommands::pen(QPen(Qt::black, 20, Qt::DashDotLine)) +
                        PageCommands::brush(QBrush(Qt::red, Qt::DiagCrossPattern)),
                    [&page](int) { return PageCommands::rects(&page, 1); });
}

QByteArray mostCharacters() {
    const QString line(4096, QLatin1Char('W'));
    return filledUp(PageCommands::font(sized(2), 2), [&line](int i) {
        return PageCommands::text({0, double(i % Height)}, line);
    });
}

QByteArray tallestText() {
    return filledUp(PageCommands::font(sized(Height), Height), [](int) {
        return PageCommands::text({0, Height}, QStringLiteral("W"));
    });
}

QByteArray mostFonts() {
    return filledUp({}, [](int i) {
        const double pixels = 6 + i * 0.25;
        return PageCommands::font(sized(pixels, QStringLiteral("Family %1").arg(i)), pixels) +
               PageCommands::text({10, 10 + i * 4.0}, QStringLiteral("Oil change"));
    });
}

QByteArray mostLines() {
    QList<QLineF> lines;
    for (int i = 0; i < 60000; ++i)
        lines << QLineF(i % Width, i % Height, i % Width + 10, i % Height + 3);
    return filledUp(PageCommands::pen(QPen(Qt::black, 0, Qt::DotLine)),
                    [&lines](int) { return PageCommands::lines(lines.constData(), lines.size()); });
}

QByteArray mostPolygonEdges() {
    QList<QPointF> zigzag;
    for (int i = 0; i < 60000; ++i)
        zigzag << QPointF(i % 2 ? Width : 0, Height * double(i) / 60000);
    return filledUp(PageCommands::pen(Qt::NoPen) + PageCommands::brush(Qt::blue), [&zigzag](int) {
        return PageCommands::polygon(zigzag.constData(), zigzag.size(), QPaintEngine::WindingMode);
    });
}

// The largest count of points for which the page of make(count), filled up
// with it, is still taken.
QByteArray largest(const QByteArray& start, const std::function<QByteArray(int)>& make) {
    int low = 1;
    int high = 65536;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (TRpMetafile::FromCommands(Width, Height, 96, start + make(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return filledUp(start, [&make, low](int) { return make(low); });
}

QList<QPointF> zigzag(int count, bool down) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double along = (down ? Width : Height) * double(i) / count;
        points << (down ? QPointF(along, i % 2 ? Height : 0) : QPointF(i % 2 ? Width : 0, along));
    }
    return points;
}

QByteArray zigzagFill(bool down) {
    return largest(PageCommands::hints(QPainter::Antialiasing) + PageCommands::pen(Qt::NoPen) +
                       PageCommands::brush(Qt::blue),
                   [down](int count) {
                       const QList<QPointF> points = zigzag(count, down);
                       return PageCommands::polygon(points.constData(), count,
                                                    QPaintEngine::WindingMode);
                   });
}

QByteArray zigzagDown() {
    return zigzagFill(true);
}

QByteArray zigzagAcross() {
    return zigzagFill(false);
}

QByteArray widePenZigzag() {
    return largest(
        PageCommands::hints(QPainter::Antialiasing) +
            PageCommands::pen(QPen(Qt::black, 60, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)),
        [](int count) {
            const QList<QPointF> points = zigzag(count, true);
            return PageCommands::polygon(points.constData(), count, QPaintEngine::PolylineMode);
        });
}

QByteArray widePenDots() {
    return largest(PageCommands::hints(QPainter::Antialiasing) +
                       PageCommands::pen(QPen(Qt::black, 30, Qt::SolidLine, Qt::RoundCap)),
                   [](int count) {
                       const QList<QPointF> points = zigzag(count, false);
                       return PageCommands::points(points.constData(), count);
                   });
}

QByteArray fineDashes() {
    return largest(PageCommands::pen(QPen(Qt::black, 0.05, Qt::DashDotDotLine)), [](int count) {
        QList<QLineF> lines;
        for (int i = 0; i < count; ++i)
            lines << QLineF(0, i % Height, Width, Height - i % Height);
        return PageCommands::lines(lines.constData(), count);
    });
}

QByteArray wideDashes() {
    return largest(PageCommands::hints(QPainter::Antialiasing) +
                       PageCommands::pen(QPen(Qt::black, 3, Qt::DashDotLine)),
                   [](int count) {
                       QList<QLineF> lines;
                       for (int i = 0; i < count; ++i)
                           lines << QLineF(0, i % Height, Width, Height - i % Height);
                       return PageCommands::lines(lines.constData(), count);
                   });
}

// The preview's scale of a page at a zoom, and of the largest zoom.
double previewScale(int dpi, int zoom) {
    return 96.0 / dpi * zoom / 100;
}

// The zoom at which a square page of this side fits the window.
int fitZoom(int side, int dpi) {
    return int(std::lround(800.0 / (side * previewScale(dpi, 100)) * 95));
}

QRectF previewCorner(int dpi) {
    const double scale = previewScale(dpi, 2000);
    return QRectF(0, 0, 1000 / scale, 800 / scale);
}

// As many copies of a drawing as a page of this size takes, up to `most`.
QByteArray filledOn(int side, int dpi, const QByteArray& start, const QByteArray& each, int most) {
    QByteArray commands = start;
    for (int i = 0; i < most && TRpMetafile::FromCommands(side, side, dpi, commands + each); ++i)
        commands += each;
    return commands;
}

QByteArray cornerZigzags(int side, int dpi) {
    const QRectF corner = previewCorner(dpi);
    QList<QPointF> points;
    for (int i = 0; i < 1024; ++i)
        points << QPointF(i % 2 ? corner.right() : 0, corner.height() * i / 1024);
    return filledOn(
        side, dpi,
        PageCommands::hints(QPainter::Antialiasing) + PageCommands::pen(Qt::NoPen) +
            PageCommands::brush(Qt::blue),
        PageCommands::polygon(points.constData(), points.size(), QPaintEngine::WindingMode), 64);
}

QByteArray cornerRects(int side, int dpi) {
    const QList<QRectF> rects(1000, previewCorner(dpi));
    return filledOn(side, dpi,
                    PageCommands::pen(Qt::NoPen) + PageCommands::brush(QColor(0, 0, 255, 128)),
                    PageCommands::rects(rects.constData(), rects.size()), 64);
}

// Round dots of a cosmetic pen 4 pixels wide, 65,536 to a command, packed
// where the largest zoom shows the page's corner: a cosmetic pen keeps its
// width on the screen however small the page is drawn.
QByteArray cornerCosmeticDots(int side, int dpi) {
    const QRectF corner = previewCorner(dpi);
    QPen pen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap);
    pen.setCosmetic(true);
    QList<QPointF> points;
    for (int i = 0; i < 65536; ++i)
        points << QPointF(corner.width() * (i % 256) / 256, corner.height() * (i / 256) / 256);
    return filledOn(side, dpi, PageCommands::pen(pen),
                    PageCommands::points(points.constData(), points.size()), 7);
}

void Draw(benchmark::State& state, QByteArray (*make)()) {
    const auto page = TRpMetafile::FromCommands(Width, Height, 96, make());
    if (!page)
        std::abort();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        page->Draw(painter, image.rect());
    }
    state.counters["bytes"] = page->SaveToBytes().size();
}

// The preview's repaint at a zoom, scrolled to the page's top left corner;
// or its first paint of a page just loaded, which finds first the scale the
// page can be drawn at.
void OnScreen(benchmark::State& state, QSize size, int dpi, const QByteArray& commands, int zoom,
              bool firstPaint = false) {
    const auto page = TRpMetafile::FromCommands(size.width(), size.height(), dpi, commands);
    if (!page)
        std::abort();
    QImage window(1000, 800, QImage::Format_ARGB32_Premultiplied);
    const QRect target(0, 0, std::lround(size.width() * previewScale(dpi, zoom)),
                       std::lround(size.height() * previewScale(dpi, zoom)));
    ScreenDrawing drawn;
    for (auto _ : state) {
        const auto loaded = firstPaint ? page->Copy() : nullptr;
        QPainter painter(&window);
        drawn = (loaded ? *loaded : *page).DrawOnScreen(painter, target, window.rect());
    }
    state.counters["share"] = drawn.share;
    state.counters["work"] = drawn.spent.work;
}

// Twenty antialiased lines down a page 44 pixels wide and 2 m long at the
// lowest resolution: where the preview's scales differ by their rounding,
// Qt strokes each along its whole length, however little of it shows.
void NarrowPageOnScreen(benchmark::State& state) {
    QList<QLineF> lines;
    for (int i = 0; i < 20; ++i)
        lines << QLineF(i * 2.2, 0, i * 2.2 + 1.1, 5669);
    OnScreen(state, QSize(44, 5669), 72,
             PageCommands::hints(QPainter::Antialiasing) +
                 PageCommands::lines(lines.constData(), lines.size()),
             int(state.range(0)));
}

void LetterOnScreen(benchmark::State& state, QByteArray (*make)()) {
    const QByteArray commands = make();
    OnScreen(state, QSize(Width, Height), 96, commands, int(state.range(0)));
}

void CornerOnScreen(benchmark::State& state, QByteArray (*make)(int, int), int side, int dpi) {
    OnScreen(state, QSize(side, side), dpi, make(side, dpi), int(state.range(0)));
}

void CornerFirstPaint(benchmark::State& state, QByteArray (*make)(int, int), int side, int dpi) {
    OnScreen(state, QSize(side, side), dpi, make(side, dpi), int(state.range(0)), true);
}

// What printing a page file from the preview did, in milliseconds from the
// click on Print: when the first progress reached a window (none: -1), the
// longest the window's thread went without answering, and when the print
// had stopped after Cancel, from when Cancel was asked.
struct PrintTimes {
    double firstProgress = -1;
    double longestWait = 0;
    double cancelled = 0;
};

// Watches the window's thread while a print runs.
class PrintWatch : public QObject {
public:
    PrintWatch() {
        qApp->installEventFilter(this);
        ticks_.setInterval(0);
        connect(&ticks_, &QTimer::timeout, this, &PrintWatch::Answered);
    }
    ~PrintWatch() override { qApp->removeEventFilter(this); }

    void Start() {
        clock_.start();
        last_ = 0;
        times_ = {};
        ticks_.start();
    }
    PrintTimes Stop() {
        ticks_.stop();
        Answered();
        return times_;
    }
    double Now() const { return clock_.nsecsElapsed() / 1e6; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == EventTypes::printerNotice() && times_.firstProgress < 0 &&
            static_cast<TRpPrinterEvent*>(event)->EventKind() == TRpPrinterEvent::Kind::Progress &&
            static_cast<TRpPrinterEvent*>(event)->Value() > 0)
            times_.firstProgress = Now();
        return false;
    }

private:
    void Answered() {
        const double now = Now();
        times_.longestWait = std::max(times_.longestWait, now - last_);
        last_ = now;
    }

    QElapsedTimer clock_;
    QTimer ticks_;
    double last_ = 0;
    PrintTimes times_;
};

// A page file of `pages` copies of the page.
QString pageFileOf(const QTemporaryDir& dir, const TRpMetafile& page, int pages) {
    TRpPageList list;
    list.SetStream(std::make_unique<TRpStream>(TRpPageList::PreviewMemoryLimit));
    for (int n = 0; n < pages; ++n)
        list.AddPage(page);
    list.WriteHeader();
    const QString file = dir.filePath(QStringLiteral("pages.RPP"));
    if (!list.SaveToFile(file))
        std::abort();
    return file;
}

// The page file loaded into the preview and printed to PDF from its Print
// button; with cancelAt (milliseconds after the click) Cancel is asked then,
// as a user would press it, and the time it took to stop is measured.
PrintTimes printFromPreview(const QString& pageFile, const QString& pdf, double cancelAt) {
    TRpPrinter printer;
    TRpStandardPreview window(printer);
    window.OpenDialog = [&pageFile](QWidget*, const QString&) { return pageFile; };
    window.LoadClick();
    RpPdfFileRequest() = [&pdf](const QString&) { return pdf; };
    RpPdfWrittenNotice() = nullptr;
    PrintWatch watch;
    QTimer cancel;
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, [&printer] { printer.Cancel(); });
    watch.Start();
    if (cancelAt >= 0)
        cancel.start(int(cancelAt));
    window.PrintClick();
    PrintTimes times = watch.Stop();
    if (cancelAt >= 0)
        times.cancelled = watch.Now() - cancelAt;
    return times;
}

// Printing `pages` copies of a page (one of the corner pages on the largest
// page at the highest resolution), whole or cancelled 100 ms in.
void PrintStoredPages(benchmark::State& state, QByteArray (*make)(int, int), bool cancel) {
    const int pages = int(state.range(0));
    const auto page = TRpMetafile::FromCommands(188976, 188976, 2400, make(188976, 2400));
    if (!page)
        std::abort();
    QTemporaryDir dir;
    const QString file = pageFileOf(dir, *page, pages);
    PrintTimes times;
    for (auto _ : state) {
        times =
            printFromPreview(file, dir.filePath(QStringLiteral("pages.pdf")), cancel ? 100 : -1);
        state.SetIterationTime((cancel ? times.cancelled : times.longestWait) / 1000);
    }
    state.counters["first_progress_ms"] = times.firstProgress;
    state.counters["longest_wait_ms"] = times.longestWait;
    if (cancel)
        state.counters["cancel_ms"] = times.cancelled;
}

// The preview's repaint at 100 % and at the largest zoom.
void atBothZooms(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Draw, PaintedOver, paintedOver)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, MostCharacters, mostCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, TallestText, tallestText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, MostFonts, mostFonts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, MostLines, mostLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, MostPolygonEdges, mostPolygonEdges)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, ZigzagDown, zigzagDown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, ZigzagAcross, zigzagAcross)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, WidePenZigzag, widePenZigzag)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, WidePenDots, widePenDots)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, FineDashes, fineDashes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, WideDashes, wideDashes)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(LetterOnScreen, PaintedOver, paintedOver)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, MostCharacters, mostCharacters)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, TallestText, tallestText)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, MostFonts, mostFonts)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, MostLines, mostLines)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, MostPolygonEdges, mostPolygonEdges)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, ZigzagDown, zigzagDown)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, ZigzagAcross, zigzagAcross)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, WidePenZigzag, widePenZigzag)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, WidePenDots, widePenDots)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, FineDashes, fineDashes)->Apply(atBothZooms);
BENCHMARK_CAPTURE(LetterOnScreen, WideDashes, wideDashes)->Apply(atBothZooms);
BENCHMARK_CAPTURE(CornerOnScreen, Zigzags72Dpi, cornerZigzags, 5669, 72)->Apply(atBothZooms);
BENCHMARK_CAPTURE(CornerOnScreen, Zigzags2400Dpi, cornerZigzags, 188976, 2400)->Apply(atBothZooms);
BENCHMARK_CAPTURE(CornerOnScreen, HalfTransparentRects2400Dpi, cornerRects, 30000, 2400)
    ->Apply(atBothZooms);
BENCHMARK(NarrowPageOnScreen)->Apply(atBothZooms);
// At the zoom that fits the page in the window too.
BENCHMARK_CAPTURE(CornerOnScreen, CosmeticDots2400Dpi, cornerCosmeticDots, 188976, 2400)
    ->Arg(fitZoom(188976, 2400))
    ->Apply(atBothZooms);
BENCHMARK_CAPTURE(CornerFirstPaint, CosmeticDots2400Dpi, cornerCosmeticDots, 188976, 2400)
    ->Arg(fitZoom(188976, 2400))
    ->Apply(atBothZooms);

// One and four pages; timed by the longest wait of the window's thread, or
// by the time a cancel takes.
void onePageAndFour(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(PrintStoredPages, CosmeticDots, cornerCosmeticDots, false)->Apply(onePageAndFour);
BENCHMARK_CAPTURE(PrintStoredPages, CosmeticDotsCancelled, cornerCosmeticDots, true)
    ->Apply(onePageAndFour);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
