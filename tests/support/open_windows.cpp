/*
 * Shows each window from a table in turn, waits until it is exposed, runs the check under its
 * class name, then closes it.
 */
#include "open_windows.h"

#include "window_waits.h"

#include <gtest/gtest.h>

namespace mobrivex::test {

void checkEachShown(const std::vector<OpenWindow>& windows,
                    const std::function<void(QWidget& window)>& check) {
    for (const OpenWindow& open : windows) {
        // Owned here, so each window is deleted at the end of its turn.
        const std::unique_ptr<QWidget> window = open();
        SCOPED_TRACE(window->metaObject()->className());
        window->show();
        waitForExposed(window.get());
        check(*window);
        window->close();
    }
}

} // namespace mobrivex::test
