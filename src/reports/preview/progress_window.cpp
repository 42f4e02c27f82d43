/*
 * A dialog that shows a printer's progress and lets the user cancel the run. Printer notices
 * arrive through event, and only Progress notices are shown, on the gauge and the label. The
 * Cancel button, Escape and closing the window all call the printer's Cancel. The form holds the
 * printer by reference, so the printer must outlive it.
 */
#include "reports/preview/progress_window.h"

#include "platform/core/event_types.h"
#include "reports/output/report_printer.h"
#include "reports/preview/progress_gauge.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Only multiples of 5 redraw the gauge: 35 is shown but 36 to 39 are not, so there are at most 21
// updates from 0 to 100.
constexpr int ProgressStep = 5;

} // namespace

TRpProgressForm::TRpProgressForm(TRpPrinter& printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      printer_(printer), gauge_(new TRpGauge(this)), info_(new QLabel(this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("RpProgressForm"));
    // Over the modal preview or the dialog that asked for the run, Cancel
    // must still take the user's click.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Printing progress"));
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setFixedHeight(15);
    gauge_->setTextVisible(false);
    info_->setObjectName(QStringLiteral("Info"));
    info_->setAlignment(Qt::AlignCenter);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setFixedSize(75, 25);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gauge_);
    layout->addWidget(info_);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    setMinimumSize(147, 84);
    connect(cancelButton_, &QPushButton::clicked, this, &TRpProgressForm::CancelButtonClick);
}

// Every printer notice is consumed, and notices other than Progress are dropped.
bool TRpProgressForm::event(QEvent* event) {
    if (event->type() != EventTypes::printerNotice())
        return QDialog::event(event);
    const auto* printerEvent = static_cast<TRpPrinterEvent*>(event);
    if (printerEvent->EventKind() == TRpPrinterEvent::Kind::Progress)
        ShowProgress(printerEvent->Value());
    return true;
}

void TRpProgressForm::ShowProgress(int percent) {
    if (percent % ProgressStep != 0)
        return;
    gauge_->setValue(percent);
    info_->setText(QString::number(percent) + QStringLiteral("% ") + QStringLiteral(" Completed"));
}

void TRpProgressForm::CancelButtonClick() {
    printer_.Cancel();
}

// QDialog sends Escape and window closing through reject, so the printer is cancelled before the
// dialog closes.
void TRpProgressForm::reject() {
    CancelButtonClick();
    QDialog::reject();
}

} // namespace mobrivex
