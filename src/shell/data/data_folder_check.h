#pragma once

#include "platform/core/database.h"

#include <QString>

namespace mobrivex {

// What start-up finds wrong with the data folder before any page opens.
enum class DataFolderProblem {
    None,
    NotWritable, // the folder or its database cannot be written: nothing could be saved
    InUse,       // another program holds the database
    Damaged,     // the database fails its quick check
};

struct DataFolderState {
    DataFolderProblem problem = DataFolderProblem::None;
    QString text; // what the user reads: the folder and what to do
};

// Looks at the data folder and its database without writing anything to
// them. A missing database is no problem of this check: the version check
// tells of it.
DataFolderState CheckDataFolder(const QString& folder,
                                int busyTimeoutMs = Database::DefaultBusyTimeoutMs);

} // namespace mobrivex
