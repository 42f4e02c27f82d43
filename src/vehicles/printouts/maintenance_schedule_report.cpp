/*
 * Lays out the maintenance schedule in the constructor and binds it to rows in Fill. The
 * constructor builds the title, a column header, a detail band of five fields with a fixed " / "
 * between the two frequency figures, and the shared footer, keeping each field in a member. Fill
 * captions the unit, takes ownership of the rows, wraps them in a data set, and gives each field
 * the column for the unit in use.
 */
#include "vehicles/printouts/maintenance_schedule_report.h"

#include "platform/core/query.h"
#include "vehicles/printouts/report_layout.h"

namespace mobrivex {

namespace {

// Columns in millimetres from the left margin (177.8 between the margins).
constexpr long double LastLeft = 84;
constexpr long double DueLeft = 116;
// The frequency column ends at 144 + 33.8 = 177.8, the right margin. In the detail band it holds
// the distance at 144 to 158 mm, " / " at 158 to 163 mm and the months from 163 mm.
constexpr long double FrequencyLeft = 144;
constexpr long double DateWidth = 28;
constexpr long double FrequencyWidth = 33.8;

} // namespace

TFormMaintSchedRpt::TFormMaintSchedRpt() {
    SetUpLetterReport(report_, TRpOrientation::poPortrait, {25.4, 12.7, 25.4, 12.7},
                      QStringLiteral("Maintenance Schedule"));
    RpLabelVehName = &AddReportTitle(report_, QStringLiteral("Maintenance Schedule"));

    auto& header = AddReportBand(report_, TRpBandType::rbColumnHeader, 11);
    header.Frame.DrawBottom = true;
    // Width 0, so the caption is only as wide as its text.
    AddReportLabel(header, QStringLiteral("  Description"), {0, 5});
    AddReportLabel(header, QStringLiteral(" Last Performed"),
                   {LastLeft, 5, DateWidth, TAlignment::taCenter});
    AddReportLabel(header, QStringLiteral("Due Date"),
                   {DueLeft, 5, DateWidth, TAlignment::taCenter});
    AddReportLabel(header, QStringLiteral("Frequency"),
                   {FrequencyLeft, 0.5, FrequencyWidth, TAlignment::taCenter});
    RpLabelFreqUnit = &AddReportLabel(header, QString(),
                                      {FrequencyLeft, 5, FrequencyWidth, TAlignment::taCenter});

    auto& detail = AddReportBand(report_, TRpBandType::rbDetail, 5.5);
    // 84 − 2 = 82 mm wide, leaving 2 mm before the last-performed column.
    RpDBTextMDesc = &AddReportField(detail, {0, 0.5, LastLeft - 2});
    RpDBTextLastPerf = &AddReportField(detail, {LastLeft, 0.5, DateWidth, TAlignment::taCenter});
    RpDBTextDueDate = &AddReportField(detail, {DueLeft, 0.5, DateWidth, TAlignment::taCenter});
    RpDBTextFreqDistance = &AddReportField(
        detail, {FrequencyLeft, 0.5, 14, TAlignment::taRightJustify}, QStringLiteral("#,0"));
    AddReportLabel(detail, QStringLiteral(" / "),
                   {FrequencyLeft + 14, 0.5, 5, TAlignment::taCenter});
    RpDBTextFreqMonths =
        &AddReportField(detail, {FrequencyLeft + 19, 0.5, 12}, QStringLiteral("#,0"));

    AddPrintedByFooter(report_);
}

TFormMaintSchedRpt::~TFormMaintSchedRpt() = default;

void TFormMaintSchedRpt::Fill(const QString& vehicleCaption, bool miles,
                              std::unique_ptr<Query> rows) {
    RpLabelVehName->SetCaption(QStringLiteral("Vehicle: ") + vehicleCaption);
    RpLabelFreqUnit->SetCaption(miles ? QStringLiteral("Mile/Mon") : QStringLiteral("KM/Mon"));
    rows_ = std::move(rows);
    dataSet_ = std::make_unique<TRpQueryDataSet>(*rows_, QStringLiteral("QueryMaintSched"));
    report_.SetDataSet(dataSet_.get());
    // Miles picks NextMDueDate, FreqMiles and FreqMons; kilometres pick NextKMDueDate, FreqKms and
    // FreqKMons. The description and last-performed date are the same for both units.
    const struct {
        TRpDBText* text;
        QString field;
    } fields[] = {
        {RpDBTextMDesc, QStringLiteral("MDesc")},
        {RpDBTextLastPerf, QStringLiteral("LastMPerfDate")},
        {RpDBTextDueDate, miles ? QStringLiteral("NextMDueDate") : QStringLiteral("NextKMDueDate")},
        {RpDBTextFreqDistance, miles ? QStringLiteral("FreqMiles") : QStringLiteral("FreqKms")},
        {RpDBTextFreqMonths, miles ? QStringLiteral("FreqMons") : QStringLiteral("FreqKMons")},
    };
    for (const auto& f : fields) {
        f.text->DataSet = dataSet_.get();
        f.text->SetDataField(f.field);
    }
}

} // namespace mobrivex
