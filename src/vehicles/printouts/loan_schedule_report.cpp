/*
 * Builds the loan amortization schedule report over a query of payment rows: a title band with
 * four named labels, a column header, and a detail band with one right-aligned field per column.
 * The report holds the query and the dataset built over it. keptTogether maps a payment number to
 * how many detail lines belong together. Before each detail line prints, keepWithTotals starts a
 * new column when those lines would not fit in the space left.
 */
#include "vehicles/printouts/loan_schedule_report.h"

#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "vehicles/printouts/report_form_parts.h"

namespace mobrivex {

namespace {

struct Column {
    const char* caption;
    const char* field;
    long double left;
    long double width;
};

// Right aligned, as the amounts line up.
constexpr Column Columns[] = {
    {" Due Date", "DueDate", 0, 34},   {"No.", "No", 36, 12},
    {"Amount", "Amount", 50, 34},      {"Principal", "Principal", 86, 34},
    {"Interest", "Interest", 122, 32}, {"Balance", "Balance", 156, 34.5},
};

constexpr long double Line = 5;

} // namespace

// A payment number missing from keptTogether counts as a single line.
TFormLoanASRpt::TFormLoanASRpt(std::unique_ptr<Query> rows, QHash<int, int> keptTogether)
    : rows_(std::move(rows)),
      dataSet_(std::make_unique<TRpQueryDataSet>(*rows_, QStringLiteral("QuerySchedule"))),
      keptTogether_(std::move(keptTogether)) {
    build();
}

TFormLoanASRpt::~TFormLoanASRpt() = default;

void TFormLoanASRpt::build() {
    SetUpLetterReport(report_, TRpOrientation::poPortrait, HalfInchMargins,
                      QStringLiteral("Loan Amortization Schedule"));
    report_.SetDataSet(dataSet_.get());

    auto& title = AddReportBand(report_, TRpBandType::rbTitle, 36);
    AddCentredHeading(title, QStringLiteral("Loan Amortization Schedule"));
    LabelVehicle = &AddReportLabel(title, QStringLiteral("Vehicle:"), {0, 12});
    LabelDownPymnt = &AddReportLabel(title, QStringLiteral("Down Payment:"), {0, 12 + Line});
    LabelLoanAmount = &AddReportLabel(title, QStringLiteral("Loan Amount:"), {0, 12 + 2 * Line});
    LabelIntRate = &AddReportLabel(title, QStringLiteral("Interest Rate:"), {0, 12 + 3 * Line});
    LabelVehicle->Name = QStringLiteral("LabelVehicle");
    LabelDownPymnt->Name = QStringLiteral("LabelDownPymnt");
    LabelLoanAmount->Name = QStringLiteral("LabelLoanAmount");
    LabelIntRate->Name = QStringLiteral("LabelIntRate");

    auto& header = AddReportBand(report_, TRpBandType::rbColumnHeader, 7);
    header.Frame.DrawBottom = true;
    auto& detail = AddReportBand(report_, TRpBandType::rbDetail, Line);
    // The hook runs before each detail line, so the column decision sees the current row's No
    // field.
    detail.BeforePrint = [this](TRpCustomBand& line, bool&) { keepWithTotals(line); };
    for (const Column& c : Columns) {
        AddBoldLabel(header, QString::fromLatin1(c.caption),
                     {c.left, 1, c.width, TAlignment::taRightJustify});
        AddRowField(detail, *dataSet_, QString::fromLatin1(c.field),
                    {c.left, 0, c.width, TAlignment::taRightJustify});
    }
    AddPrintedByFooter(report_);
}

// Each line goes on the page only where the room left above the footer holds
// it (the engine's rule): the payment's lines all fit below where it starts
// when that room exceeds their height.
void TFormLoanASRpt::keepWithTotals(const TRpCustomBand& line) {
    bool payment = false;
    // A No value that does not parse as an integer leaves payment false, and the line counts as
    // one.
    const int number =
        dataSet_->FieldValue(dataSet_->FindField(QStringLiteral("No"))).toString().toInt(&payment);
    const int lines = payment ? keptTogether_.value(number, 1) : 1;
    // Example: a payment kept with 3 lines, whose band height rounds to 5, needs 15. With 15 or
    // less available it moves to a new column instead of splitting. A group already at the top of
    // a column is never moved, because moving it would gain no room.
    if (lines > 1 && report_.CurrentY() > report_.ColumnTopY() &&
        report_.AvailableSpace() <=
            lines * roundToInt(line.Size.NativeValue(TRpBandSize::HeightIndex)))
        report_.NewColumn();
}

} // namespace mobrivex
