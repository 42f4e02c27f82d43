/*
 * Checks how printable report items turn values into text and put it on the page: number and date
 * masks, data fields, word wrap and stretching, summed expressions, system data, band alignment
 * and drawing. The OneBand fixture gives each test a report over a FakeDataSet with one detail
 * band, on a 2000 by 3000 page with margins of 100. Build has to run first because it creates the
 * band that the tests add items to. Texts and FirstPage each start a fresh run of the report, so
 * one test can change an item and run it again.
 */
#include "fake_dataset.h"
#include "platform/core/clock.h"
#include "platform/core/rounding.h"
#include "recording_canvas.h"
#include "report_fixture.h"
#include "reports/engine/value_formats.h"
#include "reports/pages/page_recording.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// One detail band 100 high over the rows, on a page long enough for all.
class OneBand : public ::testing::Test {
protected:
    // Each call replaces the dataset held in rows, and the report only gets its raw pointer. So
    // rows must stay alive, and must not be reset, while the report runs.
    void Build(QList<FakeDataSet::Column> columns, QList<QVariantList> values) {
        rows = std::make_unique<FakeDataSet>(QStringLiteral("Rows"), std::move(columns),
                                             std::move(values));
        SetUpPage(report, 2000, 3000);
        report.SetDataSet(rows.get());
        detail = &report.Add<TRpBand>(TRpBandType::rbDetail);
        detail->Size.SetHeight(100);
    }

    // The first prepared page of the run, drawn on white.
    QImage FirstPage() {
        // front() needs at least one prepared page; an empty run would leave it undefined.
        const auto pages = PreparedPages(report);
        const TRpMetafile& page = *pages.front();
        // The image is sized in device pixels to the page and filled white first, so pixels the
        // page leaves untouched compare equal to Qt::white in the tests.
        QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page.Draw(painter, image.rect());
        return image;
    }

    // The texts of the run, without their places.
    QStringList Texts() {
        QStringList texts;
        // A dump line reads "p1 y=150 x=100 Title". Taking the text from field 3 to the end keeps
        // spaces inside the text but drops the page and place. An alignment word stays with the
        // text, as in "right Right". SkipEmptyParts drops the empty piece after the final newline.
        for (const QString& line : RecordRun(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            texts << line.section(QLatin1Char(' '), 3);
        return texts;
    }

    TRpReport report;
    std::unique_ptr<FakeDataSet> rows;
    TRpBand* detail = nullptr;
};

TEST(PrintedMasks, RoundHalvesAwayFromZeroAsTheFiguresRead) {
    const QList<std::tuple<const char*, double, const char*>> cases = {
        {"#,0", 2.5, "3"},           {"#,0", -2.5, "-3"},        {"#,0", 1234567, "1,234,567"},
        {"$,0.00", 2.675, "$2.68"},  {"$,0.00", 0.125, "$0.13"}, {"$,0.00", 1234.5, "$1,234.50"},
        {"$,0.00", 9.995, "$10.00"}, {"0%", 12.5, "13%"},        {"0%", 0.4, "0%"},
    };
    // On failure the mask and value are streamed into the message, so the failing case can be told
    // apart.
    for (const auto& [mask, value, expected] : cases) {
        EXPECT_EQ(FormatFloat(QLatin1String(mask), value, TRpRounding::HalfAwayFromZero),
                  QLatin1String(expected))
            << mask << " " << value;
    }
    // The platform's own formatting keeps exact ties to even.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,0"), 2.5), QStringLiteral("2"));
}

// "mm" right after an hour reads as minutes, so "h:mm" gives "2:05". "nn" also gives minutes,
// "am/pm" switches to a 12-hour clock in lower case, and quoted text is copied as it stands.
TEST(DateMasks, FollowTheOldDatePatterns) {
    const QDateTime moment(QDate(2024, 3, 7), QTime(14, 5, 9));
    const QList<std::pair<const char*, const char*>> cases = {
        {"mm/dd/yyyy", "03/07/2024"},
        {"m/d/yy", "3/7/24"},
        {"dddd, mmmm d", "Thursday, March 7"},
        {"ddd mmm", "Thu Mar"},
        {"hh:nn:ss", "14:05:09"},
        {"h:mm am/pm", "2:05 pm"},
        {"'Due' yyyy", "Due 2024"},
    };
    for (const auto& [mask, expected] : cases)
        EXPECT_EQ(FormatDateTimeMask(QLatin1String(mask), moment), QLatin1String(expected)) << mask;
}

// The second row's nulls print nothing. Missing is not a column of the dataset and prints nothing
// on either row, so nine runs come from two rows. Name is a String, so the numeric mask leaves
// "12345" as it is. The Memo prints one run per line, and the Boolean prints True or False.
TEST_F(OneBand, DataFieldsPrintByTheirClassAndMask) {
    Build({{QStringLiteral("Count"), TRpFieldType::Integer},
           {QStringLiteral("Name"), TRpFieldType::String},
           {QStringLiteral("Amount"), TRpFieldType::Currency},
           {QStringLiteral("Due"), TRpFieldType::Date},
           {QStringLiteral("Note"), TRpFieldType::Memo},
           {QStringLiteral("Done"), TRpFieldType::Boolean}},
          {{1234567, QStringLiteral("12345"), 2.675, QDate(2024, 3, 7),
            QStringLiteral("first line\nsecond line"), true},
           {QVariant(), QStringLiteral("x"), QVariant(), QVariant(), QVariant(), false}});
    for (const auto& [field, mask] :
         QList<std::pair<QString, QString>>{{QStringLiteral("Count"), QStringLiteral("#,0")},
                                            {QStringLiteral("Name"), QStringLiteral("#,0")},
                                            {QStringLiteral("Amount"), QStringLiteral("$,0.00")},
                                            {QStringLiteral("Due"), QStringLiteral("mm/dd/yyyy")},
                                            {QStringLiteral("Note"), QString()},
                                            {QStringLiteral("Done"), QString()},
                                            {QStringLiteral("Missing"), QString()}}) {
        // Auto size is off and each field gets a fixed 1000 by 100 box, so every single value fits
        // on one line.
        auto& text = AddField(*detail, *rows, field);
        text.Mask = mask;
        text.SetAutoSize(false);
        text.Size.SetWidth(1000);
        text.Size.SetHeight(100);
    }
    EXPECT_EQ(Texts(),
              QStringList({QStringLiteral("1,234,567"), QStringLiteral("12345"),
                           QStringLiteral("$2.68"), QStringLiteral("03/07/2024"),
                           QStringLiteral("first line"), QStringLiteral("second line"),
                           QStringLiteral("True"), QStringLiteral("x"), QStringLiteral("False")}));
    // After the run the label shows its field's name again.
    EXPECT_EQ(static_cast<TRpDBText*>(detail->Controls().front().get())->Caption(),
              QStringLiteral("Count"));
}

// A word is measured right after the line before it, with one space: when
// that just fits, the second word stays; one pixel narrower, it wraps.
TEST_F(OneBand, WordsWrapAtTheLabelsWidthInPixels) {
    // No columns and one empty row, so the detail band prints exactly once.
    Build({}, {{}});
    auto& label = detail->Add<TRpLabel>();
    label.SetAutoSize(false);
    label.Size.SetUnits(TRpUnit::Pixels);
    // "abcd " has the same letters and single space as "ab cd". Its width, rounded up to whole
    // pixels, is the narrowest width at which both words share a line.
    const int fits = static_cast<int>(std::ceil(RpTextWidth(label.EffectiveFont(), "abcd ")));
    label.Size.SetWidth(fits);
    label.SetCaption(QStringLiteral("ab cd"));
    EXPECT_EQ(label.FormattedLines(), QStringList{QStringLiteral("ab cd")});
    label.Size.SetWidth(fits - 1);
    // After a width change the lines are formatted again explicitly before they are read.
    label.FormatLines();
    EXPECT_EQ(label.FormattedLines(), QStringList({QStringLiteral("ab"), QStringLiteral("cd")}));
    // A word wider than the label stands alone and is not cut.
    label.SetCaption(QStringLiteral("abcdefghijklmnop x"));
    // At fits - 1 the sixteen-letter word is wider than the label, yet it takes a line of its own
    // whole.
    EXPECT_EQ(label.FormattedLines(),
              QStringList({QStringLiteral("abcdefghijklmnop"), QStringLiteral("x")}));
    // Two spaces make an empty word: the line keeps both.
    label.Size.SetWidth(500);
    label.SetCaption(QStringLiteral("ab  cd"));
    EXPECT_EQ(label.FormattedLines(), QStringList{QStringLiteral("ab  cd")});
}

// The label is 50 wide, so the caption wraps into three lines, but it is only one line high.
// Without AutoStretch just the first line prints; with it, all three do.
TEST_F(OneBand, LabelWithoutStretchPrintsOnlyTheLinesThatFit) {
    Build({}, {{}});
    auto& label = detail->Add<TRpLabel>();
    label.SetAutoSize(false);
    label.Size.SetWidth(50);
    label.Size.SetHeight(10); // made one line high
    label.SetCaption(QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(label.FormattedLines().size(), 3);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("alpha")});
    label.AutoStretch = true;
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("alpha"), QStringLiteral("beta"),
                                    QStringLiteral("gamma")}));
}

// A line that is blank once its trailing spaces go ends the stretching.
TEST_F(OneBand, StretchingEndsAtABlankLine) {
    // The middle line holds only spaces, so stretching stops there and "beta" never prints, even
    // with AutoStretch on.
    Build({}, {{}});
    auto& label = detail->Add<TRpLabel>();
    label.SetAutoSize(false);
    label.AutoStretch = true;
    label.Size.SetWidth(1000);
    label.Size.SetHeight(10);
    label.SetLines({QStringLiteral("alpha"), QStringLiteral("   "), QStringLiteral("beta")});
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("alpha")});
}

// Ford rows sum 1.5 + 2.0 = 3.50 and Kia gives 4.00 in the group footers, while the summary total
// never restarts and gives 7.50. "1 = 1" prints True despite its numeric mask. "Make + 1" cannot
// be evaluated and prints its own expression text.
TEST_F(OneBand, ExpressionsSumTheirLevelAndRestartAfterAGroupFooter) {
    Build({{QStringLiteral("Make"), TRpFieldType::String},
           {QStringLiteral("Amount"), TRpFieldType::Float}},
          {{QStringLiteral("Ford"), 1.5},
           {QStringLiteral("Ford"), 2.0},
           {QStringLiteral("Kia"), 4.0}});
    auto& group = report.Add<TRpGroup>();
    group.Expression = QStringLiteral("Make");
    auto& footer = report.Add<TRpBand>(TRpBandType::rbGroupFooter);
    group.SetFooterBand(&footer);
    auto& groupSum = footer.Add<TRpExpr>();
    groupSum.Expression = QStringLiteral("SUM(Amount)");
    groupSum.Mask = QStringLiteral("0.00");
    // Because of this flag the footer's sum starts again after each footer prints. Without it the
    // Kia footer would read 7.50.
    groupSum.ResetAfterPrint = true;
    auto& summary = report.Add<TRpBand>(TRpBandType::rbSummary);
    auto& total = summary.Add<TRpExpr>();
    total.Expression = QStringLiteral("SUM(Amount)");
    total.Mask = QStringLiteral("0.00");
    auto& flag = summary.Add<TRpExpr>();
    flag.Expression = QStringLiteral("1 = 1");
    flag.Mask = QStringLiteral("0.00");
    auto& broken = summary.Add<TRpExpr>();
    broken.Expression = QStringLiteral("Make + 1");
    EXPECT_EQ(Texts(),
              QStringList({QStringLiteral("3.50"), QStringLiteral("4.00"), QStringLiteral("7.50"),
                           QStringLiteral("True"), QStringLiteral("Make + 1")}));
    // When evaluation fails, the caption keeps the expression text after the run.
    EXPECT_EQ(broken.Caption(), QStringLiteral("Make + 1"));
    total.Expression.clear();
    // This run is made only for its side effect on total's caption: an empty expression leaves
    // "(none)".
    Texts();
    EXPECT_EQ(total.Caption(), QStringLiteral("(none)"));
}

// Six system items print on each of the two rows, and the Text field comes before the run's value.
// The date and time come from the fixed clock. The detail count gives the 2 rows, and the detail
// number counts 1 then 2.
TEST_F(OneBand, SystemDataFollowsItsTextWithTheRunsValue) {
    Build({{QStringLiteral("Name"), TRpFieldType::String}},
          {{QStringLiteral("a")}, {QStringLiteral("b")}});
    // The expected texts below print this moment: 3/7/24 and 9:30 AM.
    FixedClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 30)));
    report.ReportTitle = QStringLiteral("Fuel log");
    for (const auto& [data, text] : QList<std::pair<TRpSysDataType, QString>>{
             {TRpSysDataType::rpsDate, QStringLiteral("Printed ")},
             {TRpSysDataType::rpsTime, QString()},
             {TRpSysDataType::rpsPageNumber, QStringLiteral("Page ")},
             {TRpSysDataType::rpsReportTitle, QString()},
             {TRpSysDataType::rpsDetailCount, QStringLiteral("of ")},
             {TRpSysDataType::rpsDetailNo, QStringLiteral("No ")}}) {
        auto& sys = detail->Add<TRpSysData>();
        sys.Data = data;
        sys.Text = text;
    }
    const QStringList texts = Texts();
    // 6 items times 2 rows gives 12 texts, and texts.at(11) is the second row's detail number.
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.mid(0, 6),
              QStringList({QStringLiteral("Printed 3/7/24"), QStringLiteral("9:30 AM"),
                           QStringLiteral("Page 1"), QStringLiteral("Fuel log"),
                           QStringLiteral("of 2"), QStringLiteral("No 1")}));
    EXPECT_EQ(texts.at(11), QStringLiteral("No 2"));
}

// With alignment to the band, the label's left edge follows the band's printable width. That width
// is 2000 - 100 - 100 = 1800, so left is 1500. With a left margin of 300 it is 2000 - 300 - 100 =
// 1600, so left is 1300. The right-anchored run then sits at 300 + 1300 + 300 = 1900, at the top
// margin y = 100.
TEST_F(OneBand, AlignToBandFollowsTheBandsWidth) {
    Build({}, {{}});
    auto& label = detail->Add<TRpLabel>();
    label.SetCaption(QStringLiteral("Right"));
    label.SetAlignment(TAlignment::taRightJustify);
    label.Size.SetWidth(300);
    label.Size.SetTop(0);
    label.SetAlignToBand(true);
    EXPECT_EQ(label.Size.Left(), 1800 - 300);
    report.Page.SetLeftMargin(300);
    EXPECT_EQ(label.Size.Left(), 1600 - 300);
    EXPECT_EQ(RecordRun(report), QStringLiteral("p1 y=100 x=1900 right Right\n"));
}

// The band starts at the top margin of 100, and the horizontal line is drawn through the middle of
// its 100-high box, at y = 150. px converts tenths of a millimetre to 96 dpi pixels, 254 tenths to
// the inch: px(600) = 226.8, which rounds to 227. The band's left frame lies on the left margin at
// x = 100.
TEST_F(OneBand, ShapesAndFramesAreDrawnOnThePage) {
    Build({}, {{}});
    auto& line = detail->Add<TRpShape>();
    line.Shape = TRpShapeType::rpsHorLine;
    line.Size.SetLeft(0);
    line.Size.SetTop(0);
    line.Size.SetWidth(1000);
    line.Size.SetHeight(100);
    detail->Frame.DrawLeft = true;
    // The page count is checked here first because FirstPage takes the front page without
    // checking.
    ASSERT_EQ(PreparedPages(report).size(), 1u);
    const QImage image = FirstPage();
    auto px = [](int native) { return roundToInt(native * 96.0 / 254); };
    EXPECT_EQ(image.pixelColor(px(600), px(150)), QColor(Qt::black)); // the line's middle
    EXPECT_EQ(image.pixelColor(px(600), px(120)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(px(100), px(180)), QColor(Qt::black)); // the band's left frame
}

// A white label hides what runs under it from the label before, as it
// always has, though its fill is left out over bare paper.
TEST_F(OneBand, AWhiteLabelStillHidesTextRunningUnderIt) {
    // wide is 100 across, but its twenty unwrapped Ws run to the right over next. next starts at
    // 300, has no caption and is opaque by default. So any dark pixel in the sampled box, which
    // lies within next's area of 400 to 700 on the page, comes from wide's overflow.
    Build({}, {{}});
    auto& wide = detail->Add<TRpLabel>();
    wide.SetAutoSize(false);
    wide.WordWrap = false;
    wide.Size.SetWidth(100);
    wide.SetCaption(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    auto& next = detail->Add<TRpLabel>();
    next.SetAutoSize(false);
    next.Size.SetLeft(300);
    next.Size.SetWidth(300);
    // Each call runs the report again, so the count reflects the labels as they stand at that
    // moment.
    auto darkPixelsUnderNext = [this] {
        const QImage image = FirstPage();
        auto px = [](int native) { return roundToInt(native * 96.0 / 254); };
        int dark = 0;
        // Inside the next label's one line, on the page's margins of 100.
        for (int x = px(410); x < px(690); ++x) {
            for (int y = px(105); y < px(130); ++y)
                dark += image.pixelColor(x, y) != QColor(Qt::white);
        }
        return dark;
    };
    EXPECT_EQ(darkPixelsUnderNext(), 0);
    // Once next is transparent, wide's overflow shows through and the count turns positive.
    next.Transparent = true;
    EXPECT_GT(darkPixelsUnderNext(), 0);
}

} // namespace
