/*
 * Tests the report engine's unit conversions, the page defaults chosen by the locale, the paper
 * table, frame lines, and the way a panel passes calls on to its controls. Lengths are held
 * natively in tenths of a millimetre and shown in the chosen unit, and the pixel figures are
 * scaled by the zoom. Measurement overrides the locale for one scope, so page defaults can be
 * checked under both measurement systems. Recorder logs the calls a panel makes to its children.
 */
#include "platform/core/locale_provider.h"
#include "reports/engine/report_panel.h"
#include "reports/engine/units.h"
#include "reports/output/frames.h"
#include "reports/output/paper_sizes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// The locale's measurement system, and the paper that goes with it, for the
// life of the object.
class Measurement {
public:
    // Keeps the current values so they can be restored, and overrides only the measurement code
    // and the Letter flag, which is set for code "1" alone.
    explicit Measurement(const char* code) : kept_(LocaleProvider::current()) {
        LocaleValues values = kept_;
        values.measurement = QString::fromLatin1(code);
        values.letterPaper = values.measurement == QLatin1String("1");
        LocaleProvider::setOverride(values);
    }
    // The destructor puts the kept values back; copying is deleted so the restore runs exactly
    // once.
    ~Measurement() { LocaleProvider::setOverride(kept_); }
    Measurement(const Measurement&) = delete;
    Measurement& operator=(const Measurement&) = delete;

private:
    LocaleValues kept_;
};

// Tolerance for comparisons in long double.
constexpr long double tolerance = 1e-9L;

} // namespace

TEST(RpUnits, ConversionsAndRoundTrips) {
    TRpBasePanel report;
    // The band takes the report as its parent. The Characters figures below are the ones expected
    // with the report's font at 10 points.
    report.Font.setPointSize(10);
    TRpBandSize size;
    size.SetParentReport(&report);
    const struct {
        TRpUnit unit;
        // 254 native is one inch: 25.4 mm, or 96 pixels at the default zoom.
        long double of254Across; // 254 Native, horizontally
        long double of254Down;
    } units[] = {
        {TRpUnit::MM, 25.4L, 25.4L},
        {TRpUnit::Inches, 1, 1},
        {TRpUnit::Pixels, 96, 96},
        {TRpUnit::Characters, 25.4L / (8 * 0.3937007874015748L),
         25.4L / (14.53L * 0.3937007874015748L)},
        {TRpUnit::Native, 254, 254},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(static_cast<int>(u.unit));
        EXPECT_NEAR(size.NativeToUnits(254, u.unit, true), u.of254Across, tolerance);
        EXPECT_NEAR(size.NativeToUnits(254, u.unit, false), u.of254Down, tolerance);
        // Round trips cover zero, a fraction, a half and a negative value, in both directions.
        for (long double native : {0.0L, 1.0L, 127.0L, 2159.5L, -40.0L}) {
            for (bool horizontal : {true, false}) {
                const long double shown = size.NativeToUnits(native, u.unit, horizontal);
                EXPECT_NEAR(size.UnitsToNative(shown, u.unit, horizontal), native, tolerance);
            }
        }
    }
    // A zoom of 200 doubles the pixel figure, 96 to 192, and the reverse conversion halves it.
    size.SetZoom(200);
    EXPECT_NEAR(size.NativeToUnits(254, TRpUnit::Pixels, true), 192, tolerance);
    EXPECT_NEAR(size.UnitsToNative(192, TRpUnit::Pixels, true), 254, tolerance);

    size.SetUnits(TRpUnit::MM);
    // 12.5 mm is stored as 125 native and read back in inches as 125 / 254 ≈ 0.492.
    size.SetHeight(12.5L);
    EXPECT_NEAR(size.NativeValue(TRpBandSize::HeightIndex), 125, tolerance);
    size.SetUnits(TRpUnit::Inches);
    EXPECT_NEAR(size.Height(), 125 / 254.0L, tolerance);
}

TEST(RpPage, DefaultsFollowTheMeasurementSystem) {
    {
        // With the US measurement system, width and length are compared only to 1e-6.
        const Measurement us("1");
        TRpPage page;
        EXPECT_EQ(page.Units(), TRpUnit::Inches);
        EXPECT_EQ(page.PaperSize(), TRpPaperSize::Letter);
        EXPECT_NEAR(page.TopMargin(), 0.5L, tolerance);
        EXPECT_NEAR(page.LeftMargin(), 0.5L, tolerance);
        EXPECT_NEAR(page.Width(), 8.5L, 1e-6L);
        EXPECT_NEAR(page.Length(), 11, 1e-6L);
    }
    {
        const Measurement metric("0");
        TRpPage page;
        EXPECT_EQ(page.Units(), TRpUnit::MM);
        EXPECT_EQ(page.PaperSize(), TRpPaperSize::A4);
        EXPECT_NEAR(page.BottomMargin(), 10, tolerance);
        EXPECT_NEAR(page.RightMargin(), 10, tolerance);
        EXPECT_NEAR(page.ColumnSpace(), 0, tolerance);
        EXPECT_EQ(page.Columns(), 1);
        EXPECT_EQ(page.Orientation(), TRpOrientation::poPortrait);
    }
}

// A new report takes the printer's paper when the table has it; with no
// printer (PDF output) or a paper the table lacks, the locale's Letter or A4.
TEST(RpPage, ANewReportTakesThePaperOfThePrinter) {
    // 120 × 180 mm is a size the table lacks, so the locale's paper decides.
    const QPageSize unlisted(QSizeF(120, 180), QPageSize::Millimeter);
    struct Case {
        std::optional<QPageSize> printerPaper;
        bool letterPaper;
        TRpPaperSize paper;
    } cases[] = {
        {std::nullopt, true, TRpPaperSize::Letter},
        {std::nullopt, false, TRpPaperSize::A4},
        {QPageSize(QPageSize::A4), true, TRpPaperSize::A4},
        {QPageSize(QPageSize::Letter), false, TRpPaperSize::Letter},
        {QPageSize(QPageSize::Legal), false, TRpPaperSize::Legal},
        {QPageSize(QPageSize::A5), true, TRpPaperSize::A5},
        {QPageSize(QPageSize::Executive), false, TRpPaperSize::Executive},
        {QPageSize(QPageSize::Comm10E), false, TRpPaperSize::Env10},
        {unlisted, true, TRpPaperSize::Letter},
        {unlisted, false, TRpPaperSize::A4},
    };
    for (const Case& c : cases) {
        const QString name = c.printerPaper ? c.printerPaper->name() : QStringLiteral("no printer");
        EXPECT_EQ(NewReportPaperSize(c.printerPaper, c.letterPaper), c.paper)
            << name.toStdString() << (c.letterPaper ? " on Letter paper" : " on A4 paper");
    }
}

TEST(RpPage, PaperOrientationAndStoredValues) {
    const Measurement metric("0");
    TRpPage page;
    // Landscape swaps the width and length of A4, and the paper size stays A4.
    page.SetOrientation(TRpOrientation::poLandscape);
    EXPECT_NEAR(page.Width(), 297, tolerance);
    EXPECT_NEAR(page.Length(), 210, tolerance);
    EXPECT_EQ(page.PaperSize(), TRpPaperSize::A4);

    page.SetOrientation(TRpOrientation::poPortrait);
    page.SetPaperSize(TRpPaperSize::Letter);
    // Seven native values in tenths of a millimetre: 127 reads back as 12.7 mm and 254 as 25.4 mm.
    page.ReadValues({127, 2794, 254, 2159, 254, 127, 0});
    EXPECT_NEAR(page.BottomMargin(), 12.7L, tolerance);
    EXPECT_NEAR(page.RightMargin(), 12.7L, tolerance);
    EXPECT_NEAR(page.TopMargin(), 25.4L, tolerance);
    EXPECT_NEAR(page.LeftMargin(), 25.4L, tolerance);
    EXPECT_NEAR(page.ColumnSpace(), 0, tolerance);

    // On Letter paper the length stays 279.4 mm.
    page.SetLength(100); // only Custom paper takes a length
    EXPECT_NEAR(page.Length(), 279.4L, tolerance);
    page.SetPaperSize(TRpPaperSize::Custom);
    page.SetLength(100);
    page.SetWidth(50);
    // 100 mm is stored as 1000 native and 50 mm as 500.
    EXPECT_NEAR(page.NativeValue(TRpPage::LengthIndex), 1000, tolerance);
    EXPECT_NEAR(page.NativeValue(TRpPage::WidthIndex), 500, tolerance);

    QList<int> changed;
    // OnChange gets the index of each value changed. A change of paper reports width and then
    // length, here for Note, whose length is 279 mm.
    page.OnChange = [&changed](int index) { changed << index; };
    page.SetPaperSize(TRpPaperSize::Note);
    EXPECT_EQ(changed, QList<int>({TRpPage::WidthIndex, TRpPage::LengthIndex}));
    EXPECT_NEAR(page.Length(), 279.0L, 1e-6L);
    // A count of 0 columns is not taken: the count reads 1 afterwards.
    page.SetColumns(0);
    EXPECT_EQ(page.Columns(), 1);
    page.SetColumns(2);
    EXPECT_EQ(page.Columns(), 2);
}

TEST(RpPaper, TableAndCodes) {
    // Default and Custom have no row in the table and give no dimensions.
    EXPECT_FALSE(PaperDimensions(TRpPaperSize::Default));
    EXPECT_FALSE(PaperDimensions(TRpPaperSize::Custom));
    EXPECT_DOUBLE_EQ(PaperDimensions(TRpPaperSize::Env9)->Width, 98.43);
    EXPECT_DOUBLE_EQ(PaperDimensions(TRpPaperSize::ESheet)->Length, 100);
    EXPECT_DOUBLE_EQ(PaperDimensions(TRpPaperSize::Ledger)->Width, 431.8);
    EXPECT_EQ(PaperCode(TRpPaperSize::A4), 9);
    EXPECT_EQ(PaperCode(TRpPaperSize::ESheet), 26);
    EXPECT_EQ(PaperCode(TRpPaperSize::Custom), 256);
}

TEST(RpPrintableSize, TwoMillimetresUntilSet) {
    // An unset printable size is 20 native, that is 2 mm, for each value.
    TRpPrintableSize size;
    size.SetUnits(TRpUnit::MM);
    EXPECT_NEAR(size.Width(), 2, tolerance);
    EXPECT_NEAR(size.Left(), 2, tolerance);
    size.SetUnits(TRpUnit::Pixels);
    size.SetPanelZoom(50);
    // 20 × 96 / 254 × 0.5 ≈ 3.78 pixels at a zoom of 50.
    EXPECT_NEAR(size.Height(), 20 * 96 / 254.0L * 0.5L, tolerance);
}

TEST(RpFrame, LineThicknessFollowsTheDeviceResolution) {
    // The expected thicknesses fit round(width × 254/72 × scale): a width of 1 gives 8.33 → 8, 2
    // gives 16.67 → 17, and 1 at 96 dpi gives 1.33 → 1.
    const long double at600 = 600 / 254.0L; // device pixels per tenth of a millimetre
    EXPECT_EQ(TRpFrame::LineThickness(1, at600), 8);
    EXPECT_EQ(TRpFrame::LineThickness(2, at600), 17);
    EXPECT_EQ(TRpFrame::LineThickness(1, 96 / 254.0L), 1);
    // A positive width that works out under one pixel still gets 1, −1 gives 1, and 0 gives no
    // line.
    EXPECT_EQ(TRpFrame::LineThickness(1, 0.01L), 1);
    EXPECT_EQ(TRpFrame::LineThickness(-1, at600), 1);
    EXPECT_EQ(TRpFrame::LineThickness(0, at600), 0);
}

TEST(RpFrame, PaintsTheChosenSidesInsideTheRectangle) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TRpFrame frame;
    frame.DrawTop = frame.DrawBottom = frame.DrawLeft = frame.DrawRight = true;
    {
        QPainter painter(&image);
        // At 600 dpi each side is 8 pixels thick and lies inside the inclusive rectangle: rows
        // 10–17 at the top, rows 53–60 at the bottom, columns 10–17 on the left and 103–110 on the
        // right.
        frame.PaintIt(painter, QRect(QPoint(10, 10), QPoint(110, 60)), 600 / 254.0L, 600 / 254.0L);
        // The painter's brush is left with no fill; the pixel at (150, 30), outside the frame,
        // stays white.
        EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    }
    auto black = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
    EXPECT_TRUE(black(50, 10));
    EXPECT_TRUE(black(50, 17));
    EXPECT_FALSE(black(50, 18));
    EXPECT_TRUE(black(50, 53));
    EXPECT_TRUE(black(50, 60));
    EXPECT_FALSE(black(50, 52));
    EXPECT_TRUE(black(17, 30));
    EXPECT_FALSE(black(18, 30));
    EXPECT_TRUE(black(103, 30));
    EXPECT_FALSE(black(102, 30));
    EXPECT_FALSE(black(150, 30));

    QImage blank(20, 20, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // A width of 0 paints nothing, even at the corner.
    frame.Width = 0;
    QPainter painter(&blank);
    frame.PaintIt(painter, QRect(QPoint(2, 2), QPoint(15, 15)), 1, 1);
    painter.end();
    EXPECT_EQ(blank.pixelColor(2, 2), QColor(Qt::white));
}

namespace {

// Appends one line for each prepare, unprepare and zoom call. It holds a reference to the log, so
// the log must outlive it.
class Recorder : public TRpControl {
public:
    explicit Recorder(QStringList& log, const char* name) : log_(log) {
        Name = QString::fromLatin1(name);
    }
    void Prepare() override { log_ << QStringLiteral("prepare ") + Name; }
    void Unprepare() override { log_ << QStringLiteral("unprepare ") + Name; }
    void SetZoom(int zoom) override { log_ << QStringLiteral("zoom %1 %2").arg(Name).arg(zoom); }

private:
    QStringList& log_;
};

} // namespace

TEST(RpBasePanel, PreparesAndZoomsItsControlsInOrder) {
    QStringList log;
    TRpBasePanel report;
    // Add builds the control in place from the given arguments and returns a reference to it; band
    // is a nested panel.
    report.Add<Recorder>(log, "a");
    auto& band = report.Add<TRpBasePanel>();
    band.Add<Recorder>(log, "b");
    report.Add<Recorder>(log, "c");
    EXPECT_EQ(band.Parent(), &report);

    report.Prepare();
    report.SetZoom(150);
    report.Unprepare();
    // Calls go depth-first in the order the controls were added, so the band's child b comes
    // between a and c; each pass ends before the next one starts.
    EXPECT_EQ(log, QStringList({"prepare a", "prepare b", "prepare c", "zoom a 150", "zoom b 150",
                                "zoom c 150", "unprepare a", "unprepare b", "unprepare c"}));
    // The band keeps the zoom passed down to it.
    EXPECT_EQ(band.Zoom(), 150);

    // RemoveControl returns the removed control detached from its parent. A second removal finds
    // nothing and returns null.
    auto removed = report.RemoveControl(band);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(report.Controls().size(), 2u);
    EXPECT_EQ(report.RemoveControl(band), nullptr);
}
