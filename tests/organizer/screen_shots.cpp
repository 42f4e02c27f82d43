#include "screen_shots.h"

#include "window_waits.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace mobrivex::test {

bool SaveScreenShot(QWidget& widget, const QDir& folder, const QString& name) {
    widget.show();
    waitForExposed(&widget);
    // What showing queued (a list's slices, its layout) is done.
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    widget.hide();
    return ok;
}

} // namespace mobrivex::test
