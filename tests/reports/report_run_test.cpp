/*
 * Tests how a report run lays out bands, page breaks, columns, groups and stretching labels. Each
 * test builds a report over a FakeDataSet with SetUpPage and label bands. It runs the report with
 * RecordRun and compares the recorded text with a named expected run through MatchesRun. The
 * ListReport and GroupReport fixtures keep pointers to their bands, so a test can change one
 * before the run. The line comparisons read each recorded line as a page field first and the
 * printed text from its fourth space-separated field on.
 */
#include "fake_dataset.h"
#include "recording_canvas.h"
#include "report_fixture.h"
#include "reports/pages/page_recording.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

using Column = FakeDataSet::Column;

// One string column per row, holding "Row 1" to "Row count"; a count of 0 gives no rows.
QList<QVariantList> numberedRows(int count) {
    QList<QVariantList> rows;
    for (int n = 1; n <= count; ++n)
        rows << QVariantList{QStringLiteral("Row %1").arg(n)};
    return rows;
}

// A list of names on pages 1000 long: title, page header, a detail line per
// row, page footer and summary, each 100 high.
class ListReport : public ::testing::Test {
protected:
    // The report keeps a pointer to the dataset in rows, which must therefore live until the run.
    // The band pointers refer to bands owned by the report.
    void Build(int rowCount, int length = 1000, int width = 1000) {
        rows = std::make_unique<FakeDataSet>(
            QStringLiteral("Rows"), QList<Column>{{QStringLiteral("Name"), TRpFieldType::String}},
            numberedRows(rowCount));
        SetUpPage(report, width, length);
        report.SetDataSet(rows.get());
        title = &AddLabelBand(report, TRpBandType::rbTitle, 100, QStringLiteral("Title"));
        pageHeader =
            &AddLabelBand(report, TRpBandType::rbPageHeader, 100, QStringLiteral("Page header"));
        // The detail band is added by hand because it carries a data field instead of a label.
        detail = &report.Add<TRpBand>(TRpBandType::rbDetail);
        detail->Size.SetHeight(100);
        AddField(*detail, *rows, QStringLiteral("Name"));
        pageFooter =
            &AddLabelBand(report, TRpBandType::rbPageFooter, 100, QStringLiteral("Page footer"));
        summary = &AddLabelBand(report, TRpBandType::rbSummary, 100, QStringLiteral("Summary"));
    }

    TRpReport report;
    std::unique_ptr<FakeDataSet> rows;
    TRpBand* title = nullptr;
    TRpBand* pageHeader = nullptr;
    TRpBand* detail = nullptr;
    TRpBand* pageFooter = nullptr;
    TRpBand* summary = nullptr;
};

// With no rows and PrintIfEmpty off, the recorded run must match "empty_data".
TEST_F(ListReport, EmptyDataPrintsNoBandOfItsLevel) {
    Build(0);
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("empty_data")));
}

// The label at left 500 gives the empty detail line visible text in the recording.
TEST_F(ListReport, EmptyDataWithPrintIfEmptyPrintsTitleOneEmptyDetailAndSummary) {
    Build(0);
    report.SetPrintIfEmpty(true);
    auto& label = detail->Add<TRpLabel>();
    label.Size.SetLeft(500);
    label.Size.SetTop(0);
    label.SetCaption(QStringLiteral("Detail"));
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("empty_data_print_if_empty")));
}

// A BeforePrint veto leaves the recording with only a newline, and the report is available again.
TEST_F(ListReport, BeforePrintAnsweringFalsePrintsNothing) {
    Build(3);
    report.BeforePrint = [](TRpReport&, bool& printReport) { printReport = false; };
    EXPECT_EQ(RecordRun(report), QStringLiteral("\n"));
    EXPECT_TRUE(report.Available());
}

// Five rows leave 100 above the page footer: the sixth, 100 high, would
// fit exactly and goes to the next page.
TEST_F(ListReport, ABandThatExactlyFillsTheSpaceLeftGoesToTheNextPage) {
    // Title and summary are removed, so each page holds only the page header, the rows and the
    // page footer.
    Build(7);
    report.Bands().SetHasTitle(false);
    report.Bands().SetHasSummary(false);
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("exact_fit")));
}

TEST_F(ListReport, TwoColumnsStartAtTheColumnTopWithTheirColumnHeader) {
    // Two columns with 100 between them, and a 50-high column header above each column.
    Build(12, 1000, 1200);
    report.Page.SetColumns(2);
    report.Page.SetColumnSpace(100);
    AddLabelBand(report, TRpBandType::rbColumnHeader, 50, QStringLiteral("Column header"));
    EXPECT_EQ(detail->Size.Width(), 450); // (1000 - 100) / 2
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("two_columns")));
}

// Clearing Options drops the choices that would print the page header on page one and the page
// footer on the last page.
TEST_F(ListReport, PageHeaderSkipsPageOneAndFooterTheLastPageUnlessAsked) {
    Build(9);
    report.Options = {};
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("no_first_header_no_last_footer")));
}

TEST_F(ListReport, AlignToBottomPrintsDirectlyAboveThePageFooter) {
    Build(2);
    // The summary is placed directly above the page footer, not right below the last row.
    summary->AlignToBottom = true;
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("align_to_bottom")));
}

TEST_F(ListReport, AChildOfThePageFooterPrintsBelowItOnEveryPage) {
    Build(8);
    // The footer's child band is 50 high with its own label, and it must follow the footer on each
    // page.
    pageFooter->SetHasChild(true);
    pageFooter->ChildBand()->Size.SetHeight(50);
    pageFooter->ChildBand()->Add<TRpLabel>().SetCaption(QStringLiteral("Footer child"));
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("page_footer_child")));
}

// Groups of makes and models, each header and footer 100 high.
class GroupReport : public ::testing::Test {
protected:
    // The rows are ordered so the make changes only at Toyota, while the model Ka is the same on
    // both sides of that change. The second field is placed at left 400.
    GroupReport()
        : rows(QStringLiteral("Cars"),
               {{QStringLiteral("Make"), TRpFieldType::String},
                {QStringLiteral("Model"), TRpFieldType::String}},
               {{QStringLiteral("Ford"), QStringLiteral("Focus")},
                {QStringLiteral("Ford"), QStringLiteral("Focus")},
                {QStringLiteral("Ford"), QStringLiteral("Ka")},
                {QStringLiteral("Toyota"), QStringLiteral("Ka")}}) {
        SetUpPage(report, 1000, 3000);
        report.SetDataSet(&rows);
        auto& detail = report.Add<TRpBand>(TRpBandType::rbDetail);
        detail.Size.SetHeight(100);
        AddField(detail, rows, QStringLiteral("Make"));
        AddField(detail, rows, QStringLiteral("Model"), 400);
        make = &AddGroup(QStringLiteral("Make"));
        model = &AddGroup(QStringLiteral("Model"));
    }

    // Each group gets a header label, its field at 400 and a footer band linked through
    // SetFooterBand. Make is added first, Model second.
    TRpGroup& AddGroup(const QString& field) {
        auto& group = report.Add<TRpGroup>();
        group.Expression = field;
        group.Size.SetHeight(100);
        group.Add<TRpLabel>().SetCaption(field + QStringLiteral(" header"));
        AddField(group, rows, field, 400);
        group.SetFooterBand(&AddLabelBand(report, TRpBandType::rbGroupFooter, 100,
                                          field + QStringLiteral(" footer")));
        return group;
    }

    TRpReport report;
    FakeDataSet rows;
    TRpGroup* make = nullptr;
    TRpGroup* model = nullptr;
};

// BandList orders the group headers from outer to inner, then the detail, then the footers from
// inner to outer.
TEST_F(GroupReport, BandListKeepsGroupHeadersAroundTheDetailAndFootersInReverse) {
    QStringList names;
    for (const TRpCustomBand* band : report.BandList())
        names << band->Name;
    EXPECT_EQ(names,
              QStringList({QStringLiteral("GroupHeaderBand1"), QStringLiteral("GroupHeaderBand2"),
                           QStringLiteral("DetailBand1"), QStringLiteral("GroupFooterBand2"),
                           QStringLiteral("GroupFooterBand1")}));
}

// Toyota follows Ford with the model Ka: the make breaks, and the model
// group breaks with it although its own value is the same.
TEST_F(GroupReport, AnOuterBreakCascadesToTheInnerGroup) {
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("group_cascade")));
}

TEST_F(GroupReport, ForcedNewPageSkipsTheFirstBreakOnPageOne) {
    // Make breaks before each new make, and the test expects no break before the first one on page
    // one.
    make->ForceNewPage = true;
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("forced_new_page")));
}

// The fifth row's text is long. With AutoSize off and AutoStretch on, it wraps at width 400 and
// grows past the page end, continuing on page 2 below the page header and column header.
TEST(ReportRun, StretchingLabelContinuesBelowTheHeadersOfTheNextPage) {
    const QString words = QStringLiteral(
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen twenty");
    FakeDataSet rows(QStringLiteral("Notes"), {{QStringLiteral("Text"), TRpFieldType::String}},
                     {{QStringLiteral("Note 1")},
                      {QStringLiteral("Note 2")},
                      {QStringLiteral("Note 3")},
                      {QStringLiteral("Note 4")},
                      {words},
                      {QStringLiteral("Last note")}});
    TRpReport report;
    SetUpPage(report, 1000, 1000);
    report.SetDataSet(&rows);
    AddLabelBand(report, TRpBandType::rbPageHeader, 100, QStringLiteral("Page header"));
    AddLabelBand(report, TRpBandType::rbColumnHeader, 50, QStringLiteral("Column header"));
    auto& detail = report.Add<TRpBand>(TRpBandType::rbDetail);
    detail.Size.SetHeight(100);
    auto& text = AddField(detail, rows, QStringLiteral("Text"));
    text.SetAutoSize(false);
    text.AutoStretch = true;
    text.Size.SetWidth(400);
    text.Size.SetHeight(50);
    AddLabelBand(report, TRpBandType::rbPageFooter, 100, QStringLiteral("Page footer"));
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("stretch_label")));

    // The pages drawn for the preview carry the same lines, page by page.
    const auto pages = PreparedPages(report);
    ASSERT_EQ(pages.size(), 2u);
    QStringList drawn;
    for (size_t page = 0; page < pages.size(); ++page) {
        for (const auto& line : PageTexts(*pages.at(page)))
            drawn << QStringLiteral("p%1 %2").arg(page + 1).arg(line.Value);
    }
    QStringList recorded;
    // Each recorded line is reduced to its page field and its text from the fourth field on, the
    // same form as the drawn list.
    for (const QString& line : RecordRun(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        recorded << line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') +
                        line.section(QLatin1Char(' '), 3);
    EXPECT_EQ(drawn, recorded);
}

// A page header (with its child) or a page footer is printed by every new
// page: a label stretching it past the page grows it in place, so the run
// ends, and each printing of the band shows every word once.
TEST(ReportRun, StretchingPageHeaderOrFooterGrowsInPlace) {
    // Sixty words in a label 100 wide make the band grow far past the page.
    QStringList words;
    for (int n = 1; n <= 60; ++n)
        words << QStringLiteral("w%1").arg(n);
    for (const TRpBandType type : {TRpBandType::rbPageFooter, TRpBandType::rbPageHeader}) {
        FakeDataSet rows(QStringLiteral("Rows"), {{QStringLiteral("Name"), TRpFieldType::String}},
                         {{QStringLiteral("Row 1")}});
        TRpReport report;
        SetUpPage(report, 1000, 1000);
        report.SetDataSet(&rows);
        AddLabelBand(report, TRpBandType::rbDetail, 100, QStringLiteral("Detail"));
        auto& band = AddLabelBand(report, type, 100, QStringLiteral("Band"));
        TRpCustomBand* stretched = &band;
        // For the page header, the stretching label goes into its child band.
        if (type == TRpBandType::rbPageHeader) {
            band.SetHasChild(true);
            stretched = band.ChildBand();
        }
        auto& note = stretched->Add<TRpLabel>();
        note.SetAutoSize(false);
        note.AutoStretch = true;
        note.Size.SetWidth(100);
        note.Size.SetHeight(50);
        note.SetCaption(words.join(QLatin1Char(' ')));
        QStringList printed;
        for (const QString& line : RecordRun(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            printed << line.section(QLatin1Char(' '), 3).split(QLatin1Char(' '));
        // The count of "Band" captions tells how often the band printed. Each word must appear
        // exactly that often, so no word is lost or split across printings.
        const auto bandPrintings = printed.count(QStringLiteral("Band"));
        EXPECT_GE(bandPrintings, 1);
        for (const QString& word : words)
            EXPECT_EQ(printed.count(word), bandPrintings) << word.toStdString();
    }
}

} // namespace
