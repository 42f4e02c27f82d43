#pragma once

#include <QProgressBar>

namespace mobrivex {

// The engine's progress bar: 0 to 100, starting at 0.
class TRpGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit TRpGauge(QWidget* parent = nullptr);
};

} // namespace mobrivex
