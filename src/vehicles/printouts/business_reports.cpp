#include "vehicles/printouts/business_reports.h"

#include "platform/core/query.h"
#include "reports/engine/value_formats.h"
#include "vehicles/printouts/report_form_parts.h"

namespace mobrivex {

namespace {

constexpr long double Line = 5;
const QString DistanceMask = QStringLiteral("#,0");
// Amounts with the locale's currency, as the forms' "$,0.00".
QString moneyMask() {
    return CurrencyPattern(QStringLiteral(",0.00"));
}

// A share of the distance traveled in the period, in whole percent, worked
// out in floating point (the evaluator divides whole numbers as whole
// numbers, and takes "a * b / c" as "a * (b / c)"). The old expression
// added a half before dividing, which put three equal shares of a short
// total at 34 % each; the mask rounds. Without distance there are no shares: 0 %.
QString shareOf(const QString& column) {
    const QString all =
        QStringLiteral("SUM(QueryBDisLog.BussDistance + QueryBDisLog.CommDistance + "
                       "QueryBDisLog.PersonalDistance)");
    return QStringLiteral("IF(%1 > 0, (100.0 * SUM(QueryBDisLog.%2)) / %1, 0)").arg(all, column);
}

struct DistanceColumn {
    const char* caption;
    const char* field;
    long double left;
};

// The three distances stand 21 mm apart: their bold headings, right
// aligned, are nearly as wide as a column and must not run into each other.
constexpr long double DistanceWidth = 18;
constexpr DistanceColumn DistanceColumns[] = {
    {"Begin", "OdomReadingBegin", 88},     {"End", "OdomReadingEnd", 107},
    {"Business", "BussDistance", 130},     {"Cummuter", "CommDistance", 151},
    {"Personal", "PersonalDistance", 172},
};

} // namespace

BusinessReportForm::BusinessReportForm(std::unique_ptr<Query> rows, const QString& dataSetName,
                                       const QString& title)
    : rows_(std::move(rows)), dataSet_(std::make_unique<TRpQueryDataSet>(*rows_, dataSetName)) {
    SetUpLetterReport(report_, TRpOrientation::poPortrait, HalfInchMargins, title);
    report_.SetDataSet(dataSet_.get());
    // A period without records prints its title and zero totals.
    report_.SetPrintIfEmpty(true);
    auto& band = AddReportBand(report_, TRpBandType::rbTitle, 26);
    AddCentredHeading(band, title);
    LabelVehicle = &AddReportLabel(band, QStringLiteral("Vehicle:"), {0, 12});
    LabelPeriod = &AddReportLabel(band, QStringLiteral("Period:"), {0, 12 + Line});
    LabelVehicle->Name = QStringLiteral("LabelVehicle");
    LabelPeriod->Name = QStringLiteral("LabelPeriod");
    // The day alone: the loan and lease reports print the time as well.
    AddPrintedByFooter(report_, TRpSysDataType::rpsDate);
}

BusinessReportForm::~BusinessReportForm() = default;

TRpExpr& BusinessReportForm::AddTotal(TRpCustomBand& band, const QString& expression,
                                      const Placement& at, const QString& mask,
                                      const QString& zero) {
    auto& total = AddReportExpression(band, expression, at, mask);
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
    constexpr auto Right = TAlignment::taRightJustify;
    auto& header = AddReportBand(report, TRpBandType::rbColumnHeader, 2 * Line + 2);
    header.Frame.DrawBottom = true;
    AddBoldLabel(header, QStringLiteral("Date"), {0, Line});
    AddBoldLabel(header, QStringLiteral("  Business Purpose"), {22, Line});
    AddBoldLabel(header, QStringLiteral("Odometer Reading"), {88, 0, 37, TAlignment::taCenter});
    AddBoldLabel(header, QStringLiteral("Distance Traveled"), {130, 0, 60, TAlignment::taCenter});
    auto& detail = AddReportBand(report, TRpBandType::rbDetail, Line);
    AddRowField(detail, Rows(), QStringLiteral("TripDate"), {0, 0, 20});
    AddRowField(detail, Rows(), QStringLiteral("BussPurpose"), {22, 0, 64}).AutoStretch = true;
    for (const DistanceColumn& c : DistanceColumns) {
        AddBoldLabel(header, QString::fromLatin1(c.caption), {c.left, Line, DistanceWidth, Right});
        AddRowField(detail, Rows(), QString::fromLatin1(c.field), {c.left, 0, DistanceWidth, Right},
                    DistanceMask);
    }

    auto& summary = AddReportBand(report, TRpBandType::rbSummary, 2 * Line + 3);
    summary.Frame.DrawTop = true;
    AddBoldLabel(summary, QStringLiteral("Total"), {88, 1});
    AddBoldLabel(summary, QStringLiteral("Percent"), {88, 1 + Line});
    for (const DistanceColumn& c : DistanceColumns) {
        const QString field = QString::fromLatin1(c.field);
        if (field.startsWith(QLatin1String("OdomReading")))
            continue;
        AddTotal(summary, QStringLiteral("SUM(QueryBDisLog.%1)").arg(field),
                 {c.left, 1, DistanceWidth, Right}, DistanceMask, QStringLiteral("0"));
        AddTotal(summary, shareOf(field), {c.left, 1 + Line, DistanceWidth, Right},
                 QStringLiteral("0%"), QStringLiteral("0%"));
    }
}

TFormExRecReport::TFormExRecReport(std::unique_ptr<Query> rows)
    : BusinessReportForm(std::move(rows), QStringLiteral("QueryExRec"),
                         QStringLiteral("Expense Record")) {
    TRpReport& report = Report();
    constexpr auto Right = TAlignment::taRightJustify;
    auto& header = AddReportBand(report, TRpBandType::rbColumnHeader, 2 * Line + 2);
    header.Frame.DrawBottom = true;
    AddBoldLabel(header, QStringLiteral("Date"), {0, Line});
    AddBoldLabel(header, QStringLiteral(" Description/"), {22, 0});
    AddBoldLabel(header, QStringLiteral(" To Whom Paid"), {22, Line});
    AddBoldLabel(header, QStringLiteral(" Type of Expense"), {70, Line});
    AddBoldLabel(header, QStringLiteral(" Amount"), {112, Line, 26, Right});
    AddBoldLabel(header, QStringLiteral("Note"), {142, Line});

    auto& detail = AddReportBand(report, TRpBandType::rbDetail, Line);
    AddRowField(detail, Rows(), QStringLiteral("ERDate"), {0, 0, 20});
    AddRowField(detail, Rows(), QStringLiteral("ERDesc"), {22, 0, 46}).AutoStretch = true;
    AddRowField(detail, Rows(), QStringLiteral("ERType"), {70, 0, 40});
    AddRowField(detail, Rows(), QStringLiteral("ERAmount"), {112, 0, 26, Right}, moneyMask());
    AddRowField(detail, Rows(), QStringLiteral("ERNote"), {142, 0, 48.5}).AutoStretch = true;

    auto& summary = AddReportBand(report, TRpBandType::rbSummary, Line + 3);
    summary.Frame.DrawTop = true;
    AddBoldLabel(summary, QStringLiteral("Total"), {70, 1});
    AddTotal(summary, QStringLiteral("SUM(ERAmount)"), {112, 1, 26, Right}, moneyMask(),
             FormatFloat(moneyMask(), 0, TRpRounding::HalfAwayFromZero));
}

} // namespace mobrivex
