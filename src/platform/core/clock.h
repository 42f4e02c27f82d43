#pragma once

#include <QDate>
#include <QDateTime>

namespace mobrivex {

// "Today" and "now" for the whole program; tests fix them.
class Clock {
public:
    static QDateTime now();
    static QDate today();

    static void setFixed(const QDateTime& moment);
    static void release();
};

// Fixes the clock for the life of the object.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment) { Clock::setFixed(moment); }
    explicit FixedClock(const QDate& day) { Clock::setFixed(day.startOfDay()); }
    ~FixedClock() { Clock::release(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace mobrivex
