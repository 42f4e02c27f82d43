/*
 * Lets the user choose the period for a business-use report and then previews that report. The
 * constructor builds three radio buttons, two date fields with calendar buttons, and Print and
 * Cancel buttons, then calls FormCreate, which selects year to date. Each radio click sets
 * period_, either from today's date or from the two date fields, and enables the date widgets only
 * for "From". Print first checks a "From" period again against the fields as they now stand. It
 * then queries the report for the kind, vehicle and sort order given at construction, fills in the
 * captions, shows the preview and accepts the dialog.
 */
#include "vehicles/ui/business_print_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/picture_field.h"
#include "platform/core/clock.h"
#include "platform/core/query.h"
#include "platform/ui/default_button.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/printouts/business_reports.h"
#include "vehicles/printouts/report_layout.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrivex {

TDlgPrnBussDistLog::TDlgPrnBussDistLog(Database& db, int vehicleKey, BusinessReportKind kind,
                                       const ListSortOrder& order, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey), kind_(kind), order_(order) {
    setObjectName(QStringLiteral("DlgPrnBussDistLog"));
    setWindowTitle(QStringLiteral("Print Options"));
    // The controller is owned by the dialog through its Qt parent, and no pointer to it is kept.
    new TFldController(this);

    RadioButtonYTD = new QRadioButton(QStringLiteral("Year To Date"), this);
    RadioButtonYTD->setObjectName(QStringLiteral("RadioButtonYTD"));
    RadioButtonLastYear = new QRadioButton(QStringLiteral("Last Year"), this);
    RadioButtonLastYear->setObjectName(QStringLiteral("RadioButtonLastYear"));
    RadioButtonFromTo = new QRadioButton(QStringLiteral("From"), this);
    RadioButtonFromTo->setObjectName(QStringLiteral("RadioButtonFromTo"));
    FldPictureFieldBeginDate = NewDateField(this, QStringLiteral("FldPictureFieldBeginDate"));
    SpeedButtonBeginDate =
        NewCalendarButton(this, QStringLiteral("SpeedButtonBeginDate"), FldPictureFieldBeginDate);
    FldPictureFieldEndDate = NewDateField(this, QStringLiteral("FldPictureFieldEndDate"));
    SpeedButtonEndDate =
        NewCalendarButton(this, QStringLiteral("SpeedButtonEndDate"), FldPictureFieldEndDate);

    // The "From" radio button shares a row with both dates and their calendar buttons, so the
    // period reads "From ... to ...".
    auto* fromTo = new QHBoxLayout;
    fromTo->addWidget(RadioButtonFromTo);
    fromTo->addWidget(FldPictureFieldBeginDate);
    fromTo->addWidget(SpeedButtonBeginDate);
    fromTo->addWidget(new QLabel(QStringLiteral("to"), this));
    fromTo->addWidget(FldPictureFieldEndDate);
    fromTo->addWidget(SpeedButtonEndDate);
    fromTo->addStretch();

    ButtonPrint = NewButton(this, QStringLiteral("ButtonPrint"), QStringLiteral("&Print ..."));
    makeDialogDefault(ButtonPrint);
    ButtonCancel = NewButton(this, QStringLiteral("ButtonCancel"), QStringLiteral("&Cancel"));
    auto* buttons = new QDialogButtonBox(this);
    // The box roles only place the buttons. The clicked connections below do the work, and the
    // box's own accepted and rejected signals are not connected.
    buttons->addButton(ButtonPrint, QDialogButtonBox::AcceptRole);
    buttons->addButton(ButtonCancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please select a period:"), this));
    layout->addWidget(RadioButtonYTD, 0, Qt::AlignLeft);
    layout->addWidget(RadioButtonLastYear, 0, Qt::AlignLeft);
    layout->addLayout(fromTo);
    layout->addWidget(buttons);

    connect(RadioButtonYTD, &QRadioButton::clicked, this,
            [this] { guardSlot(this, [this] { RadioButtonYTDClick(); }); });
    connect(RadioButtonLastYear, &QRadioButton::clicked, this,
            [this] { guardSlot(this, [this] { RadioButtonLastYearClick(); }); });
    connect(RadioButtonFromTo, &QRadioButton::clicked, this,
            [this] { guardSlot(this, [this] { RadioButtonFromToClick(); }); });
    connect(ButtonPrint, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonPreviewClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate runs last because it checks a radio button and calls its handler, which touches
    // the date widgets built above.
    FormCreate();
}

void TDlgPrnBussDistLog::FormCreate() {
    period_ = {};
    // setChecked does not emit clicked, so the year-to-date handler is called directly to set the
    // period and disable the dates.
    RadioButtonYTD->setChecked(true);
    RadioButtonYTDClick();
}

void TDlgPrnBussDistLog::enableFromTo(bool enabled) {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{FldPictureFieldBeginDate, SpeedButtonBeginDate,
                                         FldPictureFieldEndDate, SpeedButtonEndDate})
        widget->setEnabled(enabled);
}

// Any entry state other than EntryState::Invalid counts as usable, and the date is passed on as
// the field holds it.
PeriodDateEntry TDlgPrnBussDistLog::dateOf(TFldPictureField* field) const {
    const DateEntry entry = ReadDateEntry(*field);
    return {entry.date, entry.state != EntryState::Invalid};
}

void TDlgPrnBussDistLog::RadioButtonYTDClick() {
    // The period is fixed from today's date at the moment of the click, not when printing.
    period_ = YearToDatePeriod(Clock::today());
    enableFromTo(false);
}

void TDlgPrnBussDistLog::RadioButtonLastYearClick() {
    period_ = LastYearPeriod(Clock::today());
    enableFromTo(false);
}

// The date widgets are enabled before the check, so the user can correct them after the warning.
// period_ takes whatever period the check yields, even when it also reports a problem.
void TDlgPrnBussDistLog::RadioButtonFromToClick() {
    enableFromTo(true);
    const PeriodCheck check =
        ChooseFromToPeriod(dateOf(FldPictureFieldBeginDate), dateOf(FldPictureFieldEndDate));
    period_ = check.period;
    if (check.problem)
        showWarning(check.problem->message);
}

// The dates of "From" are taken as they stand when printing, so dates
// changed after choosing "From" are the ones printed.
bool TDlgPrnBussDistLog::ValidatePeriod() {
    // For year to date and last year, the click handler has already set period_.
    if (!RadioButtonFromTo->isChecked())
        return true;
    // The stricter check runs here. passCheck gets a mapping from PeriodField to the widget, so a
    // problem is tied to the begin or end date field, and its result decides whether printing goes
    // on.
    const PeriodCheck check =
        CheckFromToPeriod(dateOf(FldPictureFieldBeginDate), dateOf(FldPictureFieldEndDate));
    period_ = check.period;
    return passCheck(check.problem, [this](PeriodField field) -> QWidget* {
        return field == PeriodField::Begin ? FldPictureFieldBeginDate : FldPictureFieldEndDate;
    });
}

// Accept runs once PrintReport has returned, so the dialog closes after the preview.
void TDlgPrnBussDistLog::ButtonPreviewClick() {
    if (!ValidatePeriod())
        return;
    PrintReport();
    accept();
}

void TDlgPrnBussDistLog::PrintReport() {
    // The order passed in keeps the printout in the same order as the list the dialog was opened
    // from.
    auto rows = OpenBusinessReportQuery(db_, kind_, vehicleKey_, period_, order_);
    // On a failed query, the failure is shown and no preview is made.
    if (!rows) {
        showFailure(rows.failure());
        return;
    }
    std::unique_ptr<BusinessReportForm> form;
    // The distance log uses TFormBusinessReport, and every other kind uses TFormExRecReport.
    if (kind_ == BusinessReportKind::DistanceLog)
        form = std::make_unique<TFormBusinessReport>(std::move(rows).value());
    else
        form = std::make_unique<TFormExRecReport>(std::move(rows).value());
    // When the vehicle lookup fails, the caption falls back to an empty name, leaving just
    // "Vehicle: ".
    form->LabelVehicle->SetCaption(QStringLiteral("Vehicle: ") +
                                   VehicleCaption(db_, vehicleKey_).valueOr(QString()));
    form->LabelPeriod->SetCaption(PeriodCaption(period_));
    // The lambda captures form by reference, so it must run before PrintReport returns and form is
    // destroyed.
    PreviewFromDialog(this, [&] { form->Report().Preview(); });
}

} // namespace mobrivex
