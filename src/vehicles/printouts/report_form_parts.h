#pragma once

#include "reports/engine/bands.h"
#include "reports/engine/printables.h"
#include "reports/engine/report.h"

#include <QString>

namespace mobrivex {

// The pieces every vehicle report form is built from, placed in
// millimetres on a Letter page.

// A portrait Letter report in millimetres with half-inch margins and the
// given title.
void SetUpVehicleReport(TRpReport& report, const QString& title);
// A band of the given height.
TRpBand& AddBand(TRpReport& report, TRpBandType type, long double height);
// Fixed text at left, top; a width above 0 fixes the width (the text then
// aligns inside it), else the label takes its text's width.
TRpLabel& AddLabel(TRpCustomBand& band, const QString& caption, long double left,
                   long double top, long double width = 0,
                   TAlignment alignment = TAlignment::taLeftJustify);
// A field of the dataset, right aligned in its width.
TRpDBText& AddField(TRpCustomBand& band, TRpDataSet& rows, const QString& field,
                    long double left, long double top, long double width,
                    const QString& mask = QString(),
                    TAlignment alignment = TAlignment::taRightJustify);
// An expression, right aligned in its width.
TRpExpr& AddExpression(TRpCustomBand& band, const QString& expression, long double left,
                       long double top, long double width, const QString& mask);
// A horizontal line across the printable width.
TRpShape& AddLine(TRpCustomBand& band, long double top);
// The title band's heading: the title centred in bold italic.
TRpLabel& AddTitleHeading(TRpCustomBand& band, const QString& title);
// The page footer every vehicle report shares: "Printed " with the date and
// time at the left, "Page " with the page number at the right, and
// "by Mobrivex" between them.
TRpBand& AddVehicleReportFooter(TRpReport& report);

void SetBold(TRpPrintable& printable);

// The width a band offers its printables.
long double PrintableWidth(const TRpReport& report);

} // namespace mobrivex
