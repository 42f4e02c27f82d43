/*
 * Declares the About dialog and the function that shows it modally.
 */
#pragma once

#include <QDialog>

namespace mobrivex {

class TDlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit TDlgAbout(QWidget* parent = nullptr);
};

void ShowAbout();

} // namespace mobrivex
