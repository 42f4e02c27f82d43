/*
 * Returns the system time unless setFixed stored a valid moment; now and today then return that
 * moment until release clears it.
 */
#include "platform/core/clock.h"

namespace mobrivex {

namespace {
QDateTime fixedMoment;
}

QDateTime Clock::now() {
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

QDate Clock::today() {
    return now().date();
}

void Clock::setFixed(const QDateTime& moment) {
    fixedMoment = moment;
}

void Clock::release() {
    fixedMoment = QDateTime();
}

} // namespace mobrivex
