/*
 * Holds the helpers the report forms build their layouts with. SetUpLetterReport sets the page and
 * report defaults, and AddReportBand adds bands. The label, field and expression helpers all go
 * through place, which positions a printable in its band from a Placement. AddReportTitle and
 * AddPrintedByFooter build the shared title and footer from these. PreviewFromDialog wraps a
 * preview so that its dialog and the message handler are put back afterwards.
 */
#include "vehicles/printouts/report_layout.h"

#include "platform/core/scope_guard.h"
#include "shell/ui/main_window.h"

#include <QWidget>
#include <exception>

namespace mobrivex {

namespace {

template <typename T> T& place(TRpCustomBand& band, const Placement& at) {
    auto& printable = band.Add<T>();
    printable.Size.SetLeft(at.left);
    printable.Size.SetTop(at.top);
    // A width of 0 keeps the printable's own sizing to its text. Any other width turns that sizing
    // off first, so the width set here holds.
    if (at.width > 0) {
        printable.SetAutoSize(false);
        printable.Size.SetWidth(at.width);
    }
    printable.SetAlignment(at.alignment);
    return printable;
}

} // namespace

void SetUpLetterReport(TRpReport& report, TRpOrientation orientation, const PageMargins& margins,
                       const QString& title) {
    // Set first, so the margins below, like every position the forms give, are taken in
    // millimetres.
    report.SetUnits(TRpUnit::MM);
    report.Page.SetOrientation(orientation);
    SetFormPaper(report.Page, margins.left, margins.right);
    report.Page.SetTopMargin(margins.top);
    report.Page.SetBottomMargin(margins.bottom);
    report.ReportTitle = title;
    report.SetPrintIfEmpty(false);
    report.Options = {TRpReportOption::FirstPageHeader, TRpReportOption::LastPageFooter};
    report.Font = QFont(QStringLiteral("Arial"), 10);
}

// For example, Letter portrait with 25.4 mm and 12.7 mm side margins gives 215.9 − 25.4 − 12.7 =
// 177.8.
long double PrintableWidth(const TRpReport& report) {
    return report.Page.Width() - report.Page.LeftMargin() - report.Page.RightMargin();
}

TRpBand& AddReportBand(TRpReport& report, TRpBandType type, long double height) {
    auto& band = report.Add<TRpBand>(type);
    band.Size.SetHeight(height);
    return band;
}

TRpLabel& AddReportLabel(TRpCustomBand& band, const QString& caption, const Placement& at) {
    auto& label = place<TRpLabel>(band, at);
    label.SetCaption(caption);
    return label;
}

TRpDBText& AddReportField(TRpCustomBand& band, const Placement& at, const QString& mask) {
    auto& field = place<TRpDBText>(band, at);
    field.Mask = mask;
    return field;
}

TRpExpr& AddReportExpression(TRpCustomBand& band, const QString& expression, const Placement& at,
                             const QString& mask) {
    auto& value = place<TRpExpr>(band, at);
    value.Expression = expression;
    value.Mask = mask;
    return value;
}

TRpLabel& AddReportTitle(TRpReport& report, const QString& title) {
    auto& band = AddReportBand(report, TRpBandType::rbTitle, 20);
    auto& heading = AddReportLabel(band, title, {0, 0});
    heading.SetFontSize(20);
    // The vehicle line spans the printable width, so a caption set later has the whole line; the
    // heading above sizes itself to its text.
    auto& vehicle = AddReportLabel(band, QString(), {0, 11, PrintableWidth(report)});
    vehicle.SetFontSize(12);
    return vehicle;
}

void AddPrintedByFooter(TRpReport& report, TRpSysDataType printedWhen) {
    const long double width = PrintableWidth(report);
    auto& footer = AddReportBand(report, TRpBandType::rbPageFooter, 8);
    footer.Frame.DrawTop = true;
    auto& printed = footer.Add<TRpSysData>();
    printed.Size.SetLeft(0);
    printed.Size.SetTop(1.5);
    printed.Data = printedWhen;
    printed.Text = QStringLiteral("Printed ");
    // The footer splits the width in thirds. On 254 mm the credit is centred in 84.7 to 169.3 mm,
    // and the page number is right-aligned in 169.3 to 254 mm, ending at the right margin.
    AddReportLabel(footer, QStringLiteral("by Mobrivex"),
                   {width / 3, 1.5, width / 3, TAlignment::taCenter});
    auto& page = footer.Add<TRpSysData>();
    page.SetAutoSize(false);
    page.Size.SetLeft(width * 2 / 3);
    page.Size.SetTop(1.5);
    page.Size.SetWidth(width / 3);
    page.SetAlignment(TAlignment::taRightJustify);
    page.Data = TRpSysDataType::rpsPageNumber;
    page.Text = QStringLiteral("Page ");
}

void PreviewFromDialog(QWidget* dialog, const std::function<void()>& preview) {
    // The preview runs its own event loop; the dialog must take no input
    // meanwhile, and the program's handler must not close pages under it.
    const bool attached = AppMessageAttached();
    if (dialog)
        dialog->setEnabled(false);
    DetachAppMessage();
    // Puts back only what was changed: the handler is reattached only if it was attached before,
    // and the dialog is re-enabled. A null dialog is skipped here as it was above.
    ScopeExit restore([&] {
        if (attached)
            AttachAppMessage();
        if (dialog)
            dialog->setEnabled(true);
    });
    try {
        preview();
    } catch (const std::exception&) {
        // Dropped, as every failed report run ends quietly.
    }
}

} // namespace mobrivex
