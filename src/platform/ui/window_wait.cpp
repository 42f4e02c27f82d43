#include "platform/ui/window_wait.h"

#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

namespace mobrivex {

namespace {

// How often the waiting thread shows the work's progress.
constexpr int TickMs = 30;

} // namespace

void runOffThread(const std::function<void()>& work, const std::function<void()>& tick) {
    std::exception_ptr raised;
    const std::unique_ptr<QThread> thread(QThread::create([&work, &raised] {
        try {
            work();
        } catch (...) {
            raised = std::current_exception();
        }
    }));
    QTimer ticks;
    if (tick) {
        QObject::connect(&ticks, &QTimer::timeout, tick);
        ticks.start(TickMs);
    }
    thread->start();
    waitWhile(thread.get(), &QThread::finished, [&thread] { return !thread->isFinished(); });
    // The application quitting ends the wait early: the work still ends first.
    thread->wait();
    ticks.stop();
    if (tick)
        tick();
    if (raised)
        std::rethrow_exception(raised);
}

} // namespace mobrivex
