#pragma once

#include "platform/core/result.h"
#include "shell/backup/data/transfer_system.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

// A restore replaces the data folder's files so that a kill at any moment
// leaves a whole database under the data folder's name. It works in the
// folder that holds the data folder, on its file system (the real one: where
// the data folder is a link to another disk, the folder that holds its
// target):
//  1. the backup is copied into the staging folder beside the data folder
//     and checked there whole;
//  2. the state file says "building" while the current files are kept (hard
//     links, or copies) in a TmpDB<n> folder, then "aside" with their names;
//  3. each staged file is renamed over its name in the data folder (one
//     step each, so the database file is never missing or half-written) and
//     the files the backup lacks are removed;
//  4. the state file says "done", and the folders and the state file go.
// A start that finds the state "aside" puts the kept files back.

inline const QString StagingFolderName = QStringLiteral("TmpDB-staging");
inline const QString RestoreStateName = QStringLiteral("TmpDB.state");

// The folder where a restore of the data folder works: the one that holds it,
// links followed; with its trailing separator.
QString RestoreWorkFolder(const QString& dataDir);
// The staging folder in the work folder, with its trailing separator.
QString StagingFolderIn(const QString& workDir);
// Whether the path is, or lies in, one of the restore's own folders or files
// for that data folder: staging, TmpDB0 to TmpDB9, the state file. No place
// for a backup, nor to restore from: a restore or a start removes them.
bool IsRestoreWorkPath(const QString& path, const QString& dataDir);
// The first of "TmpDB0" to "TmpDB9" in the work folder that does not exist or
// is empty, with its trailing separator; "" when all ten hold something.
QString ChooseTmpFolder(const QString& workDir);

// What a restore writes in the state file: the step ("building", "aside",
// "done"), the TmpDB folder's name, and for "aside" the names of the files
// kept there.
struct RestoreState {
    QString step;
    QString asideName;
    QStringList names;
    bool operator==(const RestoreState&) const = default;
};

// The state file's text: the step, the folder and the count of names on the
// first line, then a name a line, each line ended.
QByteArray RestoreStateText(const RestoreState& state);

// What a state file's bytes say: a state whole as a restore writes it, or
// else (empty, cut short, junk) none, with the TmpDB folders the text names.
struct RestoreStateReading {
    std::optional<RestoreState> state;
    QStringList namedFolders;
};
RestoreStateReading ParseRestoreState(const QByteArray& bytes);

struct SwapFolders {
    QString workDir;
    QString dataDir; // with trailing separators
    QString staging;
    QString aside;
};

// Steps 2 to 4 on a staged and checked backup, with the program's connection
// closed. A failure on the way puts the current files back; the failure says
// so, or names the folders to rename by hand when even that failed.
Result<> SwapInStagedFiles(TransferSystem& system, const SwapFolders& folders);

// Removes the staging folder's files and the folder; false when some stay.
bool RemoveStagingFolder(TransferSystem& system, const QString& workDir);

// What a start does about a restore that was interrupted: puts the current
// files back or finishes the tidying, as the state file says, and leaves no
// staging or TmpDB folder of the restore behind, nor a temporary file of the
// state file's. A state file that is not one a restore writes (or that is no
// regular file) is told of once and removed; the TmpDB folders are then left
// as they are, and those that may hold the database are named. A link in
// place of a work folder is removed as a link. The notice tells the person
// what happened; none when no restore was interrupted.
std::optional<Notice> RecoverInterruptedRestore(TransferSystem& system, const QString& dataDir);

} // namespace mobrivex
