/*
 * Runs the thorough database check on a thread of its own and starts it over whenever a writer
 * calls giveWay. The reading connection, gaveWay_ and stopping_ all sit under mutex_, so giveWay
 * and the destructor interrupt the connection only while the check still holds it. run waits until
 * a full pause passes with no request, checks once, and repeats if there was no verdict or a
 * request came during the check. A verdict is posted to the object's thread once, and the thread
 * then ends.
 */
#include "shell/data/background_database_check.h"

#include <QMetaObject>
#include <sqlite3.h>

namespace mobrivex {

BackgroundDatabaseCheck::BackgroundDatabaseCheck(QString folder, std::chrono::milliseconds pause,
                                                 QObject* parent)
    : QObject(parent), folder_(std::move(folder)), pause_(pause) {}

BackgroundDatabaseCheck::~BackgroundDatabaseCheck() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Interrupting the read makes the check return early, so the join does not wait for a
        // whole file to be read.
        if (reading_)
            sqlite3_interrupt(reading_);
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundDatabaseCheck::start() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void BackgroundDatabaseCheck::giveWay() {
    {
        const std::lock_guard lock(mutex_);
        gaveWay_ = true;
        // Safe from another thread while the connection is open, which the
        // lock ensures: the check lets go of it under the same lock.
        if (reading_)
            sqlite3_interrupt(reading_);
    }
    wake_.notify_all();
}

void BackgroundDatabaseCheck::reading(sqlite3* connection) {
    const std::lock_guard lock(mutex_);
    reading_ = connection;
}

bool BackgroundDatabaseCheck::waitUntilWritesPause() {
    std::unique_lock lock(mutex_);
    // With gaveWay_ false the check starts at once. Otherwise each request during the wait starts
    // a new pause, and a full pause with no request ends the wait.
    while (gaveWay_ && !stopping_) {
        gaveWay_ = false;
        wake_.wait_for(lock, pause_, [this] { return stopping_ || gaveWay_; });
    }
    return !stopping_;
}

void BackgroundDatabaseCheck::run() {
    while (waitUntilWritesPause()) {
        const std::optional<DataFolderState> verdict = CheckDatabaseThoroughlyOnce(
            folder_, busyTimeoutMs_, [this](sqlite3* connection) { reading(connection); });
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        // No verdict, or a request during the check, makes the next round wait a pause first.
        if (!verdict || gaveWay_) {
            gaveWay_ = true;
            continue;
        }
        // Queued, so checked is emitted on the object's thread rather than the check's.
        QMetaObject::invokeMethod(
            this, [this, state = *verdict] { emit checked(state); }, Qt::QueuedConnection);
        return;
    }
}

} // namespace mobrivex
