/*
 * Shows progress in a fixed-size, application-modal dialog, with a plain-text label above a
 * percentage meter; the label and percent calls go straight to those widgets. Escape and outside
 * close requests are swallowed. Once start-up is complete, each show recentres the dialog.
 */
#include "shell/ui/progress_dialog.h"

#include "entryfields/widgets/meter.h"
#include "shell/data/program_state.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace mobrivex {

TDlgProgress::TDlgProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    // Drops the close button as well as the help button; closeEvent catches any close the window
    // system still sends.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    // Nothing else may be used while files are moved under the program.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    Lb = new QLabel;
    Lb->setObjectName(QStringLiteral("Lb"));
    Lb->setTextFormat(Qt::PlainText); // names files and folders
    Meter = new TFldMeter;
    Meter->setObjectName(QStringLiteral("Meter"));
    Meter->SetShowPercent(true);
    Meter->SetPercent(0);
    Meter->setMinimumSize(Meter->sizeHint());
    layout->addWidget(Lb);
    layout->addWidget(Meter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgProgress::SetLabel(const QString& text) {
    Lb->setText(text);
}

void TDlgProgress::SetPercent(int percent) {
    Meter->SetPercent(percent);
}

int TDlgProgress::Percent() const {
    return Meter->Percent();
}

void TDlgProgress::reject() {}

void TDlgProgress::closeEvent(QCloseEvent* event) {
    // Only spontaneous closes are ignored; a close() from the program still goes through.
    if (event->spontaneous())
        event->ignore();
}

void TDlgProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Before the main window exists it stays where it was put.
    if (!globals().startupComplete)
        return;
    // Centred on the dialog's own screen, or on the primary screen when it has none yet.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace mobrivex
