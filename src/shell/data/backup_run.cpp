#include "shell/data/backup_run.h"

#include "platform/core/database.h"
#include "platform/core/scope_guard.h"
#include "shell/data/backup_password.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace mobrivex {

namespace {

const QString NoDiskText = QStringLiteral(
    "Please make sure there is an empty disk in the floppy drive and it is formatted.");

Failure fail(const QString& text) {
    return Failure{text, {}};
}

// The bytes of the target's files that the backup replaces: they make room.
qint64 bytesReplaced(const QString& target, const QList<BackupFile>& files) {
    qint64 bytes = QFileInfo(target + BackupLogName).size();
    for (const BackupFile& file : files)
        bytes += QFileInfo(target + file.name).size();
    return bytes;
}

bool writeLog(const QString& path, const QString& text) {
    QSaveFile log(path);
    return log.open(QIODevice::WriteOnly) && log.write(text.toUtf8()) >= 0 && log.commit();
}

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

Result<> copyGroups(TransferContext& c, const QString& target, const BackupGroups& groups) {
    const NextDisk nextDisk = [&](qsizetype disk) {
        c.dialogue.inform(QStringLiteral("Totally %1 disks are needed. ").arg(groups.size()) +
                          QStringLiteral("Please insert another empty disk (disk %1) to the "
                                         "floppy drive and click OK button.")
                              .arg(disk));
        return diskReady(c, target);
    };
    return CopyGroups(c, groups, c.folders.dataDir, target, nextDisk,
                      QStringLiteral("Failed to backup database."));
}

// Lists, groups and copies the data folder's files; the database is closed.
Result<> copyDataFolder(TransferContext& c, const QString& target, qint64 freeBytes,
                        BackupMedium medium) {
    const QList<BackupFile> files = FolderFiles(c.folders.dataDir);
    const qint64 capacity = freeBytes < 0 ? -1 : freeBytes + bytesReplaced(target, files);
    const Result<BackupGroups> groups =
        GroupBackupFiles(files, capacity, BackupLogReserve(files), medium);
    if (!groups)
        return groups.failure();
    c.dialogue.showProgress(CopyingFilesLabel);
    ScopeExit hide([&c] { c.dialogue.hideProgress(); });
    if (!writeLog(target + BackupLogName, BackupLogText(groups.value())))
        return fail(QStringLiteral("Cannot create log file for backup."));
    return copyGroups(c, target, groups.value());
}

// Closes the program's connection for the copy and opens it again after.
Result<> copyWithDatabaseClosed(TransferContext& c, const QString& target, qint64 freeBytes,
                                BackupMedium medium) {
    c.db.close();
    const Result<> copied = copyDataFolder(c, WithTrailingSeparator(target), freeBytes, medium);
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
    c.dialogue.inform(QStringLiteral("Please insert an empty formatted disk into drive ") +
                      medium.root + QStringLiteral(" and click OK button."));
    const Medium inserted = c.system.mediumOf(target);
    if (!inserted.mounted || inserted.freeBytes < 0)
        return fail(NoDiskText);
    if (Result<> made = makeFolder(target); !made)
        return made;
    return copyWithDatabaseClosed(c, target, inserted.freeBytes, BackupMedium::Disks);
}

Result<> backUpToFolder(TransferContext& c, const QString& target, const Medium& medium) {
    if (Result<> outside = notInProgramFolder(c, target); !outside)
        return outside;
    if (CanonicalPath(target) == CanonicalPath(medium.root))
        return fail(QStringLiteral(
            "Please do not use the hard drive's root directory to back up your database."));
    if (Result<> outside = notInDataFolder(c, target); !outside)
        return outside;
    if (Result<> made = makeFolder(target); !made)
        return made;
    return copyWithDatabaseClosed(c, target, c.system.mediumOf(target).freeBytes,
                                  BackupMedium::Folder);
}

Result<> backUpTo(TransferContext& c, const QString& typedTarget) {
    const QString target = typedTarget.trimmed();
    if (!IsFullPath(target))
        return fail(QStringLiteral("Please specify a correct full path to back up the database."));
    const Medium medium = c.system.mediumOf(target);
    return medium.removable ? backUpToDisks(c, target, medium) : backUpToFolder(c, target, medium);
}

// The password the backup carries: none, or the one typed twice.
Result<QString> backupPassword(TransferContext& c, const BackupRequest& r) {
    if (r.password == BackupPasswordChoice::None)
        return QString();
    if (r.password1.isEmpty())
        return fail(EnterBackupPasswordText);
    if (r.password1 != r.password2)
        return fail(SamePasswordsText);
    const PasswordProblem problem = CheckPasswordText(r.password1);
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
                       written.failure().detail};
    if (!BackupPasswordMatches(QString(), saved))
        return Failure{QStringLiteral("Internal error! Your password protection has been "
                                      "removed. Please set it again."),
                       written.failure().detail};
    return std::nullopt;
}

} // namespace

Result<> RunBackup(TransferContext& c, const BackupRequest& request) {
    std::optional<QString> saved;
    if (request.password != BackupPasswordChoice::Current) {
        const Result<QString> stored = ReadStoredBackupPassword(c.db);
        if (!stored)
            return Failure{QStringLiteral("Cannot get original password from database. Your "
                                          "database may be corrupted."),
                           stored.failure().detail};
        const Result<QString> chosen = backupPassword(c, request);
        if (!chosen)
            return chosen.failure();
        if (Result<> set = StoreBackupPassword(c.db, chosen.value()); !set)
            return Failure{
                QStringLiteral("Internal error! Cannot temporarily change password for backup."),
                set.failure().detail};
        saved = stored.value();
    }
    const Result<> copied = backUpTo(c, request.target);
    const std::optional<Failure> putBack =
        saved ? putPasswordBack(c, request.password, *saved) : std::nullopt;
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
