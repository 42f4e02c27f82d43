#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace mobrivex {

class TRpGauge;
class TRpPrinter;

// The small window that shows how far a run to the printer (or into an
// export filter) has come, with Cancel.
class TRpProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TRpProgressForm(TRpPrinter& printer, QWidget* parent = nullptr);

    QLabel* Info() const { return info_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    TRpGauge* Gauge() const { return gauge_; }

    // Closing the window cancels the run too: it could not be cancelled after.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void CancelButtonClick();
    void ShowProgress(int percent);

    TRpPrinter& printer_;
    TRpGauge* gauge_;
    QLabel* info_;
    QPushButton* cancelButton_;
};

} // namespace mobrivex
