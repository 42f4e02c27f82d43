// The meter: where its parts lie, and what it paints.
#include "entryfields/widgets/meter.h"

#include "qt_print.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace mobrivex;

// MeterLayout splits the length into used and unused pixels. At 2% of 200, used 4 plus unused 195
// is 199, so the divider takes one pixel; at 1% used is 0 and at 100% unused is 0, and then there
// is no divider. The shadow is 2 on a 24-pixel thickness, 1 on a 5-pixel one and on an empty size.
TEST(Meter, LayoutAlongItsLength) {
    struct Case {
        int percent;
        QSize size;
        // The vertical case measures along the height, 200, so 50% gives the same split as a
        // horizontal 200.
        TMeterOrientation orientation;
        int used;
        int unused;
        bool divider;
        int shadow;
    } cases[] = {
        {1, {200, 24}, TMeterOrientation::moHorizontal, 0, 200, false, 2},
        {2, {200, 24}, TMeterOrientation::moHorizontal, 4, 195, true, 2},
        {33, {200, 24}, TMeterOrientation::moHorizontal, 66, 133, true, 2},
        {99, {200, 24}, TMeterOrientation::moHorizontal, 197, 2, true, 2},
        {100, {200, 24}, TMeterOrientation::moHorizontal, 200, 0, false, 2},
        {50, {24, 200}, TMeterOrientation::moVertical, 100, 99, true, 2},
        {50, {200, 5}, TMeterOrientation::moHorizontal, 100, 99, true, 1},
        {0, {0, 0}, TMeterOrientation::moHorizontal, 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        const FldMeterLayout layout = MeterLayout(c.percent, c.size, c.orientation);
        EXPECT_EQ(layout.used, c.used) << c.percent;
        EXPECT_EQ(layout.unused, c.unused) << c.percent;
        EXPECT_EQ(layout.divider, c.divider) << c.percent;
        EXPECT_EQ(layout.shadow, c.shadow) << c.percent;
    }
}

// A new meter starts at 33% and 200 by 24; SetPercent clamps to 0..100 and the caption follows the
// clamped value.
TEST(Meter, PercentIsKeptWithin100) {
    QWidget form;
    TFldMeter meter(&form);
    EXPECT_EQ(meter.Percent(), 33);
    EXPECT_EQ(meter.Caption(), QStringLiteral("33%"));
    EXPECT_EQ(meter.size(), QSize(200, 24));
    EXPECT_EQ(meter.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(meter.Orientation(), TMeterOrientation::moHorizontal);
    EXPECT_FALSE(meter.ShowPercent());
    meter.SetPercent(150);
    EXPECT_EQ(meter.Percent(), 100);
    EXPECT_EQ(meter.Caption(), QStringLiteral("100%"));
    meter.SetPercent(-5);
    EXPECT_EQ(meter.Percent(), 0);
    EXPECT_EQ(meter.Caption(), QStringLiteral("0%"));
}

// Samples at x 20 and 180 on the middle row. At 1% no pixel is used, so the left is the unused
// white; 150 clamps to 100 and fills both; at 50% the used part covers 0..99 and x 100 is the
// divider.
TEST(Meter, PaintsTheUsedPartInItsColour) {
    QWidget form;
    TFldMeter meter(&form);
    meter.SetUnusedColor(Qt::white);
    const QPoint left(20, 12);
    const QPoint right(180, 12);
    meter.SetPercent(1);
    QImage image = meter.grab().toImage();
    EXPECT_EQ(image.pixelColor(left), QColor(Qt::white));
    meter.SetPercent(150);
    image = meter.grab().toImage();
    EXPECT_EQ(image.pixelColor(left), meter.UsedColor());
    EXPECT_EQ(image.pixelColor(right), meter.UsedColor());
    meter.SetPercent(50);
    image = meter.grab().toImage();
    EXPECT_EQ(image.pixelColor(left), meter.UsedColor());
    EXPECT_EQ(image.pixelColor(100, 12), meter.DividerColor());
    EXPECT_EQ(image.pixelColor(right), QColor(Qt::white));

    // Resized because the size stays 200 by 24 otherwise; vertically the used part grows from the
    // bottom, so y 180 is used and y 20 is white.
    meter.SetOrientation(TMeterOrientation::moVertical);
    meter.resize(24, 200);
    image = meter.grab().toImage();
    EXPECT_EQ(image.pixelColor(12, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(12, 180), meter.UsedColor());
}
