/*
 * Lays out the printed lease report once, at construction: a title band with the vehicle label,
 * and a single detail band whose rows are stacked by a running top position. Each row adds a
 * caption label and an empty value label, and the value labels are collected in order. SetTexts
 * later fills those value labels by position from LeaseReportTexts. The report has no dataset, so
 * it depends on printing when empty to get its detail band out.
 */
#include "vehicles/printouts/lease_report.h"

#include "vehicles/printouts/report_form_parts.h"

namespace mobrivex {

namespace {

constexpr long double Line = 6;
constexpr long double LabelLeft = 10;
constexpr long double ValueLeft = 110;
constexpr long double ValueWidth = 60;

} // namespace

TFormLeaseInfoRpt::TFormLeaseInfoRpt() {
    build();
}

void TFormLeaseInfoRpt::build() {
    SetUpLetterReport(report_, TRpOrientation::poPortrait, HalfInchMargins,
                      QStringLiteral("Lease Info "));
    // No dataset: the detail band prints once, as the empty sequence.
    report_.SetPrintIfEmpty(true);

    auto& title = AddReportBand(report_, TRpBandType::rbTitle, 22);
    AddCentredHeading(title, QStringLiteral("Lease Info"));
    LabelVehicle = &AddReportLabel(title, QStringLiteral("Vehicle:"), {0, 12});
    LabelVehicle->Name = QStringLiteral("LabelVehicle");

    auto& detail = AddReportBand(report_, TRpBandType::rbDetail, 0);
    // This is the running vertical position in the detail band. Every heading, rule and row moves
    // it down, and its final value sizes the band.
    long double top = 0;
    const auto heading = [&](const QString& text, bool lineAbove) {
        // A rule 2 below the current top, followed by 4 of space, separates a group from the one
        // above it.
        if (lineAbove) {
            AddRule(detail, top + 2);
            top += 4;
        }
        AddBoldLabel(detail, text, {0, top});
        top += Line;
    };
    const auto row = [&](const QString& label, const QString& over = QString()) {
        // An over caption takes a line of its own above the label, with no value beside it. Only
        // the label's line gets a value label.
        if (!over.isEmpty()) {
            AddReportLabel(detail, over, {LabelLeft, top});
            top += Line;
        }
        AddReportLabel(detail, label, {LabelLeft, top});
        values_ << &AddReportLabel(detail, QString(), {ValueLeft, top, ValueWidth});
        top += Line;
    };
    heading(QStringLiteral("Terms"), false);
    row(QStringLiteral("Lease Length:"));
    row(QStringLiteral("Lease Start Date:"));
    row(QStringLiteral("Excess Distance Charge:"));
    row(QStringLiteral("At Start of Lease:"), QStringLiteral("Odometer Reading:"));
    row(QStringLiteral("Annual Distance Allowed:"));
    row(QStringLiteral("Capitalized Cost Reduction (Down Payment):"));
    row(QStringLiteral("Monthly Lease Amount:"));
    heading(QStringLiteral("Calculation"), true);
    // A bold sub-heading with no value, so values_ does not grow here.
    AddBoldLabel(detail, QStringLiteral("At End Of Lease:"), {LabelLeft, top});
    top += Line;
    row(QStringLiteral("Odometer Reading:"));
    row(QStringLiteral("Distance Allowed:"));
    row(QStringLiteral("Estimated excess distance driven:"));
    row(QStringLiteral("Estimated amount owed for excess distance driven:"));
    row(QStringLiteral("Total cost of lease:"));
    heading(QStringLiteral("Account Info"), true);
    row(QStringLiteral("Lessor Company:"));
    row(QStringLiteral("Account Number:"));
    // The band was created with height 0. The final top plus 2 gives it room for every row added
    // above.
    detail.Size.SetHeight(top + 2);

    AddPrintedByFooter(report_);
}

void TFormLeaseInfoRpt::SetTexts(const LeaseReportTexts& t) {
    LabelVehicle->SetCaption(t.vehicle);
    // The order here must match the order the rows were added in build: 14 texts for 14 value
    // labels, from Lease Length to Account Number.
    const QString values[] = {
        t.length,           t.startDate, t.excessCharge,  t.startReading, t.yearlyAllowance,
        t.capCostReduction, t.monthly,   t.odometerAtEnd, t.allowedAtEnd, t.excess,
        t.excessAmount,     t.totalCost, t.lessor,        t.accountNumber};
    for (int i = 0; i < values_.size(); ++i)
        values_.at(i)->SetCaption(values[i]);
}

} // namespace mobrivex
