#include "page_fuzz_support.h"

#include <QGuiApplication>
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
