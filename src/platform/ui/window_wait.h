#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <functional>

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

// Runs work on a thread of its own and waits for it in a nested event loop,
// so that the windows paint and answer posted events meanwhile (a backup's
// copies and checks, a restore's password check: seconds on a large
// household). `tick` runs on this thread every few milliseconds while it
// waits, to show the progress the work tells. The caller keeps input from
// the other windows (a modal progress window does). The work touches no
// window and no connection of this thread; an exception it raises is raised
// here again once it has ended.
void runOffThread(const std::function<void()>& work, const std::function<void()>& tick = {});

} // namespace mobrivex
