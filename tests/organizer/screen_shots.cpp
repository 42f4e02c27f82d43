#include "screen_shots.h"

#include <QTest>
#include <QWidget>
#include <cstdio>

namespace mobrivex::test {

bool SaveScreenShot(QWidget& widget, const QDir& folder, const QString& name) {
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        std::fprintf(stderr, "%s was not shown\n", qPrintable(name));
    QTest::qWait(100);
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    widget.hide();
    return ok;
}

} // namespace mobrivex::test
