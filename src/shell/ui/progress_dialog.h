#pragma once

#include <QDialog>

class QLabel;

namespace mobrivex {

class TFldMeter;

// A small window with a line of text and a percentage meter, shown while
// the backup, the restore or the address printing works.
class TDlgProgress : public QDialog {
    Q_OBJECT
public:
    explicit TDlgProgress(QWidget* parent = nullptr);

    void SetLabel(const QString& text);
    void SetPercent(int percent);
    int Percent() const;

protected:
    void showEvent(QShowEvent* event) override;
    // The work it shows cannot be stopped: neither Escape nor the window's
    // close button closes it.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Lb = nullptr;
    TFldMeter* Meter = nullptr;
};

} // namespace mobrivex
