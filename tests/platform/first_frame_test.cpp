#include "platform/ui/first_frame.h"

#include <QApplication>
#include <QTest>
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
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "a window never shown has no first frame";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    EXPECT_TRUE(exposedWhenRun);
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
    QTest::qWait(0);
    EXPECT_EQ(runs, 0);
}
