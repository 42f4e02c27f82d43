// The window kit's part of test_support.h: the window-free kit links no window
// library, so a data test cannot take a picture of a window.
#include "test_support.h"

#include "platform/core/settings_store.h"
#include "platform/ui/font_substitutes.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

namespace mobrivex::test {

void SaveWindowImage(QWidget& window, const QString& folder, const QString& name) {
    window.show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    window.grab().save(file);
    QTextStream(stdout) << file << "\n";
    window.hide();
}

void StartRenderProgram(const QTemporaryDir& scratch) {
    installFontSubstitutes();
    QApplication::setApplicationDisplayName(QStringLiteral("Mobrivex"));
    UseUsLocale();
    SettingsStore::setFilePath(QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));
}

} // namespace mobrivex::test
