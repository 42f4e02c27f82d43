#include "vehicles/printouts/report_form_parts.h"

namespace mobrivex {

TRpLabel& AddCentredHeading(TRpCustomBand& band, const QString& title) {
    // As wide as the page: a label sized to its caption could wrap it.
    const long double width = band.ParentReport() ? PrintableWidth(*band.ParentReport()) : 0;
    auto& heading = AddReportLabel(band, QString(), {0, 1, width, TAlignment::taCenter});
    QFont font = heading.EffectiveFont();
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    heading.Font = font;
    heading.ParentFont = false;
    heading.SetCaption(title);
    return heading;
}

TRpDBText& AddRowField(TRpCustomBand& band, TRpDataSet& rows, const QString& field,
                       const Placement& at, const QString& mask) {
    auto& text = AddReportField(band, at, mask);
    text.DataSet = &rows;
    text.SetDataField(field);
    return text;
}

TRpLabel& AddBoldLabel(TRpCustomBand& band, const QString& caption, const Placement& at) {
    // The font first: a label sized to its caption measures it in its font.
    auto& label = AddReportLabel(band, QString(), at);
    QFont font = label.EffectiveFont();
    font.setBold(true);
    label.Font = font;
    label.ParentFont = false;
    label.SetCaption(caption);
    return label;
}

TRpShape& AddRule(TRpCustomBand& band, long double top) {
    auto& line = band.Add<TRpShape>();
    line.Shape = TRpShapeType::rpsHorLine;
    line.Size.SetLeft(0);
    line.Size.SetTop(top);
    line.Size.SetHeight(1);
    if (const TRpReport* report = band.ParentReport())
        line.Size.SetWidth(PrintableWidth(*report));
    return line;
}

} // namespace mobrivex
