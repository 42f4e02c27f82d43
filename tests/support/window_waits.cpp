/*
 * Waits, through waitUntil, until a widget's native window is exposed or the widget is active.
 */
#include "window_waits.h"

#include <QWidget>
#include <QWindow>

namespace mobrivex::test {

void waitForExposed(QWidget* window) {
    // The handle is null until a native window exists.
    waitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
}

void waitForActive(QWidget* window) {
    waitUntil([window] { return window->isActiveWindow(); });
}

} // namespace mobrivex::test
