/*
 * Tests for afterFirstFrame: the work waits for the window's first expose, runs once, and does not
 * run again on a later show or at all for a window destroyed first.
 */
#include "platform/ui/first_frame.h"
#include "window_waits.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;

TEST(FirstFrame, TheWorkRunsOnceAfterTheFirstExposeAndNotBeforeIt) {
    QWidget window;
    bool exposedWhenRun = false;
    int runs = 0;
    afterFirstFrame(&window, [&] {
        exposedWhenRun = window.windowHandle()->isExposed();
        ++runs;
    });
    // Pumping events before show checks that the work waits for an expose, not just for the event
    // loop.
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "a window never shown has no first frame";
    window.show();
    test::waitForExposed(&window);
    test::waitUntil([&runs] { return runs > 0; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(exposedWhenRun);
    // A second hide and show exposes the window again, which must not run the work a second time.
    window.hide();
    window.show();
    test::waitForExposed(&window);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1) << "the first frame only";
}

TEST(FirstFrame, AWindowGoneBeforeItsFirstFrameRunsNothing) {
    int runs = 0;
    {
        auto window = std::make_unique<QWidget>();
        afterFirstFrame(window.get(), [&] { ++runs; });
        window->show();
    }
    QApplication::processEvents();
    // Deferred deletes are flushed between two event passes so anything the window's destruction
    // posted is delivered before the count is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
}
