#pragma once

#include "platform/core/database.h"

#include <QString>

namespace mobrivex {

// What start-up finds wrong with the data folder.
enum class DataFolderProblem {
    None,
    NotWritable, // the folder or its database cannot be written: nothing could be saved
    InUse,       // another program holds the database
    Damaged,     // the database's header, schema or pages are broken
};

struct DataFolderState {
    DataFolderProblem problem = DataFolderProblem::None;
    QString text; // what the user reads: the folder and what to do
};

// Looks at the data folder and its database without writing anything to
// them, cheaply enough to run before the main window shows: the folder and
// the file can be written, no other program holds the database, and its
// header and schema are sound. A missing database is no problem of this
// check: the version check tells of it.
DataFolderState CheckDataFolder(const QString& folder,
                                int busyTimeoutMs = Database::DefaultBusyTimeoutMs);

// The engine's quick check, which reads every page of the database: Damaged
// when it fails. Its time grows with the records, so start-up runs it once
// the main window shows. A database that another program holds by then is
// left to the work that needs it. Writes nothing.
DataFolderState CheckDatabaseThoroughly(const QString& folder,
                                        int busyTimeoutMs = Database::DefaultBusyTimeoutMs);

} // namespace mobrivex
