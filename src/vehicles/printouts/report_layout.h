#pragma once

#include "reports/engine/printables.h"
#include "reports/engine/report.h"

#include <QString>
#include <functional>

class QWidget;

namespace mobrivex {

// What the vehicle report forms share: a Letter layout in millimetres (on A4
// where that is the locale's paper and no printer is installed), bands and
// printables placed by their left edge and width, and the page footer with
// the time printed and the page number. Positions are millimetres from the
// left margin and the band's top.

struct PageMargins {
    long double top = 25.4;
    long double bottom = 12.7;
    long double left = 25.4;
    long double right = 12.7;
};
// The Letter layout (SetFormPaper) in the orientation, nothing printed for
// no rows, the first page's header and the last page's footer printed, Arial
// 10 points.
void SetUpLetterReport(TRpReport& report, TRpOrientation orientation, const PageMargins& margins,
                       const QString& title);
// The width between the margins.
long double PrintableWidth(const TRpReport& report);

TRpBand& AddReportBand(TRpReport& report, TRpBandType type, long double height);

struct Placement {
    long double left = 0;
    long double top = 0.5;
    long double width = 0; // 0: as wide as its text
    TAlignment alignment = TAlignment::taLeftJustify;
};
TRpLabel& AddReportLabel(TRpCustomBand& band, const QString& caption, const Placement& at);
// A field of the report's rows, named when the rows are given.
TRpDBText& AddReportField(TRpCustomBand& band, const Placement& at, const QString& mask = {});
TRpExpr& AddReportExpression(TRpCustomBand& band, const QString& expression, const Placement& at,
                             const QString& mask = {});

// The title band: the report's name in 20 points and, below it, the vehicle.
// Gives the vehicle's label.
TRpLabel& AddReportTitle(TRpReport& report, const QString& title);
// "Printed " with the date and time (or the date alone), "by Mobrivex" and
// "Page " with the number.
void AddPrintedByFooter(TRpReport& report,
                        TRpSysDataType printedWhen = TRpSysDataType::rpsDateTime);

// Previews a report from a dialog: the dialog is disabled and the program's
// message handler detached while the preview shows, and both come back
// however the report ends. A failure of the report is dropped: the engine
// has told the user what the user can act on.
void PreviewFromDialog(QWidget* dialog, const std::function<void()>& preview);

} // namespace mobrivex
