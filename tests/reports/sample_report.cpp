/*
 * Builds the sample listing that the print tests use. SampleRows fills a FakeDataSet with a typed
 * column each for Number, Name, Amount and Date, and rewinds it. BuildSampleReport lays out a
 * title, page header, detail, page footer and summary in millimetres on Letter paper, bound to
 * those rows. Every printable sits at top 0.5 and a given left. A width above zero turns auto size
 * off and fixes the width, while 0 leaves the item sizing itself.
 */
#include "sample_report.h"

#include "reports/engine/printables.h"

namespace mobrivex::test {

namespace {

template <typename T> T& place(TRpCustomBand& band, long double left, long double width) {
    auto& printable = band.Add<T>();
    printable.Size.SetLeft(left);
    printable.Size.SetTop(0.5);
    if (width > 0) {
        printable.SetAutoSize(false);
        printable.Size.SetWidth(width);
    }
    return printable;
}

TRpLabel& caption(TRpCustomBand& band, const QString& text, long double left, long double width = 0,
                  TAlignment alignment = TAlignment::taLeftJustify) {
    auto& label = place<TRpLabel>(band, left, width);
    label.SetAlignment(alignment);
    label.SetCaption(text);
    return label;
}

// Fields with a fixed width are right-aligned, so numbers line up under their right-aligned
// captions; fields of width 0 keep the default alignment.
TRpDBText& field(TRpCustomBand& band, TRpDataSet& rows, const QString& name, long double left,
                 long double width, const QString& mask = QString()) {
    auto& text = place<TRpDBText>(band, left, width);
    text.DataSet = &rows;
    text.Mask = mask;
    if (width > 0)
        text.SetAlignment(TAlignment::taRightJustify);
    text.SetDataField(name);
    return text;
}

TRpBand& band(TRpReport& report, TRpBandType type, long double height) {
    auto& added = report.Add<TRpBand>(type);
    added.Size.SetHeight(height);
    return added;
}

} // namespace

std::unique_ptr<FakeDataSet> SampleRows(int count) {
    auto rows = std::make_unique<FakeDataSet>(
        QStringLiteral("QuerySample"),
        QList<FakeDataSet::Column>{{QStringLiteral("Number"), TRpFieldType::Integer},
                                   {QStringLiteral("Name"), TRpFieldType::String},
                                   {QStringLiteral("Amount"), TRpFieldType::Currency},
                                   {QStringLiteral("Date"), TRpFieldType::Date}});
    const QDate first(2024, 1, 1);
    for (int n = 1; n <= count; ++n)
        rows->AddRow({n, QStringLiteral("Item %1").arg(n), n * 1.25, first.addDays(n % 366)});
    // The dataset is rewound to the first row before the report reads it.
    rows->First();
    return rows;
}

void BuildSampleReport(TRpReport& report, TRpDataSet& rows) {
    report.SetUnits(TRpUnit::MM);
    report.Page.SetPaperSize(TRpPaperSize::Letter);
    report.ReportTitle = QStringLiteral("Sample listing");
    report.SetDataSet(&rows);

    auto& title = band(report, TRpBandType::rbTitle, 12);
    auto& heading = caption(title, QStringLiteral("Sample listing"), 0);
    heading.SetFontSize(14);

    auto& header = band(report, TRpBandType::rbPageHeader, 7);
    header.Frame.DrawBottom = true;
    caption(header, QStringLiteral("Number"), 0, 20, TAlignment::taRightJustify);
    caption(header, QStringLiteral("Name"), 30);
    caption(header, QStringLiteral("Date"), 90);
    caption(header, QStringLiteral("Amount"), 130, 40, TAlignment::taRightJustify);

    auto& detail = band(report, TRpBandType::rbDetail, 5);
    field(detail, rows, QStringLiteral("Number"), 0, 20, QStringLiteral("#,0"));
    field(detail, rows, QStringLiteral("Name"), 30, 0);
    field(detail, rows, QStringLiteral("Date"), 90, 0);
    field(detail, rows, QStringLiteral("Amount"), 130, 40, QStringLiteral("$,0.00"));

    auto& footer = band(report, TRpBandType::rbPageFooter, 8);
    auto& page = place<TRpSysData>(footer, 0, 0);
    page.Data = TRpSysDataType::rpsPageNumber;
    page.Text = QStringLiteral("Page ");

    auto& summary = band(report, TRpBandType::rbSummary, 10);
    summary.Frame.DrawTop = true;
    // COUNT counts the printed rows, and the "#,0" mask groups thousands, so 10000 shows as
    // 10,000.
    auto& count = place<TRpExpr>(summary, 0, 20);
    count.Expression = QStringLiteral("COUNT");
    count.Mask = QStringLiteral("#,0");
    count.SetAlignment(TAlignment::taRightJustify);
    caption(summary, QStringLiteral("rows"), 30);
    auto& total = place<TRpExpr>(summary, 130, 40);
    // SUM(Amount) totals the Amount column with the same "$,0.00" mask as the detail amounts.
    total.Expression = QStringLiteral("SUM(Amount)");
    total.Mask = QStringLiteral("$,0.00");
    total.SetAlignment(TAlignment::taRightJustify);
}

} // namespace mobrivex::test
