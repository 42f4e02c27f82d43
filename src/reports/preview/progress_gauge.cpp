/*
 * Gives the engine's progress bar its starting size, range and value.
 */
#include "reports/preview/progress_gauge.h"

namespace mobrivex {

TRpGauge::TRpGauge(QWidget* parent) : QProgressBar(parent) {
    resize(100, 40);
    setRange(0, 100);
    setValue(0);
}

} // namespace mobrivex
