#include "recording_canvas.h"
#include "reports/output/frames.h"
#include "reports/output/page_painter.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A page at the reference resolution, in Native units.
class PageOnDevice : public ::testing::Test {
protected:
    PageOnDevice() {
        scale.XFactor = scale.YFactor = RpReferenceDpi / 254.0L;
        painter.SetCanvas(&canvas);
    }

    // The device pixels a fill of the area covers.
    QRectF Pixels(const NativeRect& area) const { return QRectF(scale.Rect(area)); }

    TextRecordingDevice device{800, 1100};
    QPainter canvas{&device};
    DeviceScale scale;
    PagePainter painter{scale};
    const QFont font{QStringLiteral("DejaVu Sans"), 9};
};

// A list paints a white fill under every row and cell: none can show on
// bare paper, so only those over something painted are drawn.
TEST_F(PageOnDevice, WhiteFillsAreDrawnOnlyOverWhatIsPainted) {
    const NativeRect cell{100, 100, 400, 50};
    const NativeRect nextCell{600, 100, 400, 50};
    const NativeRect nextRow{100, 150, 400, 50};
    const NativeRect framed{100, 500, 400, 50};
    const NativeRect coloured{100, 700, 400, 50};
    const NativeRect overColoured{300, 720, 400, 50};
    painter.Fill(cell, Qt::white);
    painter.Text(100, 100, font, TAlignment::taLeftJustify, QStringLiteral("Oil change"));
    painter.Fill(nextCell, Qt::white);
    painter.Fill(nextRow, Qt::white);
    painter.Fill(cell, Qt::white); // would hide the text
    TRpFrame frame;
    frame.DrawBottom = true;
    painter.Frame(frame, framed);
    painter.Fill(framed, Qt::white);
    painter.Fill(coloured, Qt::yellow);
    painter.Fill(overColoured, Qt::white);
    const QList<TextRecordingDevice::Fill> drawn = {{Pixels(cell), Qt::white},
                                                    {Pixels(framed), Qt::white},
                                                    {Pixels(coloured), Qt::yellow},
                                                    {Pixels(overColoured), Qt::white}};
    EXPECT_EQ(device.Fills(), drawn);
}

TEST_F(PageOnDevice, ANewPageIsBareAndACallersOwnPaintingCountsEverywhere) {
    const NativeRect area{100, 100, 400, 50};
    painter.Text(100, 100, font, TAlignment::taLeftJustify, QStringLiteral("Oil change"));
    painter.SetCanvas(&canvas);
    painter.Fill(area, Qt::white);
    EXPECT_TRUE(device.Fills().isEmpty());
    painter.Canvas()->drawLine(0, 900, 10, 900);
    painter.Fill(area, Qt::white);
    EXPECT_EQ(device.Fills().size(), 1);
}

// Text that a fill's measure cannot bound (a tab, a combining mark, another
// script) counts as painted all over the page.
TEST_F(PageOnDevice, TextBeyondTheMeasuredCharactersCountsEverywhere) {
    for (const QString& text :
         {QStringLiteral("a\tb"), QStringLiteral("e\u0301"), QStringLiteral("\u0416")}) {
        painter.SetCanvas(&canvas);
        painter.Text(100, 100, font, TAlignment::taLeftJustify, text);
        const qsizetype before = device.Fills().size();
        painter.Fill({100, 900, 10, 10}, Qt::white);
        EXPECT_EQ(device.Fills().size(), before + 1) << text.toStdString();
    }
}

} // namespace
