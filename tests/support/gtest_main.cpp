// Test main of the tests with windows: one offscreen application per test
// process, with settings, the lock folder and the locale of its own, so tests
// run side by side, with only the fonts that scripts/setup installs, so text
// measures alike on every machine, and with PDF output as the printer, so no
// test sees the machine's printers.
#include "platform/ui/font_substitutes.h"
#include "reports/output/report_printer.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    mobrivex::test::PrepareTestProgram(scratch);
    // Read by fontconfig when the application starts; it replaces the
    // machine's configuration, its font folders and the user's own.
    qputenv("FONTCONFIG_FILE", MOBRIVEX_TEST_FONTS_CONF);

    QApplication app(argc, argv);
    mobrivex::installFontSubstitutes();
    QApplication::setApplicationDisplayName(QStringLiteral("Mobrivex"));
    // As on a machine with no printer installed: a new report's paper follows
    // the pinned locale alone.
    mobrivex::RpPrinterChoice() = {QString(),
                                   QDir(scratch.path()).filePath(QStringLiteral("printed.pdf"))};
    // Where a PDF went is told in a message box; the tests that look at it
    // put the notice back.
    mobrivex::RpPdfWrittenNotice() = {};
    mobrivex::test::StartTestProgram(scratch, argc, argv);
    // Without the fonts the tests measure text with, the report tests would
    // only show positions that differ: run nothing and name the package. (A
    // failed global set-up would count as skipped tests under ctest.)
    const QStringList missing = mobrivex::missingFontStandIns();
    if (!missing.isEmpty() && !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr, "%s\n", qPrintable(missing.join(QLatin1Char('\n'))));
        return 1;
    }
    return RUN_ALL_TESTS();
}
