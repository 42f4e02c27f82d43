#pragma once

#include "platform/core/result.h"
#include "shell/backup/data/set_lists.h"

#include <QString>
#include <functional>

namespace mobrivex {

class Database;

// The database of a backup set: copied from the data folder as it is at one
// moment, and checked whole before a backup keeps it or a restore installs it.

// Called with the part of the database copied so far, from 0 to 1.
using DatabaseCopyProgress = std::function<void(double)>;

// Copies the database of one folder into a new file of the other, as it is at
// one moment: under a read transaction, through the engine's own backup, so
// that no journal or write-ahead log beside it is ever copied and a write of
// another program is waited for up to busyTimeoutMs. The copy keeps its
// pages in a rollback journal's mode, as the program's own. The failure's
// text is its cause in a sentence that names the folder at fault.
Result<> CopyDatabaseInto(const QString& fromFolder, const QString& toFolder, int busyTimeoutMs,
                          const DatabaseCopyProgress& progress);

// What is wrong with a database of a backup, if anything.
struct DatabaseProblem {
    enum class Kind {
        None,
        Damaged,    // a page, an index, a constraint: the engine's integrity check fails
        Foreign,    // not made as this version of the program makes it
        Unreadable, // the disk gave a read error
        NotRegular, // a pipe, a device or a folder in the database file's place
    };
    Kind kind = Kind::None;
    QString words; // what is wrong: the engine's own or ours
};

// What the database file's header alone shows: no regular file, a file that
// is no database, or one kept with a write-ahead log (whose changes may lie in
// a file beside it), which the program does not use. Opens no connection.
DatabaseProblem CheckDatabaseHeader(const QString& folder);

// Checks the database of a folder that the program alone uses (a copy being
// made or staged): the rollback journal's mode, every page and constraint
// (on a connection that may write, so that CHECK constraints are checked
// too), and the program's own tables, columns and indexes with no trigger or
// view. A database made before the present indexes is the program's own.
// Writes nothing.
DatabaseProblem CheckDatabaseCopy(const QString& folder);

// How the database's schema differs from the program's, in words; "" when
// it is the program's own.
QString SchemaDifference(Database& db);

} // namespace mobrivex
