#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

namespace mobrivex {

// Waits in a nested event loop while `stillOpen` answers true, asking again
// each time `sender` emits `signal`; the application quitting ends the wait.
// Only for a modeless window whose caller must not return before it closes
// (the report preview: the report's Preview call gives its answer after the
// window is gone). Events of every window run meanwhile, so the caller must
// hold nothing that the user could free from another window.
template <typename Sender, typename Signal, typename Predicate>
void waitWhile(const Sender* sender, Signal signal, Predicate stillOpen) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (!stillOpen())
            loop.quit();
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    if (stillOpen() && !QCoreApplication::closingDown())
        loop.exec();
}

} // namespace mobrivex
