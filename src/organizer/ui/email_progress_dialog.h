#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace mobrivex {

// Shows how the sending of the to-do list goes; either button only closes it.
class TDlgEMProg : public QDialog {
    Q_OBJECT
public:
    explicit TDlgEMProg(QWidget* parent = nullptr);

    void ShowMailStatus(const QString& text, bool okEnabled, bool cancelEnabled);

private:
    void fitMessage();

    QLabel* LabelMsg = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
