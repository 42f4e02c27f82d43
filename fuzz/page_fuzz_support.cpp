/*
 * Shared start, bookkeeping and drawing for the page fuzz targets. startPageFuzzing must run
 * first: it builds the offscreen GUI application the drawing needs, or writes the seeds and ends
 * the program. PageTally counts refused and drawn pages, prints the counts when it is destroyed,
 * and through drawnIn keeps the slowest input. drawAsThePreviewShows draws a loaded page into one
 * 1000 x 800 image at three zooms and aborts when a drawing spends more than ScreenBudget allows.
 */
#include "page_fuzz_support.h"
#include "reports/pages/page_commands.h"
#include "reports/pages/page_recording.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Font engines that a played page asks for stay in Qt's caches for the
// life of the program; they are not leaks of the input.
extern "C" const char* __lsan_default_suppressions() {
    // One leak suppression per line, each matched against the library named in a leak's stack.
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libfontconfig.so\n";
}

void startPageFuzzing(int* argc, char*** argv,
                      const std::function<void(const QString& folder)>& writeSeeds) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so the application outlives this call and lasts the whole run.
    static QGuiApplication app(*argc, *argv);
    const QString seeds = qEnvironmentVariable("MOBRIVEX_FUZZ_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        // _Exit ends the process at once, without running static destructors, so PageTally prints
        // no report here.
        std::_Exit(0);
    }
}

PageTally::~PageTally() {
    std::fprintf(stderr, "pages refused %lld, drawn %lld, the slowest in %.3f ms\n", refused, drawn,
                 slowestNanoseconds / 1e6);
}

void PageTally::drawnIn(qint64 nanoseconds, const std::uint8_t* data, std::size_t size) {
    ++drawn;
    // A tie or a faster drawing keeps the file as it is, so the file only changes when a new
    // slowest drawing is found.
    if (nanoseconds <= slowestNanoseconds)
        return;
    slowestNanoseconds = nanoseconds;
    const QString keep = qEnvironmentVariable("MOBRIVEX_FUZZ_SLOWEST");
    QFile file(keep);
    // With the variable unset or empty, nothing is written.
    if (!keep.isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

void drawAsThePreviewShows(const mobrivex::TRpMetafile& page, double across, double down) {
    using mobrivex::PageCommandReader;
    static QImage window(1000, 800, QImage::Format_ARGB32_Premultiplied);
    // The page at 100 %, in screen pixels.
    const double width = page.Width() * 96.0 / page.Dpi();
    const double height = page.Height() * 96.0 / page.Dpi();
    // The fit is a zoom in percent at 95 % of the fitting scale; for example, 768 x 1000 px gives
    // min(1.30, 0.80) * 95 = 76.
    const double fit = std::min(window.width() / width, window.height() / height) * 95;
    const PageCommandReader::Spent most = PageCommandReader::ScreenBudget();
    for (const double zoom : {std::clamp(fit, 2.0, 2000.0), 100.0, 2000.0}) {
        const int w = std::max(1, int(std::lround(width * zoom / 100)));
        const int h = std::max(1, int(std::lround(height * zoom / 100)));
        // Only the part that overflows the window is scrolled; for example, w 3000 with across 0.5
        // gives x = -1000.
        const QRect target(-int(std::max(0, w - window.width()) * across),
                           -int(std::max(0, h - window.height()) * down), w, h);
        window.fill(Qt::white);
        QPainter painter(&window);
        const mobrivex::ScreenDrawing drawn = page.DrawOnScreen(painter, target, window.rect());
        // Either the painted amount or the work going over the budget stops the run.
        if (drawn.spent.painted > most.painted || drawn.spent.work > most.work)
            std::abort();
    }
}
