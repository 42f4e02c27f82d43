#include "organizer/printouts/todo_report.h"

#include "organizer/data/todo_list.h"
#include "reports/engine/printables.h"

namespace mobrivex {

namespace {

template <typename T> T& place(TRpCustomBand& band, long double left, long double top) {
    auto& printable = band.Add<T>();
    printable.Size.SetLeft(left);
    printable.Size.SetTop(top);
    return printable;
}

TRpLabel& label(TRpCustomBand& band, const QString& caption, long double left, long double top) {
    auto& text = place<TRpLabel>(band, left, top);
    text.SetCaption(caption);
    return text;
}

// A horizontal rule from left to right. A line shape draws across the middle
// of its height: the shape starts at top and is high enough for the rule to
// run at ruleAt, beneath the texts, not through them.
void rule(TRpCustomBand& band, long double left, long double right, long double top,
          long double ruleAt) {
    auto& line = place<TRpShape>(band, left, top);
    line.Shape = TRpShapeType::rpsHorLine;
    line.Size.SetWidth(right - left);
    line.Size.SetHeight(2 * (ruleAt - top));
}

TRpBand& addBand(TRpReport& report, TRpBandType type, long double height) {
    auto& band = report.Add<TRpBand>(type);
    band.Size.SetHeight(height);
    return band;
}

} // namespace

TTodoReptForm::TTodoReptForm(Database& db)
    : query_(db, SvReptSql()), rows_(query_, QStringLiteral("QueryTodo")) {
    report_.SetUnits(TRpUnit::MM);
    report_.ReportTitle = Caption();
    report_.Page.SetOrientation(TRpOrientation::poPortrait);
    SetFormPaper(report_.Page, 12.7, 12.7);
    report_.Page.SetTopMargin(12.7);
    report_.Page.SetBottomMargin(12.7);
    report_.Options = {TRpReportOption::FirstPageHeader, TRpReportOption::LastPageFooter};
    report_.SetPrintIfEmpty(false);
    report_.SetDataSet(&rows_);
    buildTitle();
    buildPageHeader();
    buildDetail();
    buildPageFooter();
}

void TTodoReptForm::OpenQuery() {
    query_.open();
    rows_.First();
}

void TTodoReptForm::buildTitle() {
    auto& title = addBand(report_, TRpBandType::rbTitle, 23.8);
    rpLbTime_ = &label(title, QString(), 2.1, 2.1);
    rpLbTime_->SetFontSize(12);
    label(title, QStringLiteral("Status/Notes"), 4.2, 14.8);
    label(title, QStringLiteral("Due Date"), 29.6, 14.8);
    label(title, QStringLiteral("Description"), 82.6, 14.8);
    label(title, QStringLiteral("Category"), 163.0, 14.8);
    rule(title, 4.2, 25.6, 12.7, 19.6);
    rule(title, 29.6, 46.8, 12.7, 19.6);
    rule(title, 52.9, 152.7, 12.7, 19.6);
    rule(title, 154.5, 186.5, 12.7, 19.6);
}

void TTodoReptForm::buildPageHeader() {
    auto& header = addBand(report_, TRpBandType::rbPageHeader, 10.6);
    label(header, QStringLiteral("To-Do List"), 78.3, 1.0).SetFontSize(14);
}

void TTodoReptForm::buildDetail() {
    auto& detail = addBand(report_, TRpBandType::rbDetail, 13.2);
    // A category name may take two lines; the description's two pieces
    // stand one below the other.
    const auto field = [&](const QString& name, long double left, long double top,
                           long double width, long double height) {
        auto& text = place<TRpDBText>(detail, left, top);
        text.DataSet = &rows_;
        text.SetAutoSize(false);
        text.WordWrap = true;
        text.Size.SetWidth(width);
        text.Size.SetHeight(height);
        text.Font = QFont(QStringLiteral("Arial"), 9);
        text.ParentFont = false;
        text.SetDataField(name);
    };
    // Each text ends within its rule: a longer one wraps above the rule
    // instead of running past it, whatever the font's widths. The category
    // keeps the rule's inset on both sides.
    field(QStringLiteral("Category"), 2.1, 2.1, 6.0, 4.3);
    field(QStringLiteral("Column1"), 8.5, 2.1, 17.2, 4.3);
    field(QStringLiteral("Column2"), 31.8, 2.1, 15.0, 4.3);
    field(QStringLiteral("Column3"), 52.9, 2.1, 97.7, 4.3);
    field(QStringLiteral("Column4"), 52.9, 6.4, 97.7, 4.3);
    field(QStringLiteral("Column5"), 156.6, 2.1, 27.8, 8.6);
    rule(detail, 6.4, 25.7, 2.4, 11.6);
    rule(detail, 29.6, 46.8, 2.4, 11.6);
    rule(detail, 50.8, 150.6, 2.4, 11.6);
    rule(detail, 154.5, 186.5, 2.4, 11.6);
}

void TTodoReptForm::buildPageFooter() {
    auto& footer = addBand(report_, TRpBandType::rbPageFooter, 10.6);
    auto& printed = place<TRpSysData>(footer, 4.2, 2.0);
    printed.Data = TRpSysDataType::rpsDate;
    printed.Text = QStringLiteral("Printed on ");
    auto& page = place<TRpSysData>(footer, 167.2, 2.0);
    page.Data = TRpSysDataType::rpsPageNumber;
    page.Text = QStringLiteral("Page ");
}

} // namespace mobrivex

namespace mobrivex {

Result<> ShowTodoReport(Database& db, const QString& rangeCaption, bool preview) {
    return guardDatabase(db, QStringLiteral("print the to-do list"), [&] {
        TTodoReptForm form(db);
        form.RpLbTime().SetCaption(rangeCaption);
        form.OpenQuery();
        // An empty list prints nothing, not even a blank sheet.
        if (form.RpReport().DataSet()->Eof())
            return;
        try {
            if (preview)
                form.RpReport().Preview();
            else
                form.RpReport().Print();
        } catch (const ERpError&) {
            // The engine has ended the run and told the user what it could.
        }
    });
}

} // namespace mobrivex
