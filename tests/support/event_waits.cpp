#include "event_waits.h"

#include <limits>

namespace mobrivex::test {

void waitUntil(const std::function<bool()>& holds) {
    while (!holds()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // As QTest::qWaitFor does: what was deleted later goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void waitForSignal(QSignalSpy& spy, qsizetype count) {
    // A signal from another thread reaches the spy directly; its wait ends on it.
    while (spy.count() < count)
        spy.wait(std::numeric_limits<int>::max());
}

} // namespace mobrivex::test
