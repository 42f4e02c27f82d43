#pragma once

#include "platform/core/database.h"
#include "platform/core/result.h"

#include <QString>
#include <functional>
#include <optional>

namespace mobrivex {

// What start-up finds wrong with the data folder.
enum class DataFolderProblem {
    None,
    MissingFolder,   // no data folder: nothing to open
    MissingDatabase, // the folder holds no database
    Unreadable,      // the database file cannot be read
    NotWritable,     // the folder or its database cannot be written: nothing could be saved
    InUse,           // another program holds the database
    Damaged,         // the database's header, schema or pages are broken
};

struct DataFolderState {
    DataFolderProblem problem = DataFolderProblem::None;
    QString text; // what the user reads: the folder and what to do
};

// Looks at the data folder and its database, cheaply enough to run before
// the main window shows: the folder and the file are there and can be read
// and written, no other program holds the database, and its header and schema
// are sound. Each problem has one message, naming the folder and the file.
// It writes nothing but what the engine does to finish with a write a kill
// cut short, and the removal of a journal the engine ignores (as
// RemoveStaleJournal).
DataFolderState CheckDataFolder(const QString& folder,
                                int busyTimeoutMs = Database::DefaultBusyTimeoutMs);

// What the files alone show, before the database is opened: a missing folder
// or database, a file this user cannot read or write. None when they look sound.
DataFolderState CheckDataFolderFiles(const QString& folder);

// Takes the database's write lock for a moment, waiting out another
// program's: a write that a kill cut short is rolled back by the engine on
// the way, and a journal that the engine ignores (a kill before its first
// sync leaves one with a blank header) is removed, so that nothing takes it
// for another program's work. A failure of the InUse kind when another
// program holds the database.
Result<> RemoveStaleJournal(const QString& folder,
                            int busyTimeoutMs = Database::DefaultBusyTimeoutMs);

// The engine's quick check, which reads every page of the database on a
// read-only connection of its own: Damaged when it fails, Unreadable when the
// disk gives a read error. Its time grows with the records, so start-up runs
// it off the window's thread once the main window shows
// (BackgroundDatabaseCheck). A database that another program holds by then,
// or holds with a write left unfinished, is left to the work that needs it.
// Writes nothing.
DataFolderState CheckDatabaseThoroughly(const QString& folder,
                                        int busyTimeoutMs = Database::DefaultBusyTimeoutMs);

// One run of that check for a caller on another thread: `reading` is given
// the connection while the check reads, and null before it closes, so that
// the caller can interrupt it. No verdict when it was interrupted, or when
// the records changed or the file was replaced (a restore) while it read: it
// may have seen a file that is no longer there.
std::optional<DataFolderState>
CheckDatabaseThoroughlyOnce(const QString& folder, int busyTimeoutMs,
                            const std::function<void(sqlite3*)>& reading);

} // namespace mobrivex
