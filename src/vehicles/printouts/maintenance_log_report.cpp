/*
 * Lays out the maintenance log once, in the constructor, and binds it to rows later, in Fill. The
 * constructor builds the title, a two-line column header, a detail band with one field per data
 * column plus a computed warranty-status column, a summary with the summed cost, and the shared
 * footer. It keeps the detail fields in fields_. Fill sets the captions that depend on the unit,
 * takes ownership of the rows, wraps them in a data set, and points the report and each stored
 * field at it. The fields get their data set and field names only in Fill.
 */
#include "vehicles/printouts/maintenance_log_report.h"

#include "platform/core/query.h"
#include "reports/engine/value_formats.h"
#include "vehicles/printouts/report_layout.h"

namespace mobrivex {

namespace {

// Columns in millimetres from the left margin (254 between the margins).
struct LogColumn {
    // Null for a column computed from an expression rather than read from a field; FieldColumns
    // leaves such columns out.
    const char* field;
    long double left;
    long double width;
    TAlignment alignment;
};
// Each left edge is the previous left plus its width plus a 2 mm gap: 0 + 70 + 2 = 72 for the
// date. The provider column ends at 212 + 42 = 254, the right margin.
constexpr LogColumn DescriptionColumn{"RDesc", 0, 70, TAlignment::taLeftJustify};
constexpr LogColumn dateColumn{"DateDone", 72, 24, TAlignment::taCenter};
constexpr LogColumn MileColumn{"MileDone", 98, 22, TAlignment::taRightJustify};
constexpr LogColumn CostColumn{"RCost", 122, 26, TAlignment::taRightJustify};
constexpr LogColumn WarrantyDistanceColumn{"WarrMile", 150, 20, TAlignment::taRightJustify};
constexpr LogColumn WarrantyMonthsColumn{"WarrMon", 172, 16, TAlignment::taRightJustify};
constexpr LogColumn ExpiredColumn{nullptr, 190, 20, TAlignment::taCenter};
constexpr LogColumn ProviderColumn{"SProvider", 212, 42, TAlignment::taLeftJustify};
// Only the columns that have a field, in the order Fill walks them. Fill pairs fields_[i] with
// FieldColumns[i], so the constructor's loop and Fill's loop must see the same order and count.
constexpr LogColumn FieldColumns[] = {
    DescriptionColumn,      dateColumn,           MileColumn,    CostColumn,
    WarrantyDistanceColumn, WarrantyMonthsColumn, ProviderColumn};

// Tops within a band. Captions that take two lines use both. One-line captions sit on the lower
// line, so they line up with the second line of the others. Detail values use the upper line.
constexpr long double UpperLine = 0.5;
constexpr long double LowerLine = 5;

Placement at(const LogColumn& column, long double top) {
    return {column.left, top, column.width, column.alignment};
}

// The printed status looks at the distance only, not at the months passed.
const QString ExpiredExpression =
    QStringLiteral("if((WarrMile = 0) or (WarrMon = 0) or (COR > (WarrMile + MileDone)),"
                   " ' Yes ', ' No ')");

} // namespace

TFormMaintLogRpt::TFormMaintLogRpt() {
    SetUpLetterReport(report_, TRpOrientation::poLandscape, {25.4, 12.7, 12.7, 12.7},
                      QStringLiteral("Maintenance Log"));
    RpLabelVehName = &AddReportTitle(report_, QStringLiteral("Maintenance Log"));

    auto& header = AddReportBand(report_, TRpBandType::rbColumnHeader, 11);
    header.Frame.DrawBottom = true;
    AddReportLabel(header, QStringLiteral("  Description"), at(DescriptionColumn, LowerLine));
    AddReportLabel(header, QStringLiteral("Date"), at(dateColumn, LowerLine));
    RpLabelMIorKM = &AddReportLabel(header, QString(), at(MileColumn, LowerLine));
    AddReportLabel(header, QStringLiteral("Cost"), at(CostColumn, LowerLine));
    AddReportLabel(header, QStringLiteral("Warr."), at(WarrantyDistanceColumn, UpperLine));
    RpLabelWarrLengthBot =
        &AddReportLabel(header, QString(), at(WarrantyDistanceColumn, LowerLine));
    AddReportLabel(header, QStringLiteral("Warr."), at(WarrantyMonthsColumn, UpperLine));
    AddReportLabel(header, QStringLiteral("(Mon.)"), at(WarrantyMonthsColumn, LowerLine));
    AddReportLabel(header, QStringLiteral("Warranty"), at(ExpiredColumn, UpperLine));
    AddReportLabel(header, QStringLiteral("Expired?"), at(ExpiredColumn, LowerLine));
    AddReportLabel(header, QStringLiteral("Done By"), at(ProviderColumn, LowerLine));

    auto& detail = AddReportBand(report_, TRpBandType::rbDetail, 5.5);
    for (const LogColumn& column : FieldColumns)
        fields_ << &AddReportField(detail, at(column, UpperLine));
    // Prints " Yes " when either warranty figure is 0 or COR is past the warranty's end. For
    // example, MileDone 40000 and WarrMile 3000 end at 43000, so COR 43500 gives " Yes " and COR
    // 42000 gives " No ".
    AddReportExpression(detail, ExpiredExpression, at(ExpiredColumn, UpperLine));

    auto& summary = AddReportBand(report_, TRpBandType::rbSummary, 9);
    summary.Frame.DrawTop = true;
    // Right-aligned in the mileage column, so the caption ends 2 mm before the cost column, where
    // the sum is printed.
    AddReportLabel(summary, QStringLiteral("Total Cost: "),
                   {MileColumn.left, 2, MileColumn.width, TAlignment::taRightJustify});
    AddReportExpression(summary, QStringLiteral("Sum(RCost)"), at(CostColumn, 2),
                        CurrencyPattern(QStringLiteral(",0.00")));

    AddPrintedByFooter(report_);
}

TFormMaintLogRpt::~TFormMaintLogRpt() = default;

void TFormMaintLogRpt::Fill(const QString& vehicleCaption, bool miles,
                            std::unique_ptr<Query> rows) {
    RpLabelVehName->SetCaption(QStringLiteral("Vehicle: ") + vehicleCaption);
    RpLabelMIorKM->SetCaption(miles ? QStringLiteral("Mileage") : QStringLiteral("Kilometer"));
    RpLabelWarrLengthBot->SetCaption(miles ? QStringLiteral("(Miles)") : QStringLiteral("(KM.)"));
    rows_ = std::move(rows);
    dataSet_ = std::make_unique<TRpQueryDataSet>(*rows_, QStringLiteral("QueryMaintLog"));
    report_.SetDataSet(dataSet_.get());
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        fields_[i]->DataSet = dataSet_.get();
        fields_[i]->SetDataField(QLatin1String(FieldColumns[i].field));
    }
}

} // namespace mobrivex
