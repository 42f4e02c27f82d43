#include "vehicles/printouts/report_form_parts.h"

namespace mobrivex {

namespace {

constexpr long double HalfInch = 12.7L;
constexpr long double LineHeight = 5;

template <typename T> T& place(TRpCustomBand& band, long double left, long double top,
                               long double width) {
    auto& printable = band.Add<T>();
    printable.Size.SetLeft(left);
    printable.Size.SetTop(top);
    if (width > 0) {
        printable.SetAutoSize(false);
        printable.Size.SetWidth(width);
    }
    return printable;
}

} // namespace

void SetUpVehicleReport(TRpReport& report, const QString& title) {
    report.SetUnits(TRpUnit::MM);
    report.Page.SetPaperSize(TRpPaperSize::Letter);
    report.Page.SetOrientation(TRpOrientation::poPortrait);
    report.Page.SetLeftMargin(HalfInch);
    report.Page.SetRightMargin(HalfInch);
    report.Page.SetTopMargin(HalfInch);
    report.Page.SetBottomMargin(HalfInch);
    report.ReportTitle = title;
    report.Font = QFont(QStringLiteral("Arial"), 10);
}

long double PrintableWidth(const TRpReport& report) {
    return report.Page.Width() - report.Page.LeftMargin() - report.Page.RightMargin();
}

TRpBand& AddBand(TRpReport& report, TRpBandType type, long double height) {
    auto& band = report.Add<TRpBand>(type);
    band.Size.SetHeight(height);
    return band;
}

TRpLabel& AddLabel(TRpCustomBand& band, const QString& caption, long double left, long double top,
                   long double width, TAlignment alignment) {
    auto& label = place<TRpLabel>(band, left, top, width);
    label.SetAlignment(alignment);
    label.SetCaption(caption);
    return label;
}

TRpDBText& AddField(TRpCustomBand& band, TRpDataSet& rows, const QString& field, long double left,
                    long double top, long double width, const QString& mask,
                    TAlignment alignment) {
    auto& text = place<TRpDBText>(band, left, top, width);
    text.DataSet = &rows;
    text.Mask = mask;
    text.SetAlignment(alignment);
    text.SetDataField(field);
    return text;
}

TRpExpr& AddExpression(TRpCustomBand& band, const QString& expression, long double left,
                       long double top, long double width, const QString& mask) {
    auto& expr = place<TRpExpr>(band, left, top, width);
    expr.Expression = expression;
    expr.Mask = mask;
    expr.SetAlignment(TAlignment::taRightJustify);
    return expr;
}

TRpShape& AddLine(TRpCustomBand& band, long double top) {
    auto& line = band.Add<TRpShape>();
    line.Shape = TRpShapeType::rpsHorLine;
    line.Size.SetLeft(0);
    line.Size.SetTop(top);
    line.Size.SetHeight(1);
    if (const TRpReport* report = band.ParentReport())
        line.Size.SetWidth(PrintableWidth(*report));
    return line;
}

void SetBold(TRpPrintable& printable) {
    QFont font = printable.EffectiveFont();
    font.setBold(true);
    printable.Font = font;
    printable.ParentFont = false;
}

TRpLabel& AddTitleHeading(TRpCustomBand& band, const QString& title) {
    // As wide as the page: a label sized to its caption could wrap it.
    const long double width = band.ParentReport() ? PrintableWidth(*band.ParentReport()) : 0;
    auto& heading = place<TRpLabel>(band, 0, 1, width);
    QFont font = heading.EffectiveFont();
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    heading.Font = font;
    heading.ParentFont = false;
    heading.SetCaption(title);
    heading.SetAlignment(TAlignment::taCenter);
    return heading;
}

TRpBand& AddVehicleReportFooter(TRpReport& report) {
    auto& footer = AddBand(report, TRpBandType::rbPageFooter, 2 * LineHeight);
    const long double width = PrintableWidth(report);
    auto& printed = footer.Add<TRpSysData>();
    printed.Data = TRpSysDataType::rpsDateTime;
    printed.Text = QStringLiteral("Printed ");
    printed.Size.SetLeft(0);
    printed.Size.SetTop(LineHeight);
    AddLabel(footer, QStringLiteral("by Mobrivex"), width / 2 - 20, LineHeight, 40,
             TAlignment::taCenter);
    auto& page = footer.Add<TRpSysData>();
    page.Data = TRpSysDataType::rpsPageNumber;
    page.Text = QStringLiteral("Page ");
    page.SetAutoSize(false);
    page.Size.SetLeft(width - 40);
    page.Size.SetTop(LineHeight);
    page.Size.SetWidth(40);
    page.SetAlignment(TAlignment::taRightJustify);
    return footer;
}

} // namespace mobrivex
