/*
 * Exercises how a TRpReport builds, names, sizes, links and removes its bands, and how a run
 * prints them over data. Band switches on Bands() create at most one band of each kind and place
 * it by kind, not by the order the switches were set. Child bands sit right after their parent,
 * and links between bands are refused when they would form a loop. Run tests feed a FakeDataSet to
 * the report and inspect the recorded output as text, or compare it with a stored run.
 */
#include "fake_dataset.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Names come in BandList order, so comparing this list also checks the order of the bands.
QStringList bandNames(const TRpReport& report) {
    QStringList names;
    for (const TRpCustomBand* band : report.BandList())
        names << band->Name;
    return names;
}

TEST(ReportBands, SwitchesMakeOneBandEachNamedByItsType) {
    TRpReport report;
    report.Bands().SetHasTitle(true);
    // A repeated switch adds no second title band. The page header comes first even though it was
    // switched on last.
    report.Bands().SetHasTitle(true);
    report.Bands().SetHasDetail(true);
    report.Bands().SetHasPageHeader(true);
    report.Bands().SetHasPageFooter(true);
    EXPECT_EQ(bandNames(report),
              QStringList({QStringLiteral("PageHeaderBand1"), QStringLiteral("TitleBand1"),
                           QStringLiteral("DetailBand1"), QStringLiteral("PageFooterBand1")}));
    report.Bands().SetHasTitle(false);
    EXPECT_FALSE(report.Bands().HasTitle());
    // The detail band is renamed to take "TitleBand1", so the new title band gets the next free
    // number, 2.
    report.Bands().Band(TRpReportBands::DetailIndex)->Name = QStringLiteral("TitleBand1");
    report.Bands().SetHasTitle(true);
    EXPECT_EQ(report.Bands().Band(TRpReportBands::TitleIndex)->Name, QStringLiteral("TitleBand2"));
    EXPECT_EQ(report.Bands().Band(5), nullptr); // index 5 names no band
}

// Pixels are the report's units here, so the 40 is read back in pixels.
TEST(ReportBands, ANewBandIsFortyPixelsHigh) {
    TRpReport report;
    report.SetUnits(TRpUnit::Pixels);
    report.Bands().SetHasDetail(true);
    EXPECT_DOUBLE_EQ(
        static_cast<double>(report.Bands().Band(TRpReportBands::DetailIndex)->Size.Height()), 40);
}

// Widths come from the page in tenths of a millimetre: Letter less two
// half-inch margins is 1905; three columns 50 apart are 601 each.
TEST(ReportBands, ArrangeGivesFullWidthOrColumnWidthByTheChainsType) {
    TRpReport report;
    report.SetUnits(TRpUnit::Native);
    report.Page.SetPaperSize(TRpPaperSize::Letter);
    report.Page.SetLeftMargin(127);
    report.Page.SetRightMargin(127);
    report.Page.SetColumns(3);
    report.Page.SetColumnSpace(50);
    report.Bands().SetHasTitle(true);
    report.Bands().SetHasDetail(true);
    report.Bands().SetHasPageFooter(true);
    TRpCustomBand& detail = *report.Bands().Band(TRpReportBands::DetailIndex);
    TRpCustomBand& footer = *report.Bands().Band(TRpReportBands::PageFooterIndex);
    detail.SetHasChild(true);
    footer.SetHasChild(true);
    // Arithmetic for the column width: (1905 − 2 × 50) / 3 is 601.67, which becomes 601. Title and
    // page footer chains span the full 1905, and the detail's child takes the detail's column
    // width.
    EXPECT_EQ(report.Bands().Band(TRpReportBands::TitleIndex)->Size.Width(), 1905);
    EXPECT_EQ(detail.Size.Width(), 601);
    EXPECT_EQ(detail.ChildBand()->Size.Width(), 601);
    EXPECT_EQ(footer.ChildBand()->Size.Width(), 1905);
    report.Page.SetColumns(1);
    // Changing the column count does not resize bands by itself; the widths change only after
    // ArrangeBands.
    report.ArrangeBands(); // a run arranges them too
    EXPECT_EQ(detail.Size.Width(), 1905);
}

TEST(ReportBands, ChildChainsFollowTheirBandAndHasChildFalseRelinksTheGrandchild) {
    TRpReport report;
    report.Bands().SetHasDetail(true);
    report.Bands().SetHasSummary(true);
    TRpCustomBand& detail = *report.Bands().Band(TRpReportBands::DetailIndex);
    detail.SetHasChild(true);
    TRpCustomBand* child = detail.ChildBand();
    child->SetHasChild(true);
    TRpCustomBand* grandchild = child->ChildBand();
    // Each child is listed right after the band it follows, ahead of the summary.
    EXPECT_EQ(bandNames(report),
              QStringList({QStringLiteral("DetailBand1"), QStringLiteral("ChildBand1"),
                           QStringLiteral("ChildBand2"), QStringLiteral("SummaryBand1")}));
    // Removing the detail's own child links the grandchild to the detail, so the chain stays
    // unbroken.
    detail.SetHasChild(false);
    EXPECT_EQ(detail.ChildBand(), grandchild);
    EXPECT_EQ(bandNames(report),
              QStringList({QStringLiteral("DetailBand1"), QStringLiteral("ChildBand2"),
                           QStringLiteral("SummaryBand1")}));
}

TEST(ReportBands, CircularLinksAreRefused) {
    TRpReport report;
    report.Bands().SetHasDetail(true);
    TRpCustomBand& detail = *report.Bands().Band(TRpReportBands::DetailIndex);
    detail.SetHasChild(true);
    auto* child = static_cast<TRpChildBand*>(detail.ChildBand());
    child->SetHasChild(true);
    auto* grandchild = static_cast<TRpChildBand*>(child->ChildBand());
    // A band cannot take itself or its own descendant as parent. A refused call leaves the old
    // parent in place.
    EXPECT_FALSE(child->SetParentBand(grandchild));
    EXPECT_FALSE(child->SetParentBand(child));
    EXPECT_EQ(child->ParentBand(), &detail);

    auto& outer = report.Add<TRpSubDetail>();
    auto& inner = report.Add<TRpSubDetail>();
    EXPECT_EQ(outer.Master(), &report);
    EXPECT_TRUE(inner.SetMaster(&outer));
    EXPECT_FALSE(outer.SetMaster(&inner));
    EXPECT_FALSE(outer.SetMaster(&outer));
    EXPECT_EQ(outer.Master(), &report);
}

TEST(ReportBands, DeletingABandClearsEveryLinkToIt) {
    TRpReport report;
    auto& group = report.Add<TRpGroup>();
    auto& footer = report.Add<TRpBand>(TRpBandType::rbDetail);
    group.SetFooterBand(&footer);
    // Setting a band as a group's footer changes its type to group footer.
    EXPECT_EQ(footer.BandType(), TRpBandType::rbGroupFooter);
    auto& sub = report.Add<TRpSubDetail>();
    sub.SetHasHeader(true);
    EXPECT_EQ(sub.HeaderBand()->BandType(), TRpBandType::rbGroupHeader);
    EXPECT_EQ(sub.HeaderBand()->Name, QStringLiteral("GroupHeaderBand2"));
    group.SetMaster(&sub);
    // Deleting a band clears the group's footer link, and deleting the sub-detail clears the
    // master link that pointed at it.
    report.DeleteBand(footer);
    EXPECT_EQ(group.FooterBand(), nullptr);
    report.DeleteBand(sub);
    EXPECT_EQ(group.Master(), nullptr);
    EXPECT_EQ(report.BandList().size(), 2);
}

// A master level of two orders, each with the sub-detail of its lines
// printed after it; sub-detail header and footer round each.
TEST(ReportRun, SubDetailRunsItsLevelForEveryMasterRecord) {
    FakeDataSet orders(QStringLiteral("Orders"), {{QStringLiteral("Order"), TRpFieldType::String}},
                       {{QStringLiteral("Order A")}, {QStringLiteral("Order B")}});
    FakeDataSet lines(QStringLiteral("Lines"), {{QStringLiteral("Line"), TRpFieldType::String}},
                      {{QStringLiteral("Line 1")}, {QStringLiteral("Line 2")}});
    TRpReport report;
    SetUpPage(report, 1000, 3000);
    report.SetDataSet(&orders);
    auto& detail = report.Add<TRpBand>(TRpBandType::rbDetail);
    detail.Size.SetHeight(100);
    AddField(detail, orders, QStringLiteral("Order"));
    auto& sub = report.Add<TRpSubDetail>();
    sub.SetDataSet(&lines);
    sub.Size.SetHeight(100);
    AddField(sub, lines, QStringLiteral("Line"), 200);
    sub.SetHasHeader(true);
    sub.HeaderBand()->Size.SetHeight(50);
    sub.HeaderBand()->Add<TRpLabel>().SetCaption(QStringLiteral("Lines of the order"));
    sub.SetHasFooter(true);
    sub.FooterBand()->Size.SetHeight(50);
    sub.FooterBand()->Add<TRpLabel>().SetCaption(QStringLiteral("End of lines"));
    auto& summary = AddLabelBand(report, TRpBandType::rbSummary, 100, QStringLiteral("Summary"));
    int progressAtSummary = -1;
    summary.BeforePrint = [&](TRpCustomBand&, bool&) {
        progressAtSummary = report.RpPrinter()->Progress();
    };
    // Progress reads 100 when the summary prints, because the master records have all been run by
    // then.
    EXPECT_TRUE(MatchesRun(RecordRun(report), QStringLiteral("sub_detail")));
    EXPECT_EQ(progressAtSummary, 100);

    // With PrintBefore set, the whole sub-detail prints ahead of its master record's detail band.
    sub.SetPrintBefore(true);
    const QString before = RecordRun(report);
    EXPECT_LT(before.indexOf(QLatin1String("Line 2")), before.indexOf(QLatin1String("Order A")));
}

TEST(ReportRun, SkippedBandStillFiresAfterPrintAndHandlesItsChild) {
    FakeDataSet rows(QStringLiteral("Rows"), {{QStringLiteral("Name"), TRpFieldType::String}},
                     {{QStringLiteral("Row 1")}});
    TRpReport report;
    SetUpPage(report, 1000, 1000);
    report.SetDataSet(&rows);
    auto& detail = AddLabelBand(report, TRpBandType::rbDetail, 100, QStringLiteral("Detail"));
    detail.SetHasChild(true);
    detail.ChildBand()->Add<TRpLabel>().SetCaption(QStringLiteral("Child"));
    // BeforePrint suppresses the band. AfterPrint still runs, with false, and the child band
    // prints anyway.
    detail.BeforePrint = [](TRpCustomBand&, bool& printBand) { printBand = false; };
    QList<bool> printed;
    detail.AfterPrint = [&](TRpCustomBand&, bool bandPrinted) { printed << bandPrinted; };
    const QString run = RecordRun(report);
    EXPECT_EQ(printed, QList<bool>{false});
    EXPECT_FALSE(run.contains(QLatin1String("Detail")));
    EXPECT_TRUE(run.contains(QLatin1String("Child")));
}

struct BreakCase {
    const char* name;
    QVariant first;
    QVariant second;
    TRpFieldType type;
    bool breaks;
};

TEST(ReportRun, GroupBreaksOnAnyChangeOfItsValue) {
    const QList<BreakCase> cases = {
        {"same string", QStringLiteral("Ford"), QStringLiteral("Ford"), TRpFieldType::String,
         false},
        {"string case", QStringLiteral("Ford"), QStringLiteral("FORD"), TRpFieldType::String, true},
        {"last decimal", 1.0, 1.0000000000000002, TRpFieldType::Float, true},
        {"same integer", 7, 7, TRpFieldType::Integer, false},
        {"boolean", true, false, TRpFieldType::Boolean, true},
        {"error and error", QStringLiteral("a"), QStringLiteral("b"), TRpFieldType::Memo, false},
    };
    for (const BreakCase& c : cases) {
        FakeDataSet rows(QStringLiteral("Rows"), {{QStringLiteral("Value"), c.type}},
                         {{c.first}, {c.second}});
        TRpReport report;
        SetUpPage(report, 1000, 3000);
        report.SetDataSet(&rows);
        AddLabelBand(report, TRpBandType::rbDetail, 100, QStringLiteral("Detail"));
        auto& group = report.Add<TRpGroup>();
        group.Expression = QStringLiteral("Value");
        group.Add<TRpLabel>().SetCaption(QStringLiteral("Header"));
        const QString run = RecordRun(report);
        // The group header prints once at the start and again at each change of Value. The Memo
        // pair counts as no change, as the case expects.
        EXPECT_EQ(run.count(QLatin1String("Header")), c.breaks ? 2 : 1) << c.name;
    }
}

} // namespace
