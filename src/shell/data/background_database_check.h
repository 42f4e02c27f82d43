#pragma once

#include "shell/data/data_folder_check.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mobrivex {

// The thorough check of the data folder's database (CheckDatabaseThoroughly)
// on a thread and a read-only connection of its own, so that the window
// answers while the whole file is read.
//
// While it reads, the check holds the engine's read lock, and a write's
// commit has to wait for it: a writer that finds the file locked calls
// giveWay (the data folder's Database does from its busy wait), the check
// stops at once and starts over once no writer has asked for the pause. A
// run during which the records changed or the file was replaced is run again
// too, so the verdict is about the file as it stands. The verdict is told
// once, by checked, on the thread that made the object.
class BackgroundDatabaseCheck : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultPause{500};

    explicit BackgroundDatabaseCheck(QString folder, std::chrono::milliseconds pause = DefaultPause,
                                     QObject* parent = nullptr);
    // Stops the check and waits for its thread.
    ~BackgroundDatabaseCheck() override;

    // How long the check waits for another program's lock before it leaves
    // the file to the work that needs it; before start().
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    void start();
    // From any thread.
    void giveWay();

signals:
    void checked(const mobrivex::DataFolderState& state);

private:
    void run();
    // False when the check is to stop.
    bool waitUntilWritesPause();
    void reading(sqlite3* connection);

    const QString folder_;
    const std::chrono::milliseconds pause_;
    int busyTimeoutMs_ = Database::DefaultBusyTimeoutMs;
    std::mutex mutex_;
    std::condition_variable wake_;
    sqlite3* reading_ = nullptr; // the connection while the check reads
    bool gaveWay_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace mobrivex
