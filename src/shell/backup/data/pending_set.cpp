/*
 * Keeps a backup set's pending folder and reads a set back for a restore. A backup calls
 * PreparePendingFolder, copies the files, then calls WriteSetLists and MovePendingIntoPlace;
 * FinishInterruptedBackup repeats that last step when a kill left a whole set pending. A restore
 * calls ReadSetLists and SetFileCandidates, which prefer the pending copies while a sum sits
 * there. Changes go through TransferSystem; reads go straight to the files.
 */
#include "shell/backup/data/pending_set.h"

#include "shell/backup/data/transfer_context.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace mobrivex {

namespace {

Failure restoreFailure(const Failure& cause) {
    // The text gains a prefix, but the detail and kind stay as they were, so callers can still
    // branch on the kind.
    return Failure{QStringLiteral("Failed to restore database. ") + cause.text, cause.detail,
                   cause.kind};
}

// The pending folder's files, the log and the sum last.
QStringList inCommitOrder(const QString& pending) {
    QStringList names;
    // The other files come first, in FolderFiles order with the database first. The log and sum
    // follow only when present. Because the sum moves last, the pending set stays whole until the
    // final rename.
    for (const BackupFile& file : FolderFiles(pending)) {
        if (file.name != BackupLogName && file.name != BackupSumName)
            names << file.name;
    }
    for (const QString& list : {BackupLogName, BackupSumName}) {
        if (QFileInfo::exists(pending + list))
            names << list;
    }
    return names;
}

// A pending folder (never one a link stands in for) that holds a sum.
bool hasWholePendingSet(const QString& folder) {
    const QString pending = PendingFolderOf(folder);
    return IsOwnFolder(pending) && QFileInfo::exists(pending + BackupSumName);
}

Result<QByteArray> readList(const QString& path) {
    // Reads at most MostBackupListBytes.
    return ReadSmallFile(path, MostBackupListBytes);
}

} // namespace

QString PendingFolderOf(const QString& folder) {
    return WithTrailingSeparator(folder) + PendingBackupFolderName;
}

bool HoldsBackupSet(const QString& folder) {
    // A pending folder without a sum does not count as a set.
    return hasWholePendingSet(folder) ||
           QFileInfo::exists(WithTrailingSeparator(folder) + BackupLogName);
}

Result<> FinishInterruptedBackup(TransferSystem& system, const QString& folder) {
    // With no whole pending set this does nothing and succeeds.
    if (!hasWholePendingSet(folder))
        return {};
    return MovePendingIntoPlace(system, folder);
}

Result<> PreparePendingFolder(TransferSystem& system, const QString& folder) {
    const QString pending = PendingFolderOf(folder);
    if (MakeEmptyFolder(system, pending))
        return {};
    // Failure without detail.
    return Failure{QStringLiteral("Cannot create directory ") + pending + QStringLiteral("."), {}};
}

Result<> WriteSetLists(TransferSystem& system, const QString& folder, const BackupGroups& groups,
                       const BackupSum& sum) {
    const QString pending = PendingFolderOf(folder);
    const QByteArray log = BackupLogText(groups).toUtf8();
    if (Result<> written = system.writeFile(pending + BackupLogName, log); !written)
        return written;
    BackupSum whole = sum;
    // The log's size and SHA-256 are those of exactly the bytes written. The sum is written after
    // the log, so its presence marks the set whole.
    whole.log = FileFacts{log.size(), QCryptographicHash::hash(log, QCryptographicHash::Sha256)};
    return system.writeFile(pending + BackupSumName, BackupSumText(whole));
}

Result<> MovePendingIntoPlace(TransferSystem& system, const QString& folder) {
    const QString target = WithTrailingSeparator(folder);
    const QString pending = PendingFolderOf(folder);
    // Checked before any rename, so a failure here leaves both the pending folder and the folder
    // in place untouched.
    if (!IsOwnFolder(pending))
        return Failure{
            QStringLiteral("The folder %1 was replaced while the backup was made.").arg(pending),
            {}};
    for (const QString& name : inCommitOrder(pending)) {
        // The loop stops at the first failed move. Moved files stay in place and the rest stay
        // pending; while the sum is still pending the set stays whole for a restore or a later
        // FinishInterruptedBackup.
        if (!system.moveFile(pending + name, target + name))
            return Failure{QStringLiteral("The file %1 cannot be moved from %2 into %3.")
                               .arg(name, pending, target),
                           {}};
    }
    syncFolder(target);
    // The result of removing the folder is not checked; the move counts as done.
    system.removeFolder(pending);
    return {};
}

Result<SetLists> ReadSetLists(const QString& folder, const Failure& notFound) {
    const QString inPlace = WithTrailingSeparator(folder);
    const QString pending = PendingFolderOf(folder);
    // The set is the pending one once its sum is there.
    const QString lists = hasWholePendingSet(folder) ? pending : inPlace;
    const QString logPath =
        QFileInfo::exists(lists + BackupLogName) ? lists + BackupLogName : inPlace + BackupLogName;
    const Result<QByteArray> log = readList(logPath);
    // Only a missing log becomes the caller's notFound; any other read failure is reported with
    // the restore prefix.
    if (!log && log.failure().kind == FailureKind::Missing)
        return notFound;
    if (!log)
        return restoreFailure(log.failure());
    const Result<BackupGroups> groups = ParseBackupLog(QString::fromUtf8(log.value()));
    if (!groups)
        return groups.failure();
    SetLists set{groups.value(), std::nullopt};
    const Result<QByteArray> sumText = readList(lists + BackupSumName);
    // A set without a sum comes back with no sum rather than failing.
    if (!sumText && sumText.failure().kind == FailureKind::Missing)
        return set;
    if (!sumText)
        return restoreFailure(sumText.failure());
    const Result<BackupSum> sum = ParseBackupSum(sumText.value());
    if (!sum)
        return sum.failure();
    const FileFacts logFacts{log.value().size(),
                             QCryptographicHash::hash(log.value(), QCryptographicHash::Sha256)};
    if (logFacts != sum.value().log)
        return FileNotAsMade(BackupLogName, inPlace, logFacts, sum.value().log);
    if (const QStringList names = NamesTheSumDoesNotCover(sum.value(), set.groups);
        !names.isEmpty())
        return Failure{
            QStringLiteral("Failed to restore database. %1 and %2 in %3 do not list the "
                           "same files: %4. ")
                    .arg(BackupLogName, BackupSumName, inPlace, names.join(QStringLiteral(", "))) +
                DatabaseUnchangedText,
            {}};
    set.sum = sum.value();
    return set;
}

QStringList SetFileCandidates(const QString& folder, const QString& name,
                              const std::optional<BackupSum>& sum) {
    const QString pending = PendingFolderOf(folder) + name;
    const QString inPlace = WithTrailingSeparator(folder) + name;
    // The pending copy is tried first only when there is a sum to check its bytes against and the
    // pending entry is a regular file.
    if (sum && IsOwnFolder(PendingFolderOf(folder)) && QFileInfo(pending).isFile())
        return {pending, inPlace};
    return {inPlace};
}

Failure FileNotAsMade(const QString& name, const QString& folder, const FileFacts& found,
                      const FileFacts& recorded) {
    return FileNotAsMade(name, folder,
                         found.size != recorded.size
                             ? QStringLiteral("It holds %1 bytes; the backup recorded %2.")
                                   .arg(found.size)
                                   .arg(recorded.size)
                             : QStringLiteral("Its bytes are not those the backup recorded."));
}

Failure FileNotAsMade(const QString& name, const QString& folder, const QString& how) {
    // how becomes the detail and the kind is Damaged; the folder is shown with native separators.
    return Failure{QStringLiteral("Failed to restore database. The file %1 of the backup in %2 is "
                                  "not the one the backup was made with, so the backup cannot be "
                                  "restored. ")
                           .arg(name, QDir::toNativeSeparators(folder)) +
                       DatabaseUnchangedText,
                   how, FailureKind::Damaged};
}

} // namespace mobrivex
