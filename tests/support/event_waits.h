#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <functional>

namespace mobrivex::test {

// Tests wait for events, never for time: each of these runs the event loop
// until what it waits for has happened, however long that takes on a loaded
// machine. It sleeps never and gives up never; the test's timeout in CTest is
// the one bound.

// Until the condition holds; for a condition that an event of this thread
// brings about (a queued call, a timer, a window's expose, a socket's data).
void waitUntil(const std::function<bool()>& holds);

// Until the spy has heard its signal `count` times in all, from any thread.
void waitForSignal(QSignalSpy& spy, qsizetype count = 1);

} // namespace mobrivex::test
