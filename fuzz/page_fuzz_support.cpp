#include "page_fuzz_support.h"

#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Font engines that a played page asks for stay in Qt's caches for the
// life of the program; they are not leaks of the input.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libfontconfig.so\n";
}

void startPageFuzzing(int* argc, char*** argv,
                      const std::function<void(const QString& folder)>& writeSeeds) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    const QString seeds = qEnvironmentVariable("MOBRIVEX_FUZZ_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::_Exit(0);
    }
}

PageTally::~PageTally() {
    std::fprintf(stderr, "pages refused %lld, drawn %lld, the slowest in %.3f ms\n", refused, drawn,
                 slowestNanoseconds / 1e6);
}

void PageTally::drawnIn(qint64 nanoseconds, const std::uint8_t* data, std::size_t size) {
    ++drawn;
    if (nanoseconds <= slowestNanoseconds)
        return;
    slowestNanoseconds = nanoseconds;
    const QString keep = qEnvironmentVariable("MOBRIVEX_FUZZ_SLOWEST");
    QFile file(keep);
    if (!keep.isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}
