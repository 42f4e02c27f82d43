#include "app/subsystem_wiring.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/tab_switch_keys.h"
#include "shell/ui/program_start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mobrivex"));
    QApplication::setOrganizationName(QStringLiteral("Ostrelle Software Corp"));
    // The desktop entry the installed tree puts in the applications folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("mobrivex"));
    mobrivex::installFontSubstitutes();
    mobrivex::installScreenFit();
    mobrivex::installTabSwitchKeys();
    for (const QString& line : mobrivex::missingFontStandIns())
        qWarning("%s", qPrintable(line));
    return mobrivex::RunProgram(app, mobrivex::ConnectSubsystems);
}
