#include "vehicles/printouts/business_reports.h"

#include "platform/core/query.h"
#include "reports/engine/value_formats.h"
#include "vehicles/printouts/report_form_parts.h"

namespace mobrivex {

namespace {

constexpr long double Line = 5;
const QString DistanceMask = QStringLiteral("#,0");
const QString MoneyMask = QStringLiteral("$,0.00");

// A share of the distance traveled in the period, in whole percent, worked
// out in floating point (the evaluator divides whole numbers as whole
// numbers, and takes "a * b / c" as "a * (b / c)"). The old expression
// added a half before dividing, which put three equal shares of a short
// total at 34 % each; the mask rounds. Without distance there are no shares: 0 %.
QString shareOf(const QString& column) {
    const QString all = QStringLiteral("SUM(QueryBDisLog.BussDistance + QueryBDisLog.CommDistance + "
                                       "QueryBDisLog.PersonalDistance)");
    return QStringLiteral("IF(%1 > 0, (100.0 * SUM(QueryBDisLog.%2)) / %1, 0)").arg(all, column);
}

struct DistanceColumn {
    const char* caption;
    const char* field;
    long double left;
};

constexpr long double DistanceWidth = 18;
constexpr DistanceColumn DistanceColumns[] = {
    {"Begin", "OdomReadingBegin", 92},   {"End", "OdomReadingEnd", 111},
    {"Business", "BussDistance", 134},   {"Cummuter", "CommDistance", 153},
    {"Personal", "PersonalDistance", 172},
};

} // namespace

BusinessReportForm::BusinessReportForm(std::unique_ptr<Query> rows, const QString& dataSetName,
                                       const QString& title)
    : rows_(std::move(rows)), dataSet_(std::make_unique<TRpQueryDataSet>(*rows_, dataSetName)) {
    SetUpVehicleReport(report_, title);
    report_.SetDataSet(dataSet_.get());
    // A period without records prints its title and zero totals.
    report_.SetPrintIfEmpty(true);
    auto& band = AddBand(report_, TRpBandType::rbTitle, 26);
    AddTitleHeading(band, title);
    LabelVehicle = &AddLabel(band, QStringLiteral("Vehicle:"), 0, 12);
    LabelPeriod = &AddLabel(band, QStringLiteral("Period:"), 0, 12 + Line);
    LabelVehicle->Name = QStringLiteral("LabelVehicle");
    LabelPeriod->Name = QStringLiteral("LabelPeriod");
    AddVehicleReportFooter(report_);
}

BusinessReportForm::~BusinessReportForm() = default;

TRpExpr& BusinessReportForm::AddTotal(TRpCustomBand& band, const QString& expression,
                                      long double left, long double width, const QString& mask,
                                      const QString& zero) {
    auto& total = AddExpression(band, expression, left, 1, width, mask);
    // With no row the sums have nothing to read and would print their text.
    total.OnPrint = [this, zero](TRpCustomLabel&, QString& value) {
        if (Rows().RecordCount() == 0)
            value = zero;
    };
    return total;
}

TFormBusinessReport::TFormBusinessReport(std::unique_ptr<Query> rows)
    : BusinessReportForm(std::move(rows), QStringLiteral("QueryBDisLog"),
                         QStringLiteral("Distance Log")) {
    TRpReport& report = Report();
    auto& header = AddBand(report, TRpBandType::rbColumnHeader, 2 * Line + 2);
    header.Frame.DrawBottom = true;
    SetBold(AddLabel(header, QStringLiteral("Date"), 0, Line));
    SetBold(AddLabel(header, QStringLiteral("  Business Purpose"), 22, Line));
    SetBold(AddLabel(header, QStringLiteral("Odometer Reading"), 92, 0, 37, TAlignment::taCenter));
    SetBold(AddLabel(header, QStringLiteral("Distance Traveled"), 134, 0, 56, TAlignment::taCenter));
    auto& detail = AddBand(report, TRpBandType::rbDetail, Line);
    AddField(detail, Rows(), QStringLiteral("TripDate"), 0, 0, 20, QString(),
             TAlignment::taLeftJustify);
    AddField(detail, Rows(), QStringLiteral("BussPurpose"), 22, 0, 68, QString(),
             TAlignment::taLeftJustify)
        .AutoStretch = true;
    for (const DistanceColumn& c : DistanceColumns) {
        SetBold(AddLabel(header, QString::fromLatin1(c.caption), c.left, Line, DistanceWidth,
                         TAlignment::taRightJustify));
        AddField(detail, Rows(), QString::fromLatin1(c.field), c.left, 0, DistanceWidth,
                 DistanceMask);
    }

    auto& summary = AddBand(report, TRpBandType::rbSummary, 2 * Line + 3);
    summary.Frame.DrawTop = true;
    SetBold(AddLabel(summary, QStringLiteral("Total"), 92, 1));
    SetBold(AddLabel(summary, QStringLiteral("Percent"), 92, 1 + Line));
    for (const DistanceColumn& c : DistanceColumns) {
        const QString field = QString::fromLatin1(c.field);
        if (field.startsWith(QLatin1String("OdomReading")))
            continue;
        AddTotal(summary, QStringLiteral("SUM(QueryBDisLog.%1)").arg(field), c.left,
                 DistanceWidth, DistanceMask, QStringLiteral("0"));
        AddTotal(summary, shareOf(field), c.left, DistanceWidth, QStringLiteral("0%"),
                 QStringLiteral("0%"))
            .Size.SetTop(1 + Line);
    }
}

TFormExRecReport::TFormExRecReport(std::unique_ptr<Query> rows)
    : BusinessReportForm(std::move(rows), QStringLiteral("QueryExRec"),
                         QStringLiteral("Expense Record")) {
    TRpReport& report = Report();
    auto& header = AddBand(report, TRpBandType::rbColumnHeader, 2 * Line + 2);
    header.Frame.DrawBottom = true;
    SetBold(AddLabel(header, QStringLiteral("Date"), 0, Line));
    SetBold(AddLabel(header, QStringLiteral(" Description/"), 22, 0));
    SetBold(AddLabel(header, QStringLiteral(" To Whom Paid"), 22, Line));
    SetBold(AddLabel(header, QStringLiteral(" Type of Expense"), 70, Line));
    SetBold(AddLabel(header, QStringLiteral(" Amount"), 112, Line, 26, TAlignment::taRightJustify));
    SetBold(AddLabel(header, QStringLiteral("Note"), 142, Line));

    auto& detail = AddBand(report, TRpBandType::rbDetail, Line);
    AddField(detail, Rows(), QStringLiteral("ERDate"), 0, 0, 20, QString(),
             TAlignment::taLeftJustify);
    AddField(detail, Rows(), QStringLiteral("ERDesc"), 22, 0, 46, QString(),
             TAlignment::taLeftJustify);
    AddField(detail, Rows(), QStringLiteral("ERType"), 70, 0, 40, QString(),
             TAlignment::taLeftJustify);
    AddField(detail, Rows(), QStringLiteral("ERAmount"), 112, 0, 26, MoneyMask);
    AddField(detail, Rows(), QStringLiteral("ERNote"), 142, 0, 48.5, QString(),
             TAlignment::taLeftJustify)
        .AutoStretch = true;

    auto& summary = AddBand(report, TRpBandType::rbSummary, Line + 3);
    summary.Frame.DrawTop = true;
    SetBold(AddLabel(summary, QStringLiteral("Total"), 70, 1));
    AddTotal(summary, QStringLiteral("SUM(ERAmount)"), 112, 26, MoneyMask,
             FormatFloat(MoneyMask, 0, TRpRounding::HalfAwayFromZero));
}

} // namespace mobrivex
