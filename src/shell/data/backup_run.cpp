/*
 * Backs up the data folder, either into a folder or onto a series of removable disks, with the
 * database connection closed during the copy. RunBackup may first store a different backup
 * password and puts the saved one back afterwards. backUpTo checks the target and picks the disk
 * path or the folder path. copyDataFolder groups the files, writes the log, and copies each group
 * into a pending folder inside the target. commitPending reads every copy back against the data
 * folder and renames it into the target. For a disk set this happens before the next disk is asked
 * for; a failure removes the pending folder.
 */
#include "shell/data/backup_run.h"

#include "platform/core/database.h"
#include "platform/core/scope_guard.h"
#include "shell/data/backup_password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace mobrivex {

namespace {

// Used both when no medium is mounted and when its free space cannot be read.
const QString NoDiskText = QStringLiteral(
    "Please make sure there is an empty disk in the floppy drive and it is formatted.");

Failure fail(const QString& text) {
    return Failure{text, {}};
}

// The new set is written here, beside the previous backup, and renamed over
// it only once every file is complete and read back: a failure half-way
// leaves the previous backup as it was.
const QString PendingFolderName = QStringLiteral(".Backup.new/");

// Opens both files, compares their sizes, then compares them chunk by chunk. A file that cannot be
// opened counts as different; two empty files count as the same.
bool sameBytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!first.atEnd()) {
        const QByteArray bytes = first.read(Chunk);
        if (bytes.isEmpty() || bytes != second.read(Chunk))
            return false;
    }
    return second.atEnd();
}

// An empty pending folder in the target, rid of what a failed run left.
bool preparePending(TransferSystem& system, const QString& target) {
    // RemoveFilesAndFolder removes only plain files, so a leftover subfolder makes the rmdir fail
    // and the pending folder is not prepared.
    const QString pending = target + PendingFolderName;
    return RemoveFilesAndFolder(system, pending) && system.makeFolder(pending);
}

// Reads every pending file back against the data folder's, then renames
// them over the previous backup's, the log last.
Result<> commitPending(TransferContext& c, const QString& target, const QStringList& names,
                       bool withLog) {
    const QString pending = target + PendingFolderName;
    for (const QString& name : names) {
        // The database is closed, so the data folder's files are still the bytes that were copied.
        // The log is not compared here because writeLog checked it.
        if (!sameBytes(c.folders.dataDir + name, pending + name))
            return fail(QStringLiteral("Failed to backup database. The copy of ") + name +
                        QStringLiteral(" in ") + target + QStringLiteral(" does not read back."));
    }
    // The log is renamed last and only with the first disk's group, so a target shows a new log
    // only after its files are in place.
    QStringList moved = names;
    if (withLog)
        moved << BackupLogName;
    for (const QString& name : moved) {
        if (!c.system.moveFile(pending + name, target + name))
            return fail(QStringLiteral("Failed to backup database."));
    }
    // Neither the sync nor the removal of the now empty pending folder can fail the backup.
    SyncFolder(target);
    c.system.removeFolder(pending);
    return {};
}

bool writeLog(TransferSystem& system, const QString& target, const QString& text) {
    // The log goes into the pending folder, so it replaces the previous log only at commit.
    const QString path = target + PendingFolderName + BackupLogName;
    const QByteArray bytes = text.toUtf8();
    if (!system.writeFile(path, bytes))
        return false;
    QFile written(path);
    // Reads the log back from the disk directly, outside TransferSystem.
    return written.open(QIODevice::ReadOnly) && written.readAll() == bytes;
}

// Unlike TransferSystem::makeFolder, this gives a message that names the path.
Result<> makeFolder(const QString& path) {
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return {};
    return fail(QStringLiteral("Cannot create directory ") + path + QStringLiteral("."));
}

// The program's and the data folder's own files are no place for a backup;
// a removable medium can hold them too (the program run from a USB stick).
Result<> notInProgramFolder(TransferContext& c, const QString& target) {
    if (IsInsideFolder(target, c.folders.exeDir))
        return fail(QStringLiteral(
            "You cannot use the executable directory or its subdirectory to back up database."));
    return {};
}

Result<> notInDataFolder(TransferContext& c, const QString& target) {
    if (IsInsideFolder(target, c.folders.dataDir))
        return fail(QStringLiteral("You cannot use a directory under ") + c.folders.dataDir +
                    QStringLiteral(" to make backup."));
    return {};
}

// The next disk of a set is in and has the target folder.
Result<> diskReady(TransferContext& c, const QString& target) {
    if (!c.system.mediumOf(target).mounted)
        return fail(NoDiskText);
    return makeFolder(target);
}

// Each disk's files go to its pending folder and are renamed into place
// before the next disk is asked for; the log stays with the first.
Result<> copyGroups(TransferContext& c, const QString& target, const BackupGroups& groups) {
    // CopyGroups calls this with disk g+1 before group g. Disk 2 therefore commits group 0, with
    // the log, onto the first disk. With three groups: disk 2 commits group 0, disk 3 commits
    // group 1, and the final commit handles group 2.
    const NextDisk nextDisk = [&](qsizetype disk) -> Result<> {
        if (Result<> committed = commitPending(c, target, groups.at(disk - 2), disk == 2);
            !committed)
            return committed;
        // The total is the number of groups, which is also the number of disks.
        c.dialogue.inform(QStringLiteral("Totally %1 disks are needed. ").arg(groups.size()) +
                          QStringLiteral("Please insert another empty disk (disk %1) to the "
                                         "floppy drive and click OK button.")
                              .arg(disk));
        if (Result<> ready = diskReady(c, target); !ready)
            return ready;
        if (!preparePending(c.system, target))
            return fail(QStringLiteral("Cannot create directory ") + target + PendingFolderName +
                        QStringLiteral("."));
        return {};
    };
    // Every group is copied into the pending folder on whichever disk is currently in. The failure
    // text names the target.
    Result<> copied = CopyGroups(c, groups, c.folders.dataDir, target + PendingFolderName, nextDisk,
                                 {QStringLiteral("Failed to backup database."), target});
    if (copied)
        copied = commitPending(c, target, groups.last(), groups.size() == 1);
    return copied;
}

// Lists, groups and copies the data folder's files; the database is closed.
// The new set needs room beside the previous one until it replaces it.
Result<> copyDataFolder(TransferContext& c, const QString& target, qint64 freeBytes,
                        BackupMedium medium) {
    const QList<BackupFile> files = FolderFiles(c.folders.dataDir);
    // The free space serves as the capacity. For a folder, free space of -1 gives a negative room,
    // so any file fails as not enough space.
    const Result<BackupGroups> groups =
        GroupBackupFiles(files, freeBytes, BackupLogReserve(files), medium);
    if (!groups)
        return groups.failure();
    c.dialogue.showProgress(CopyingFilesLabel);
    // Hides the progress window on every return below.
    ScopeExit hide([&c] { c.dialogue.hideProgress(); });
    // Stays this failure when the pending folder or the log cannot be made.
    Result<> copied = fail(QStringLiteral("Cannot create log file for backup."));
    if (preparePending(c.system, target) &&
        writeLog(c.system, target, BackupLogText(groups.value())))
        copied = copyGroups(c, target, groups.value());
    // Leaves the previous backup on the current medium as it was. Disks committed earlier in a set
    // keep their new files.
    if (!copied)
        RemoveFilesAndFolder(c.system, target + PendingFolderName);
    return copied;
}

// Closes the program's connection for the copy and opens it again after.
Result<> copyWithDatabaseClosed(TransferContext& c, const QString& target, qint64 freeBytes,
                                BackupMedium medium) {
    c.db.close();
    // The trailing separator lets the target be joined directly with file and folder names.
    const Result<> copied = copyDataFolder(c, WithTrailingSeparator(target), freeBytes, medium);
    // The database is reopened whether or not the copy worked. A copy failure is reported ahead of
    // a reopen failure.
    const Result<> reopened = ReopenDatabase(c.db);
    if (!copied)
        return copied;
    return reopened;
}

Result<> backUpToDisks(TransferContext& c, const QString& target, const Medium& medium) {
    if (Result<> outside = notInProgramFolder(c, target); !outside)
        return outside;
    if (Result<> outside = notInDataFolder(c, target); !outside)
        return outside;
    // When nothing is mounted, medium.root is the folder a medium is expected to be mounted on.
    c.dialogue.inform(QStringLiteral("Please insert an empty formatted disk into drive ") +
                      medium.root + QStringLiteral(" and click OK button."));
    const Medium inserted = c.system.mediumOf(target);
    // The free space is read again from the disk that was just inserted, because the grouping
    // needs it.
    if (!inserted.mounted || inserted.freeBytes < 0)
        return fail(NoDiskText);
    if (Result<> made = makeFolder(target); !made)
        return made;
    return copyWithDatabaseClosed(c, target, inserted.freeBytes, BackupMedium::Disks);
}

Result<> backUpToFolder(TransferContext& c, const QString& target, const Medium& medium) {
    if (Result<> outside = notInProgramFolder(c, target); !outside)
        return outside;
    // The root check applies only to fixed file systems; a removable disk's root is allowed.
    if (CanonicalPath(target) == CanonicalPath(medium.root))
        return fail(QStringLiteral(
            "Please do not use the hard drive's root directory to back up your database."));
    if (Result<> outside = notInDataFolder(c, target); !outside)
        return outside;
    if (Result<> made = makeFolder(target); !made)
        return made;
    // Free space is read after the folder exists, so the path can be measured.
    return copyWithDatabaseClosed(c, target, c.system.mediumOf(target).freeBytes,
                                  BackupMedium::Folder);
}

Result<> backUpTo(TransferContext& c, const QString& typedTarget) {
    const QString target = typedTarget.trimmed();
    if (!IsFullPath(target))
        return fail(QStringLiteral("Please specify a correct full path to back up the database."));
    const Medium medium = c.system.mediumOf(target);
    // The kind of medium, not the path typed, decides between disks and a folder.
    return medium.removable ? backUpToDisks(c, target, medium) : backUpToFolder(c, target, medium);
}

// The password the backup carries: none, or the one typed twice.
Result<QString> backupPassword(TransferContext& c, const BackupRequest& r) {
    // None stores an empty password for the backup.
    if (r.password == BackupPasswordChoice::None)
        return QString();
    if (r.password1.isEmpty())
        return Failure{EnterBackupPasswordText, {}, FailureKind::Missing};
    if (r.password1 != r.password2)
        return fail(SamePasswordsText);
    const PasswordProblem problem = CheckPasswordText(r.password1);
    // An illegal character warns first and then fails with the general rule like any other
    // problem.
    if (problem == PasswordProblem::IllegalCharacter)
        c.dialogue.warn(fail(QStringLiteral("Illegal character in password.")));
    if (problem != PasswordProblem::None)
        return fail(QStringLiteral(
            "Illegal password! Alphabets and numerals only! Maximum 10 characters!"));
    return r.password1;
}

// Puts the saved password back; the message when that fails, if it matters.
std::optional<Failure> putPasswordBack(TransferContext& c, BackupPasswordChoice choice,
                                       const QString& saved) {
    const Result<> written = WriteStoredBackupPassword(c.db, saved);
    if (written)
        return std::nullopt;
    if (choice == BackupPasswordChoice::Different)
        return Failure{QStringLiteral("Internal error! You may need to use the password for "
                                      "backup for your current database."),
                       written.failure().detail, written.failure().kind};
    // With choice None, a failed restore matters only when BackupPasswordMatches says an empty
    // password does not match the saved one.
    if (!BackupPasswordMatches(QString(), saved))
        return Failure{QStringLiteral("Internal error! Your password protection has been "
                                      "removed. Please set it again."),
                       written.failure().detail, written.failure().kind};
    return std::nullopt;
}

} // namespace

Result<> RunBackup(TransferContext& c, const BackupRequest& request) {
    std::optional<QString> saved;
    // Current leaves the stored password untouched, so nothing needs to be put back.
    if (request.password != BackupPasswordChoice::Current) {
        const Result<QString> stored = ReadStoredBackupPassword(c.db);
        if (!stored)
            return Failure{QStringLiteral("Cannot get original password from database. Your "
                                          "database may be corrupted."),
                           stored.failure().detail, stored.failure().kind};
        const Result<QString> chosen = backupPassword(c, request);
        if (!chosen)
            return chosen.failure();
        if (Result<> set = StoreBackupPassword(c.db, chosen.value()); !set)
            return Failure{
                QStringLiteral("Internal error! Cannot temporarily change password for backup."),
                set.failure().detail, set.failure().kind};
        // saved is set only after the new password was stored, so the put-back runs only when
        // something was changed.
        saved = stored.value();
    }
    const Result<> copied = backUpTo(c, request.target);
    const std::optional<Failure> putBack =
        saved ? putPasswordBack(c, request.password, *saved) : std::nullopt;
    // When both steps fail, the copy failure goes to the dialogue and the put-back failure is the
    // one returned.
    if (!copied) {
        if (!putBack)
            return copied;
        c.dialogue.warn(copied.failure());
        return *putBack;
    }
    if (putBack)
        c.dialogue.warn(*putBack);
    c.dialogue.inform(QStringLiteral("Database backup is completed."));
    return {};
}

} // namespace mobrivex
