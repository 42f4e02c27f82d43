#pragma once

#include "platform/core/result.h"
#include "shell/backup/data/set_lists.h"
#include "shell/backup/data/transfer_system.h"

#include <QMap>
#include <QString>
#include <optional>

namespace mobrivex {

// A backup set in its folder (or on each of its disks). A backup writes the
// new set into the pending folder inside it, the sum last, and then renames
// each file over its name, the log and the sum last. Once the sum is in the
// pending folder the new set is whole: a kill during the renames leaves each
// of its files either in the pending folder or in place, and a restore reads
// it from both. Before that, the set in place is the previous one, untouched.
inline const QString PendingBackupFolderName = QStringLiteral(".Backup.new/");

// The pending folder of a set's folder (with its trailing separator).
QString PendingFolderOf(const QString& folder);

// Whether the folder holds a set: one in place, or a whole one pending.
bool HoldsBackupSet(const QString& folder);

// Renames into place a whole set that a kill left in the pending folder.
Result<> FinishInterruptedBackup(TransferSystem& system, const QString& folder);

// An empty pending folder, rid of what a failed run left.
Result<> PreparePendingFolder(TransferSystem& system, const QString& folder);

// Writes the log and then the sum of the set into the pending folder.
Result<> WriteSetLists(TransferSystem& system, const QString& folder, const BackupGroups& groups,
                       const BackupSum& sum);

// Renames the pending files over their names, the log and the sum last, and
// removes the pending folder.
Result<> MovePendingIntoPlace(TransferSystem& system, const QString& folder);

// The log of a set as a restore reads it, with its sum when the set has one
// (a set made before sums has none; its files are taken as they are).
struct SetLists {
    BackupGroups groups;
    std::optional<BackupSum> sum;
};

// Reads a set's log and sum, from the pending folder when the set there is
// whole; a sum must cover the log and its own line must match the log.
// notFound: the failure when the folder holds no log.
Result<SetLists> ReadSetLists(const QString& folder, const Failure& notFound);

// Where a restore may read the set's file of that name in this folder, in
// turn: the pending folder's copy when there is one (a backup's renames or a
// later disk's copies cut short), then the one in place. With a sum, the set's
// file is the first whose bytes are the ones the sum recorded; without one,
// the one in place is.
QStringList SetFileCandidates(const QString& folder, const QString& name,
                              const std::optional<BackupSum>& sum);

// A restore's failure for a file of the set that is not as the sum recorded
// it; how: what differs, in a sentence.
Failure FileNotAsMade(const QString& name, const QString& folder, const QString& how);
Failure FileNotAsMade(const QString& name, const QString& folder, const FileFacts& found,
                      const FileFacts& recorded);

} // namespace mobrivex
